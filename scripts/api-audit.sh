#!/usr/bin/env bash
# The public API audit over the Delphi corpus in bench/delphi/ and over the Free Pascal and
# Lazarus trees: every unit generated alone with build/bin/scrivet-gen --stdout and the shipped
# settings, then read by scripts/api-audit.py against its document. Prints, per tree, the share
# of public API items with a correct topic and the share of topics that are wrong. Informs; it
# fails only when the audit itself fails, or with --require when a tree falls short of it.
#   scripts/api-audit.sh [--list] [--constructs] [--require CORRECT WRONG] [corpus|fpc|lazarus ...]
#   (default: all three trees; --require 99 0.5 asks 99% correct items, at most 0.5% wrong topics)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/source-trees.sh
source scripts/source-trees.sh

audit_args=()
trees=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --list | --constructs) audit_args+=("$1") ;;
    --require)
      [[ $# -ge 3 ]] || { echo "api-audit: --require CORRECT WRONG" >&2; exit 2; }
      audit_args+=("$1" "$2" "$3")
      shift 2
      ;;
    corpus | fpc | lazarus) trees+=("$1") ;;
    *) echo "api-audit: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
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

failed=()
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
  python3 -B scripts/api-audit.py --quiet "${audit_args[@]}" --tree "$src" "$work/$tree" |
    sed "s/^audit:/$tree:/" || failed+=("$tree")
  echo "=== $tree: $((SECONDS - start)) s"
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "api-audit: FAILED: ${failed[*]} below what --require asks" >&2
  exit 1
fi
