#!/usr/bin/env bash
# Runs the benchmarks (15 interleaved repetitions, medians) and the callgrind counts and
# prints the README's performance tables in Markdown. With --update-readme
# the tables replace the ones between the bench markers in README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
update=no
if [[ ${1:-} == --update-readme ]]; then update=yes; fi

cmake --preset linux > /dev/null
cmake --build --preset linux -j "$(nproc)" --target testmodels_bench testmodels_count modelhost > /dev/null
# The models, their kinds and which have built-in data to fit, from the catalog.
models=$(./build/linux/modelhost models | awk 'NR > 1 { printf "%s%s:%s", sep, $1, $3; sep = " " }')
fits=$(./build/linux/modelhost models | awk 'NR > 1 && $6 != "-" { printf "%s%s", sep, $1; sep = " " }')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Module and reference runs interleaved at random, so that drifting
# machine load hits both alike; medians of many short runs.
./build/linux/testmodels_bench --benchmark_repetitions=15 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.1 --benchmark_format=csv 2> /dev/null > "$work/bench.csv"
bash bench/callgrind.sh > "$work/callgrind.txt"

{
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) × $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), medians of 15 interleaved runs."
  echo
  awk -F, -v models="$models" -v fitted="$fits" '
    NR > 1 {
      gsub(/"/, "", $1)
      if ($1 !~ /_median$/) next
      name = substr($1, 1, length($1) - 7)
      split(name, part, "/")
      if (part[1] == "module" || part[1] == "reference") {
        rate[part[1] "/" part[2] "/" part[3]] = $7
      } else {
        time[part[1] "/" part[2]] = $4
      }
    }
    END {
      print "| Model | points | module (points/s) | reference (points/s) | module / reference |"
      print "|---|---|---|---|---|"
      count = split(models, entries, " ")
      for (m = 1; m <= count; ++m) {
        split(entries[m], entry, ":")
        model = entry[1]
        n = split(entry[2] == "curve" ? "1 33 1024 1048576" : "1x1 32x32 1024x1024", list, " ")
        for (k = 1; k <= n; ++k) {
          a = rate["module/" model "/" list[k]]; b = rate["reference/" model "/" list[k]]
          if (a == "" || b == "") continue
          printf "| %s | %s | %.3g | %.3g | %.2f |\n", model, list[k], a, b, a / b
        }
      }
      print ""
      print "| Fit on the built-in data | through the module | direct | module / direct |"
      print "|---|---|---|---|"
      count = split(fitted, fits, " ")
      for (k = 1; k <= count; ++k) {
        a = time["fit/" fits[k]]; b = time["fit_reference/" fits[k]]
        if (a == "" || b == "") continue
        printf "| %s | %.1f µs | %.1f µs | %.2f |\n", fits[k], a / 1000, b / 1000, a / b
      }
    }' "$work/bench.csv"
  echo
  echo "| Model | lookups per call | instructions at 1 point: module | reference | per-call overhead | instructions per point at 1024 points: module | reference |"
  echo "|---|---|---|---|---|---|---|"
  awk 'NR > 1 { printf "| %s | %d | %d | %d | %d | %.1f | %.1f |\n", $1, $2, $3, $4, $3 - $4, $5, $6 }' \
    "$work/callgrind.txt"
} > "$work/tables.md"

cat "$work/tables.md"
if [[ $update == yes ]]; then
  awk -v tables="$work/tables.md" '
    /<!-- bench:begin -->/ { print; while ((getline line < tables) > 0) print line; skip = 1; next }
    /<!-- bench:end -->/ { skip = 0 }
    !skip { print }' README.md > "$work/README.md"
  cp "$work/README.md" README.md
fi
