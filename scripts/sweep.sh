#!/usr/bin/env bash
# Sweep over real code nobody here wrote: every unit of the Free Pascal sources (Debian package
# fpc-source-3.2.2) through scrivet-gen with the shipped defaults, written with -o into a
# temporary folder. Passes when the run neither crashes nor hangs, every unit is either written
# or reported with a message that names it (same-name collisions included), and every written
# document has balanced groups. Prints the counts and how long it took.
#   scripts/sweep.sh [SOURCE_FOLDER]          (default: /usr/share/fpcsrc/3.2.2)
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

SCRIVET_WITH_EXTRAS=1 scripts/install-deps.sh
source=${1:-/usr/share/fpcsrc/3.2.2}
build=build  # the dev preset's folder, which `make build` fills
[[ -d $source ]] || { echo "sweep: no sources at $source" >&2; exit 1; }
make --no-print-directory build >/dev/null
cmake --build "$build" --target scrivet-check-groups >/dev/null
gen="$build/bin/scrivet-gen"
check="$build/bin/scrivet-check-groups"

work=$(mktemp -d "${TMPDIR:-/tmp}/scrivet-sweep-XXXXXX")
trap 'rm -rf "$work"' EXIT
out="$work/out"

units=$(find "$source" -type f \( -name '*.pas' -o -name '*.pp' \) | wc -l)
echo "sweep: $units units below $source"

status=0
timeout 900 "$gen" -j "$(nproc)" -o "$out" "$source" >"$work/stdout" 2>"$work/stderr" || status=$?
summary=$(grep -E '^[0-9]+ units?: ' "$work/stderr" | tail -1 || true)
echo "sweep: scrivet-gen exit $status: ${summary:-no summary line}"

fail() {
  echo "sweep: FAILED: $*" >&2
  tail -n 20 "$work/stderr" >&2
  exit 1
}
case $status in
  0 | 1) ;;
  124) fail "scrivet-gen did not finish within 900 s" ;;
  *) fail "scrivet-gen ended with exit status $status" ;;
esac

# "N units: W written, F failed, S skipped (T s)"; the skipped part only when files were skipped.
read -r total written failed skipped < <(sed -E \
  's/^([0-9]+) units?: ([0-9]+) written, ([0-9]+) failed(, ([0-9]+) skipped)?.*/\1 \2 \3 \5/' <<<"$summary")
skipped=${skipped:-0}
[[ $total == "$units" ]] || fail "the summary counts $total units, the folder holds $units"
[[ $((written + failed + skipped)) == "$total" ]] || fail "written + failed + skipped is not $total"
files=$(find "$out" -type f -name '*_gen.rtf' | wc -l)
[[ $files == "$written" ]] || fail "$written units written, but $files documents in the output folder"

# Each failed unit is named by an error "PATH: error: ..." or "PATH:LINE: error: ...".
unit_error="^$source/[^:]+\\.(pas|pp)(:[0-9]+)?: error: "
named=$(grep -oE "$unit_error" "$work/stderr" | sed -E 's/(:[0-9]+)?: error: $//' | sort -u | wc -l)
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

# Every written document has balanced groups (a checker of our own, not the RTF reader).
unbalanced=$(find "$out" -type f -name '*_gen.rtf' -print0 | xargs -0 -r "$check" | tee "$work/groups" | wc -l || true)
if [[ $unbalanced -gt 0 ]]; then
  head -n 10 "$work/groups" >&2
  fail "$unbalanced documents with unbalanced groups"
fi
mb=$(du -sm "$out" | cut -f1)
echo "sweep: all $written documents ($mb MB) have balanced groups"

# For information: what the help-source check says of them (jumps the shipped templates make
# into lists that a unit without an "implementation" line never gets, names from odd "unit"
# lines, ...). Not a condition of the sweep.
find "$out" -type f -name '*_gen.rtf' -print0 | xargs -0 -r "$gen" --check >"$work/check" 2>&1 || true
# xargs may run the check more than once: add up the summary lines.
awk '/^[0-9]+ documents?: [0-9]+ sound, [0-9]+ with errors/ {
       d += $1; s += $3; e += $5; gsub(/[(,]/, ""); x += $8; w += $10 }
     END { printf "sweep: help-source check of the documents: %d sound, %d with errors (%d errors, %d warnings)\n", s, e, x, w }' "$work/check"
echo "sweep: took $((SECONDS - start)) s"
