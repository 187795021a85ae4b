#!/usr/bin/env bash
# Runs the benchmarks (15 interleaved repetitions, medians, pinned to one
# CPU) and the callgrind counts, and prints the performance tables in
# Markdown. With --update-docs the tables replace the ones between the bench
# markers in docs/performance.md. BENCH_CPU picks the CPU (default: the last).
set -euo pipefail
cd "$(dirname "$0")/.."
update=no
if [[ ${1:-} == --update-docs ]]; then update=yes; fi
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
repetitions=15

cmake --preset linux > /dev/null
cmake --build --preset linux -j "$(nproc)" --target testmodels_bench testmodels_count modelhost > /dev/null
# The models with their kinds ("PREFIX:curve ..."), the curves' published
# sizes ("PREFIX/POINTS ...") and the models with built-in data to fit, from
# the catalog.
listing=$(bash bench/model-list.sh ./build/linux/modelhost)
models=$(awk '{ printf "%s%s:%s", sep, $1, $2; sep = " " }' <<< "$listing")
published=$(awk '$2 == "curve" { printf "%s%s/%s", sep, $1, $3; sep = " " }' <<< "$listing")
fits=$(awk '$4 != "-" { printf "%s%s", sep, $1; sep = " " }' <<< "$listing")
sizes=$(awk '$2 == "curve" { print $3 }' <<< "$listing" | sort -n -u | tr '\n' ' ')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Module and reference runs interleaved at random, so that drifting
# machine load hits both alike; medians of many short runs.
# The large surface fits: a million points of each surface, fitted through
# the module and directly (fewer repetitions: each takes seconds), SciPy's
# least_squares on the same points where python3-scipy is installed, and
# the whole modelhost fit's time and peak memory.
/usr/bin/python3 scripts/surface_data.py --grid 1024 "$work/large"
TESTMODELS_BENCH_SURFACE_DATA="$work/large" taskset -c "$cpu" ./build/linux/testmodels_bench \
  --benchmark_filter='^fit(_reference)?/[^/]+/1024x1024$' --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2> /dev/null > "$work/surface-fits.csv"
