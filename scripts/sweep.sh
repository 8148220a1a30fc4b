#!/usr/bin/env bash
# Sweep over real code nobody here wrote: every unit of the Free Pascal sources (Debian package
# fpc-source-3.2.2) and of the Lazarus sources (lazarus-src) through scrivet-gen with the shipped
# defaults, written with -o into a temporary folder. For each tree it passes when the run
# neither crashes nor hangs, every unit is either written or reported with a message that names
# it (same-name collisions included), every written document has balanced groups, and every
# single-unit document passes `scrivet-gen --check` with no error. The units that collided with
# an earlier one of the same name are generated again alone, so that every unit's document is
# checked. Prints the counts, the check's errors by kind, and how long it took.
#   scripts/sweep.sh [SOURCE_FOLDER ...]     (default: the Free Pascal and the Lazarus tree)
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

SCRIVET_WITH_EXTRAS=1 scripts/install-deps.sh
# shellcheck source=scripts/source-trees.sh
source scripts/source-trees.sh
sources=("$@")
if [[ ${#sources[@]} -eq 0 ]]; then
  sources=("$fpc_tree" "$(lazarus_tree)")
fi
build=build  # the dev preset's folder, which `make build` fills
make --no-print-directory build >/dev/null
cmake --build "$build" --target scrivet-check-groups >/dev/null
gen="$PWD/$build/bin/scrivet-gen"
check="$PWD/$build/bin/scrivet-check-groups"

work=$(mktemp -d "${TMPDIR:-/tmp}/scrivet-sweep-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "sweep: FAILED: $*" >&2
  [[ -f $work/stderr ]] && tail -n 20 "$work/stderr" >&2
  exit 1
}

# The errors of --check output, by kind: the message with its first quoted text (the context
# string or file it names) masked, so that an invalid one is counted by its character.
errors_by_kind() {
  grep -E ': error: ' "$1" | sed -E 's/^.*: error: //; s/"[^"]*"/"..."/' |
    sort | uniq -c | sort -rn
}

check_failed=()
sweep_tree() {
  local source=$1 out=$work/out
  [[ -d $source ]] || fail "no sources at ${source:-(none found)}"
  rm -rf "$out" "$work/alone"
  local units
  units=$(find "$source" -type f \( -name '*.pas' -o -name '*.pp' \) | wc -l)
  echo "sweep: $units units below $source"

  local status=0
  timeout 900 "$gen" -j "$(nproc)" -o "$out" "$source" >"$work/stdout" 2>"$work/stderr" || status=$?
  mkdir -p "$out"  # a tree of which no unit is written still has its (empty) output folder
  local summary
  summary=$(grep -E '^[0-9]+ units?: ' "$work/stderr" | tail -1 || true)
  echo "sweep: scrivet-gen exit $status: ${summary:-no summary line}"
  case $status in
    0 | 1) ;;
    124) fail "scrivet-gen did not finish within 900 s" ;;
    *) fail "scrivet-gen ended with exit status $status" ;;
  esac

  # "N units: W written, F failed, S skipped (T s)"; the skipped part only when files were skipped.
  local total written failed skipped
  read -r total written failed skipped < <(sed -E \
    's/^([0-9]+) units?: ([0-9]+) written, ([0-9]+) failed(, ([0-9]+) skipped)?.*/\1 \2 \3 \5/' <<<"$summary")
  skipped=${skipped:-0}
  [[ $total == "$units" ]] || fail "the summary counts $total units, the folder holds $units"
  [[ $((written + failed + skipped)) == "$total" ]] || fail "written + failed + skipped is not $total"
  local files
  files=$(find "$out" -type f -name '*_gen.rtf' | wc -l)
  [[ $files == "$written" ]] || fail "$written units written, but $files documents in the output folder"

  # Each failed unit is named by an error "PATH: error: ..." or "PATH:LINE: error: ...".
  local unit_error="^$source/[^:]+\\.(pas|pp)(:[0-9]+)?: error: "
  local named collisions unclosed other
  named=$({ grep -oE "$unit_error" "$work/stderr" || true; } | sed -E 's/(:[0-9]+)?: error: $//' |
    sort -u | wc -l)
  [[ $named -ge $failed ]] || fail "$failed units failed, but only $named units are named in errors"
  collisions=$(grep -cE "${unit_error}The output file .* is also the output of " "$work/stderr" || true)
  unclosed=$(grep -cE "${unit_error}.*is not closed before the end of the file" "$work/stderr" || true)
  other=$((failed - collisions - unclosed))
  echo "sweep: $written written, $failed failed, $skipped skipped ($collisions same-name collisions," \
    "$unclosed open declarations, $other other)"
  if [[ $other -gt 0 ]]; then
    { grep -E "$unit_error" "$work/stderr" | grep -v ' is also the output of ' |
      grep -v 'is not closed before the end of the file' | head -n 10 | sed 's/^/  /'; } || true
  fi

  # The units that collided, each generated alone into a folder of its own.
  mkdir -p "$work/alone"
  grep -E "${unit_error}The output file .* is also the output of " "$work/stderr" |
    sed -E 's/: error: .*$//' | { n=0; while IFS= read -r f; do n=$((n + 1)); printf '%s\0%d\0' "$f" $n; done; } |
    xargs -0 -r -n 2 -P "$(nproc)" sh -c '"$0" -q --no-sync -o "$1/$3" "$2" 2>>"$1/errors"' \
      "$gen" "$work/alone" || true
  [[ ! -s $work/alone/errors ]] || fail "a unit generated alone failed: $(head -n 1 "$work/alone/errors")"
  local alone
  alone=$(find "$work/alone" -type f -name '*_gen.rtf' | wc -l)
  [[ $alone == "$collisions" ]] || fail "$collisions collided units generated alone, but $alone documents"

  # Every written document has balanced groups (a checker of our own, not the RTF reader).
  local unbalanced
  unbalanced=$(find "$out" "$work/alone" -type f -name '*_gen.rtf' -print0 |
    xargs -0 -r "$check" | tee "$work/groups" | wc -l || true)
  if [[ $unbalanced -gt 0 ]]; then
    head -n 10 "$work/groups" >&2
    fail "$unbalanced documents with unbalanced groups"
  fi
  local mb
  mb=$(du -smc "$out" "$work/alone" | tail -1 | cut -f1)
  echo "sweep: all $((written + alone)) documents ($mb MB) have balanced groups"

  # Every single-unit document is a sound help source.
  local targets=()
  [[ $written -gt 0 ]] && targets+=("$out")
  [[ $alone -gt 0 ]] && targets+=("$work/alone")
  : >"$work/check"
  if [[ ${#targets[@]} -gt 0 ]]; then
    "$gen" --check -q -j "$(nproc)" "${targets[@]}" >"$work/check" 2>&1 || true
  fi
  local errors bad
  errors=$(grep -cE ': error: ' "$work/check" || true)
  bad=$({ grep -E ': error: ' "$work/check" || true; } | sed -E 's/(:[0-9]+)?: error: .*$//' |
    sort -u | wc -l)
  echo "sweep: help-source check: $bad of $((written + alone)) documents with errors, $errors errors"
  if [[ $errors -gt 0 ]]; then
    { errors_by_kind "$work/check" | head -n 20 | sed 's/^/  /'; } || true
    { grep -E ': error: ' "$work/check" | head -n 5 | sed "s|^$work/|  e.g. |"; } || true
    check_failed+=("$source: $errors errors in $bad documents")
  fi
}

for source in "${sources[@]}"; do
  sweep_tree "$source"
done
echo "sweep: took $((SECONDS - start)) s"
if [[ ${#check_failed[@]} -gt 0 ]]; then
  printf 'sweep: FAILED: the help-source check: %s\n' "${check_failed[@]}" >&2
  exit 1
fi
