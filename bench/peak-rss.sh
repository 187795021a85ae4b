#!/usr/bin/env bash
# Peak memory and time of big runs of the built modelhost: each surface's
# fit of 10^4, 10^5 and 10^6 scattered points (scripts/surface_data.py
# grids of 100, 317 and 1000 a side), a curve's fit of 10^4 to 10^7 points
# and eval --t-file of as many lines (bench/big-data.py: the curve with the
# fewest parameters). One line per run:
#
#   RUN POINTS PEAK_KB BYTES_PER_POINT SECONDS
#
# PEAK_KB is the child's peak resident set (/usr/bin/time's %M, from
# getrusage); BYTES_PER_POINT is the peak over the points, the program's
# own start-up (a run on no data worth speaking of) taken off first.
#
#   bash bench/peak-rss.sh [MODELHOST]          (default build/linux/modelhost)
#   bash bench/peak-rss.sh --wine build/win32/modelhost.exe
#
# Under wine the peak is that of the process wine starts the program in
# (the preloader's, which maps the program), the wine server left out.
# BIG_SIZES overrides the curve's counts (default "10000 100000 1000000
# 10000000").
set -euo pipefail
cd "$(dirname "$0")/.."
runner=()
if [[ ${1:-} == --wine ]]; then
  runner=(wine)
  shift
  export WINEDEBUG=-all
fi
program=${1:-build/linux/modelhost}
curveSizes=${BIG_SIZES:-"10000 100000 1000000 10000000"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak KB and seconds of one run, its output discarded.
measure() {
  /usr/bin/time -f "%M %e" -o "$work/time" "${runner[@]}" "$program" "$@" > /dev/null
  cat "$work/time"
}

# The start-up's own peak: an evaluation at one point.
curve=$(/usr/bin/python3 bench/big-data.py "$work" 10)
read -r base _ < <(measure eval "$curve" --t 1)

report() {
  local run=$1 points=$2 peak=$3 seconds=$4
  awk -v r="$run" -v n="$points" -v p="$peak" -v b="$base" -v s="$seconds" \
    'BEGIN { printf "%s %d %d %.0f %s\n", r, n, p, (p - b) * 1024 / n, s }'
}

# Each surface's points in a file named by its folder, which is the
# model's alias.
for side in 100 317 1000; do
  /usr/bin/python3 scripts/surface_data.py --grid "$side" "$work/surfaces" > /dev/null
  for file in "$work/surfaces/"*"-$side.csv"; do
    model=$(basename "$file" "-$side.csv")
    read -r peak seconds < <(measure fit "$model" --data "$file")
    report "fit/$model" $((side * side)) "$peak" "$seconds"
  done
  rm -f "$work/surfaces/"*"-$side.csv"
done
for count in $curveSizes; do
  /usr/bin/python3 bench/big-data.py "$work" "$count" > /dev/null
  read -r peak seconds < <(measure fit "$curve" --data "$work/curve-$count.csv")
  report "fit/$curve" "$count" "$peak" "$seconds"
  read -r peak seconds < <(measure eval "$curve" --t-file "$work/t-$count.txt")
  report "eval-t-file/$curve" "$count" "$peak" "$seconds"
  rm -f "$work/curve-$count.csv" "$work/t-$count.txt"
done
