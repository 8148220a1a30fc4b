# Sourced by the scripts that run over real code nobody here wrote: where the Debian packages put
# the Free Pascal sources (fpc-source-3.2.2) and the Lazarus sources (lazarus-src, whose folder
# carries its version: /usr/lib/lazarus/2.2.6 on Debian 12, /usr/share/lazarus/... elsewhere).
fpc_tree=/usr/share/fpcsrc/3.2.2

# The newest Lazarus source folder that holds the LCL, or nothing.
lazarus_tree() {
  local d
  for d in $(ls -d /usr/lib/lazarus/*/ /usr/share/lazarus/*/ 2>/dev/null | sort -V -r); do
    [[ -d $d/lcl ]] && { echo "${d%/}"; return 0; }
  done
  return 0
}
