#!/usr/bin/env bash
# Instruction counts from callgrind, free of timing noise, in the
# configuration the benchmarks time: the lean lookup path, no recorder.
# One line per measurement:
#   call MODEL POINTS LOOKUPS MODULE_CALL MODULE_OWN HOST LIBM REFERENCE_CALL
#     a call through the module (the instructions of the module's own code,
#     of the substitute host's lookups and of exp in libm; the benchmark
#     harness around the call left out) and the reference loop's call;
#     curves at 1 point, at every curve's published size, and at 1024 and
#     2048 points; surfaces at 1x1 and 32x32
#   fit MODEL EVALUATIONS MODULE_FIT DIRECT_FIT
#     a whole fit on the built-in data through the module and directly;
#     and, where SURFACE_DATA names a folder of scripts/surface_data.py
#     --grid 1024 output, each surface's fit on those points
#     (MODEL/1024x1024)
# Models, kinds, published sizes and data come from modelhost models --json.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/linux/testmodels_count}
modelhost=$(dirname "$program")/modelhost
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Self cost per part of one callgrind run, collected inside the function
# named by $1 (countedCall or countedFit): "total harness module host libm".
# The harness is countedCall and the benchmark's run() around the call.
count() {
  local function=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --collect-atstart=no \
    --toggle-collect="$function" "$program" "$@" < /dev/null > "$work/stdout" 2> /dev/null
  awk '
    function named(kind, text,   id) {
      # "(n) name" defines a compressed name, "(n)" refers to one.
      if (match(text, /^\([0-9]+\)/)) {
        id = substr(text, 1, RLENGTH)
        if (length(text) > RLENGTH) names[kind, id] = substr(text, RLENGTH + 2)
        return names[kind, id]
      }
      return text
    }
    /^ob=/ { ob = named("ob", substr($0, 4)); next }
    /^cob=/ { named("ob", substr($0, 5)); next }
    /^fn=/ { fn = named("fn", substr($0, 4)); next }
    /^cfn=/ { named("fn", substr($0, 5)); next }
    /^calls=/ { inclusive = 1; next }
    /^[0-9+*-]/ {
      if (inclusive) { inclusive = 0; next }  # a call: counted in the callee
      total += $2
      if (fn == "countedCall" || fn ~ /::run\(\)$/) harness += $2
      else if (ob ~ /libtestmodels\.so$/) module += $2
      else if (ob ~ /libCalvexCom\.so$/) host += $2
      else if (ob ~ /libm\.so/) libm += $2
    }
    END { printf "%.0f %.0f %.0f %.0f %.0f\n", total, harness, module, host, libm }' "$work/out"
}

call() {
  local model=$1 n=$2 lookups total harness module host libm reference
  read -r total harness module host libm < <(count countedCall module "$model" "$n")
  lookups=$(sed -n 's/.*lookups=\([0-9]*\).*/\1/p' "$work/stdout")
  read -r reference rharness _ < <(count countedCall reference "$model" "$n")
  echo "call $model $n $lookups $((total - harness)) $module $host $libm $((reference - rharness))"
}

# model kind published-points data, from the catalog.
bash bench/model-list.sh "$modelhost" > "$work/models"
sizes=$(awk '$2 == "curve" { print $3 }' "$work/models" | sort -n -u | tr '\n' ' ')

while read -r model kind _ _; do
  if [[ $kind == curve ]]; then
    for n in 1 $sizes 1024 2048; do call "$model" "$n"; done
  else
    for n in 1 32; do call "$model" "$n"; done
  fi
done < "$work/models"
while read -r model kind _ data; do
  [[ $kind == curve && $data != - ]] || continue
  read -r moduleFit _ < <(count countedFit fit "$model")
  evaluations=$(sed -n 's/.*evaluations=\([0-9]*\).*/\1/p' "$work/stdout")
  read -r directFit _ < <(count countedFit fit_reference "$model")
  echo "fit $model $evaluations $moduleFit $directFit"
done < "$work/models"
if [[ -n ${SURFACE_DATA:-} ]]; then
  while read -r model kind _ _; do
    [[ $kind == surface ]] || continue
    alias=$("$modelhost" models --json | /usr/bin/python3 -c "
import json, sys
print(next(m['alias'] for m in json.load(sys.stdin) if m['model'] == sys.argv[1]))" "$model")
    file="$SURFACE_DATA/$alias-1024.csv"
    [[ -f $file ]] || continue
    read -r moduleFit _ < <(count countedFit fit "$model" "$file")
    evaluations=$(sed -n 's/.*evaluations=\([0-9]*\).*/\1/p' "$work/stdout")
    read -r directFit _ < <(count countedFit fit_reference "$model" "$file")
    echo "fit $model/1024x1024 $evaluations $moduleFit $directFit"
  done < "$work/models"
fi
