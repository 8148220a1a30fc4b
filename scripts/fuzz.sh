#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS (default 30) on its seed corpus, the regression inputs
# and fresh inputs; fails when any target finds a crash, a hang (-timeout), a leak, an
# out-of-memory (-rss_limit_mb) or a broken property.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      TARGET: settings generator rtf (default: all)
# The build lives in build-fuzz (FUZZ_BUILD to change it); inputs found are kept in
# build-fuzz/corpus/<target>, failing inputs in build-fuzz/artifacts/. Replay one with
#   build-fuzz/bin/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(settings generator rtf)
build=${FUZZ_BUILD:-build-fuzz}
jobs=$(nproc)

SCRIVET_WITH_EXTRAS=1 scripts/install-deps.sh

# tests/fuzz is a project of its own here: only the libraries under test and the targets.
CC=clang CXX=clang++ cmake -S tests/fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
rm -f "$build.configure.log"
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}" >"$build/build.log" 2>&1 ||
  { cat "$build/build.log"; exit 1; }

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scratch="$build/tmp"
mkdir -p "$build/artifacts" "$scratch"

failed=0
for target in "${targets[@]}"; do
  binary="$build/bin/fuzz_$target"
  [[ -x $binary ]] || binary="$build/tests/fuzz/fuzz_$target"
  corpus="$build/corpus/$target"
  log="$build/fuzz_$target.log"
  mkdir -p "$corpus"
  rm -f "$build/artifacts/$target"-*  # failing inputs of an earlier run
  seeds=(tests/fuzz/corpus/"$target")
  [[ -d tests/robustness/regressions/$target ]] && seeds+=(tests/robustness/regressions/"$target")
  start=$SECONDS
  status=0
  TMPDIR="$PWD/$scratch" "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -dict="tests/fuzz/dict/$target.dict" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  size=$(find "$corpus" -type f | wc -l)
  if [[ $status -eq 0 ]]; then
    echo "fuzz_$target: ${runs:-?} inputs in $((SECONDS - start)) s, no failure (corpus: $size inputs)"
  else
    failed=1
    echo "fuzz_$target: FAILED (exit $status) after $((SECONDS - start)) s; the end of $log:"
    tail -n 60 "$log"
    ls -1 "$build"/artifacts/"$target"-* 2>/dev/null | sed 's/^/  failing input: /'
  fi
  rm -rf "${scratch:?}"/*
done
exit $failed
