#!/usr/bin/env bash
# Every fit's --json output, one file a run, into a directory, so that a
# change meant to leave the results alone can be checked byte for byte:
#
#   bash bench/fit-outputs.sh OUT [MODELHOST]      (default build/linux/modelhost)
#   bash bench/fit-outputs.sh OUT --wine build/win32/modelhost.exe
#   diff -r BEFORE AFTER
#
# The runs: each curve on its built-in data from its standard start, with
# --profile, from each of its published hard starts, on its data weighted
# by a sigma column, and bounded (its first parameter's lower bound at its
# start, so the fit starts on it, and its last parameter's upper bound
# just above its start); each surface on the 317 × 317 points (10^5) of
# scripts/surface_data.py, all coefficients free; and the curve of
# bench/big-data.py on 200003 points, more than one call's block, plain and
# with --profile. The models come from
# `modelhost models --json`. The exit status of each run goes into its
# file's last line; the temporary folder of the data files is named WORK.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: bench/fit-outputs.sh OUT [--wine] [MODELHOST]}
shift
runner=()
if [[ ${1:-} == --wine ]]; then
  runner=(wine)
  shift
  export WINEDEBUG=-all
fi
program=${1:-build/linux/modelhost}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local name=$1
  shift
  local status=0
  "${runner[@]}" "$program" "$@" --json > "$out/$name.json" 2> "$out/$name.err" || status=$?
  echo "exit $status" >> "$out/$name.json"
  # The data files' folder is a new one each time: named WORK instead.
  sed -i "s|$work|WORK|g" "$out/$name.json" "$out/$name.err"
}

# One line a curve: alias, data file, then each option set, tab-separated.
"${runner[@]}" "$program" models --json | /usr/bin/python3 -c '
import json, sys
for model in json.load(sys.stdin):
    if model["kind"] != "curve":
        continue
    p = model["parameters"]
    first, last = p[0], p[-1]
    runs = [("standard", ""), ("profile", "--profile")]
    for k, hard in enumerate(model["published"].get("hard_starts", [])):
        runs.append(("hard%d" % k, " ".join("--param %s=%r" % (q["name"], v) for q, v in zip(p, hard["start"]))))
    runs.append(("bounded", "--lower %s=%r --upper %s=%r" % (first["name"], first["start"], last["name"], last["start"] + 0.5 * abs(last["start"]) + 0.1)))
    print(model["alias"], model.get("data", "-"), *("%s:%s" % r for r in runs), sep="\t")
' > "$work/curves"

while IFS=$'\t' read -r alias data rest; do
  IFS=$'\t' read -r -a runs <<< "$rest"
  for entry in "${runs[@]}"; do
    name=${entry%%:*}
    read -r -a options <<< "${entry#*:}"
    run "curve-$alias-$name" fit "$alias" "${options[@]}"
  done
  # The built-in data with a sigma column, written out by the host itself.
  "${runner[@]}" "$program" fit "$alias" --residuals "$work/$alias-residuals.csv" > /dev/null || true
  /usr/bin/python3 - "$work/$alias-residuals.csv" "$work/$alias-weighted.csv" <<'EOF'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
with open(sys.argv[2], "w") as out:
    out.write("t,y,sigma\n")
    for i, row in enumerate(rows):
        out.write("%s,%s,%r\n" % (row["t"], row["y"], 0.01 * (1 + i % 3)))
EOF
  run "curve-$alias-weighted" fit "$alias" --data "$work/$alias-weighted.csv"
done < "$work/curves"

/usr/bin/python3 scripts/surface_data.py --grid 317 "$work/surfaces" > /dev/null
for file in "$work/surfaces/"*-317.csv; do
  model=$(basename "$file" -317.csv)
  run "surface-$model-317" fit "$model" --data "$file"
done

curve=$(/usr/bin/python3 bench/big-data.py "$work" 200003)
run "big-curve-200003" fit "$curve" --data "$work/curve-200003.csv"
run "big-curve-200003-profile" fit "$curve" --data "$work/curve-200003.csv" --profile