: > "$work/surface-extras.txt"
for model in $(awk '$2 == "surface" { print $1 }' <<< "$listing"); do
  alias=$(./build/linux/modelhost models --json | /usr/bin/python3 -c "
import json, sys
for m in json.load(sys.stdin):
    if m['model'] == sys.argv[1]: print(m['alias'], *[p['start'] for p in m['parameters']])" "$model")
  read -r name starts <<< "$alias"
  file="$work/large/$name-1024.csv"
  [[ -f $file ]] || continue
  scipy=-
  if /usr/bin/python3 -c "import scipy" 2> /dev/null; then
    # shellcheck disable=SC2086
    scipy=$(taskset -c "$cpu" /usr/bin/python3 bench/scipy-surface-fit.py "$model" "$file" $starts | awk '{ print $2 }')
  fi
  # GNU time (Debian's package time) gives the peak memory.
  peak="- -"
  if [[ -x /usr/bin/time ]]; then
    peak=$( { /usr/bin/time -f '%M %e' taskset -c "$cpu" ./build/linux/modelhost fit "$model" --data "$file" > /dev/null; } 2>&1 | tail -1)
  fi
  echo "$model $scipy $peak" >> "$work/surface-extras.txt"
done

# The profile benchmarks are left out: they count their refits, and the
# CSV reporter stops the program at a counter that not every run has.
taskset -c "$cpu" ./build/linux/testmodels_bench --benchmark_repetitions=$repetitions \
  --benchmark_filter='-^profile/' \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.1 --benchmark_format=csv 2> /dev/null > "$work/bench.csv"
SURFACE_DATA="$work/large" bash bench/callgrind.sh > "$work/callgrind.txt"

{
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) × $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)" \
       "(shared with other work), pinned to CPU $cpu: medians of $repetitions interleaved runs;" \
       "instructions by callgrind with the lean lookup path and no recorder, as timed."
  echo
  awk -F, -v models="$models" -v published="$published" -v fitted="$fits" -v sizes="$sizes" \
    -v repetitions=$repetitions '
    NR > 1 {
      gsub(/"/, "", $1)
      split($1, part, "_")
      statistic = part[length(part)]
      name = substr($1, 1, length($1) - length(statistic) - 1)
      if (statistic == "median") {
        if (name ~ /^fit/) value[name] = $4; else value[name] = $7
      } else if (statistic == "cv") {
        # (The CSV gives the spread of the rate, as a fraction, in its
        # items_per_second column; the time columns are not meaningful.)
        cvs[++ncv] = $7 * 100
        if ($7 * 100 > worst) { worst = $7 * 100; worstName = name }
      }
    }
    END {
      n = ncv
      for (i = 2; i <= n; ++i) {  # (insertion sort: mawk has no asort)
        v = cvs[i]
        for (j = i - 1; j >= 1 && cvs[j] > v; --j) cvs[j + 1] = cvs[j]
        cvs[j + 1] = v
      }
      printf "Timing noise: the coefficient of variation over the %d repetitions is %.1f %% for the median benchmark and %.1f %% at worst (%s).\n\n", repetitions, cvs[int((n + 1) / 2)], worst, worstName
      print "| Model | points | module (points/s) | reference (points/s) | module / reference |"
      print "|---|---|---|---|---|"
      count = split(models, entries, " ")
      for (m = 1; m <= count; ++m) {
        split(entries[m], entry, ":")
        model = entry[1]
        k = split(entry[2] == "curve" ? "1 " sizes " 1024 1048576" : "1x1 32x32 1024x1024", list, " ")
        for (i = 1; i <= k; ++i) {
          a = value["module/" model "/" list[i]]; b = value["reference/" model "/" list[i]]
          if (a == "" || b == "") continue
          mark = index(" " published " ", " " model "/" list[i] " ") ? " (published)" : ""
          printf "| %s | %s%s | %.3g | %.3g | %.2f |\n", model, list[i], mark, a, b, a / b
        }
      }
      print ""
      print "| Fit on the built-in data | through the module | direct | module / direct |"
      print "|---|---|---|---|"
      count = split(fitted, fits, " ")
      for (k = 1; k <= count; ++k) {
        a = value["fit/" fits[k]]; b = value["fit_reference/" fits[k]]
        if (a == "" || b == "") continue
        printf "| %s | %.1f µs | %.1f µs | %.2f |\n", fits[k], a / 1000, b / 1000, a / b
      }
    }' "$work/bench.csv"
  echo
  echo "Surface fits of a million points (1024 × 1024), all six coefficients free from the defaults; medians of 5 interleaved runs:"
  echo
  echo "| Fit | through the module | direct | module / direct | SciPy least_squares | modelhost fit, whole run | its peak memory |"
  echo "|---|---|---|---|---|---|---|"
  awk -F, -v extras="$work/surface-extras.txt" '
    BEGIN { while ((getline line < extras) > 0) { split(line, f, " "); scipy[f[1]] = f[2]; peak[f[1]] = f[3]; whole[f[1]] = f[4] } }
    NR > 1 {
      gsub(/"/, "", $1)
      if ($1 !~ /_median$/) next
      name = substr($1, 1, length($1) - 7); split(name, part, "/")
      time[part[1], part[2]] = $3; models[part[2]] = 1
    }
    END {
      for (model in models) {
        a = time["fit", model]; b = time["fit_reference", model]
        if (a == "" || b == "") continue
        s = scipy[model] == "-" || scipy[model] == "" ? "not installed" : sprintf("%.2f s", scipy[model])
        w = whole[model] == "-" ? "-" : sprintf("%.2f s", whole[model])
        m = peak[model] == "-" ? "-" : sprintf("%.0f MB", peak[model] / 1024)
        printf "| %s | %.2f s | %.2f s | %.2f | %s | %s | %s |\n", model, a / 1000, b / 1000, a / b, s, w, m
      }
    }' "$work/surface-fits.csv"
  echo
  echo "Instructions of one call (the benchmark harness left out):"
  echo
  echo "| Model | points | lookups | module call | of which the module's own | the host's lookups | exp | reference | reference / module |"
  echo "|---|---|---|---|---|---|---|---|---|"
  awk -v models="$models" '
       BEGIN { n = split(models, entries, " "); for (m = 1; m <= n; ++m) { split(entries[m], e, ":"); kind[e[1]] = e[2] } }
       $1 == "call" && $3 != 2048 {
         points = kind[$2] == "surface" ? $3 "x" $3 : $3
         printf "| %s | %s | %d | %d | %d | %d | %d | %d | %.2f |\n", $2, points, $4, $5, $6, $7, $8, $9, $9 / $5
       }' "$work/callgrind.txt"
  echo
  echo "| Model | host per lookup, with the call | module's own at 1 point | module's own fixed work | module's own per point |"
  echo "|---|---|---|---|---|"
  # Fixed work: what does not grow with the points, 2·own(1024) − own(2048);
  # the surfaces from 1×1 and 32×32.
  awk '$1 == "call" {
         model = $2; if (!(model in order)) { order[model] = ++models; name[models] = model }
         lookups[model] = $4; host[model] = $7; own[model, $3] = $6
       }
       END {
         for (m = 1; m <= models; ++m) {
           model = name[m]
           if ((model, 2048) in own) {
             fixed = 2 * own[model, 1024] - own[model, 2048]; per = (own[model, 2048] - own[model, 1024]) / 1024
           } else {
             per = (own[model, 32] - own[model, 1]) / 1023; fixed = own[model, 1] - per
           }
           printf "| %s | %.1f | %d | %d | %.1f |\n", model, host[model] / lookups[model] + 1, own[model, 1], fixed, per
         }
       }' "$work/callgrind.txt"
  echo
  echo "| Fit | evaluations | instructions through the module | direct | module / direct |"
  echo "|---|---|---|---|---|"
  awk '$1 == "fit" { printf "| %s | %d | %.0f | %.0f | %.3f |\n", $2, $3, $4, $5, $4 / $5 }' "$work/callgrind.txt"
  echo
  # The floor at each curve's published size: the reference's own
  # instructions plus, per lookup, what any lookup must execute (four
  # argument moves, the call, and in the host: read the identifier, the
  # indexed load, the store, the return).
  echo "| Curve at its published size | reference | lookups × 9 | best possible reference / module | measured |"
  echo "|---|---|---|---|---|"
  awk -v published="$published" '$1 == "call" && index(" " published " ", " " $2 "/" $3 " ") {
         floor = 9 * $4
         printf "| %s, %d points | %d | %d | %.2f | %.2f |\n", $2, $3, $9, floor, $9 / ($9 + floor), $9 / $5
       }' "$work/callgrind.txt"
} > "$work/tables.md"

cat "$work/tables.md"
if [[ $update == yes ]]; then
  awk -v tables="$work/tables.md" '
    /<!-- bench:begin -->/ { print; while ((getline line < tables) > 0) print line; skip = 1; next }
    /<!-- bench:end -->/ { skip = 0 }
    !skip { print }' docs/performance.md > "$work/performance.md"
  cp "$work/performance.md" docs/performance.md
fi
