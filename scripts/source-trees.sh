# shellcheck shell=bash
# Sourced by the scripts that run over real code nobody here wrote: where the Debian packages put
# the Free Pascal sources (fpc-source-3.2.2) and the Lazarus sources (lazarus-src, whose folder
# carries its version: /usr/lib/lazarus/2.2.6 on Debian 12, /usr/share/lazarus/... elsewhere).
# shellcheck disable=SC2034  # read by the scripts that source this file
fpc_tree=/usr/share/fpcsrc/3.2.2

# The newest Lazarus source folder that holds the LCL, or nothing.
lazarus_tree() {
  local d
  while IFS= read -r d; do
    [[ -d $d/lcl ]] && { echo "$d"; return 0; }
  done < <(find /usr/lib/lazarus /usr/share/lazarus -mindepth 1 -maxdepth 1 -type d 2>/dev/null |
    sort -V -r)
  return 0
}
