#!/usr/bin/env bash
# Flushed against --no-sync: times `scrivet-gen -q -jN [--no-sync] -o DIR TREE` alternated,
# each run into a folder of its own that did not exist before, with `sync` before every run, and
# prints the medians and their ratio.
#
# Nothing is removed during a series, and what an earlier series left is removed a while before
# the next one starts: on ext4 without a journal, a file created within about a minute of a mass
# removal can cost far more, because the inode allocator passes over the freed inodes, and that
# lands on whichever run comes after the removal instead of on either mode.
#   scripts/flush-ratio.sh [BINARY] [JOBS] [RUNS] [TREE]
#   (defaults: build/bin/scrivet-gen, 1, 5, /usr/share/fpcsrc/3.2.2; SCRATCH=folder for the
#   outputs, default a folder under /tmp; PAUSE=seconds to wait after the removal, default 65;
#   REPLACE=1 times runs over the documents of the run before instead of into fresh folders)
set -euo pipefail

bin=${1:-build/bin/scrivet-gen}
jobs=${2:-1}
runs=${3:-5}
tree=${4:-/usr/share/fpcsrc/3.2.2}
scratch=${SCRATCH:-/tmp/scrivet-flush-ratio}
pause=${PAUSE:-65}
[[ -x $bin ]] || { echo "flush-ratio.sh: no program at $bin (make build first)" >&2; exit 2; }
[[ -d $tree ]] || { echo "flush-ratio.sh: no tree at $tree" >&2; exit 2; }

rm -rf "$scratch"
sync
echo "waiting ${pause}s after removing earlier outputs" >&2
sleep "$pause"
mkdir -p "$scratch"

# One timed run: mode (no-sync or flushed), output folder. Prints seconds.
timed_run() {
  local flag=()
  [[ $1 == no-sync ]] && flag=(--no-sync)
  sync
  sleep 0.5
  local start end
  start=$(date +%s%N)
  "$bin" -q -j"$jobs" "${flag[@]}" -o "$2" "$tree" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000))"
}

declare -A times=([no-sync]="" [flushed]="")
if [[ ${REPLACE:-0} == 1 ]]; then
  for mode in no-sync flushed; do timed_run "$mode" "$scratch/$mode" >/dev/null; done
fi
for run in $(seq "$runs"); do
  for mode in no-sync flushed; do
    folder="$scratch/$mode"
    [[ ${REPLACE:-0} == 1 ]] || folder="$scratch/$mode.$run"
    times[$mode]+=" $(timed_run "$mode" "$folder")"
  done
done
rm -rf "$scratch"

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
plain=$(median "${times[no-sync]}")
flushed=$(median "${times[flushed]}")
echo "-j$jobs, $runs runs each ($([[ ${REPLACE:-0} == 1 ]] && echo replacing || echo fresh folders))"
echo "--no-sync: median ${plain} ms (${times[no-sync]# })"
echo "flushed:   median ${flushed} ms (${times[flushed]# })"
awk -v a="$plain" -v b="$flushed" 'BEGIN {printf "ratio:     %.2f\n", b / a}'
