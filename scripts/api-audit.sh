#!/usr/bin/env bash
# The public API audit over the Delphi corpus in bench/delphi/ and over the Free Pascal and
# Lazarus trees: every unit generated alone with build/bin/scrivet-gen --stdout and the shipped
# settings, then read by scripts/api-audit.py against its document. Prints, per tree, the share
# of public API items with a correct topic and the share of topics that are wrong. Informs; it
# fails only when a document cannot be made or the audit itself fails.
#   scripts/api-audit.sh [--list] [--constructs] [corpus|fpc|lazarus ...]   (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source-trees.sh

audit_args=()
trees=()
for a in "$@"; do
  case $a in
    --list | --constructs) audit_args+=("$a") ;;
    corpus | fpc | lazarus) trees+=("$a") ;;
    *) echo "api-audit: unknown argument $a" >&2; exit 2 ;;
  esac
done
[[ ${#trees[@]} -eq 0 ]] && trees=(corpus fpc lazarus)

make --no-print-directory build >/dev/null
gen=$PWD/build/bin/scrivet-gen
# SCRIVET_AUDIT_DOCS=DIR keeps the documents in DIR/<tree>/ for a look at them afterwards.
if [[ -n ${SCRIVET_AUDIT_DOCS:-} ]]; then
  work=$SCRIVET_AUDIT_DOCS
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/scrivet-audit-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi

# generate SRC DOCS: DOCS/<path below SRC>.rtf for every unit below SRC, four at a time.
generate() {
  local src=$1 docs=$2
  (cd "$src" && find . -type f \( -name '*.pas' -o -name '*.pp' \) -print0) |
    xargs -0 -r -n 16 -P 4 bash -c '
      gen=$1 src=$2 docs=$3; shift 3
      for f in "$@"; do
        d="$docs/${f#./}.rtf"
        mkdir -p "${d%/*}"
        "$gen" --stdout -q "$src/$f" >"$d" 2>/dev/null || rm -f "$d"
      done' _ "$gen" "$src" "$docs"
}

for tree in "${trees[@]}"; do
  case $tree in
    corpus) src=$PWD/bench/delphi ;;
    fpc) src=$fpc_tree ;;
    lazarus) src=$(lazarus_tree) ;;
  esac
  if [[ -z $src || ! -d $src ]]; then
    echo "api-audit: $tree: no sources (install the package), skipped"
    continue
  fi
  start=$SECONDS
  rm -rf "${work:?}/$tree"
  generate "$src" "$work/$tree"
  echo "=== $tree: $src"
  python3 scripts/api-audit.py --quiet "${audit_args[@]}" --tree "$src" "$work/$tree" |
    sed "s/^audit:/$tree:/"
  echo "=== $tree: $((SECONDS - start)) s"
done
