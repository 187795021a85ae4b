#!/usr/bin/env bash
# Instruction counts from callgrind, free of timing noise: per model, the
# instructions of one call through the module (lookups in the substitute
# host and exp included) and of the reference loop, at 1 point and at
# 1024 points (32 x 32 for the surfaces). Prints a table:
#   model  lookups  module_Ir_1  reference_Ir_1  module_Ir_per_point  reference_Ir_per_point
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/linux/testmodels_count}
modelhost=$(dirname "$program")/modelhost
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions inside countedCall() for one run of the program.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --collect-atstart=no \
    --toggle-collect=countedCall "$program" "$@" < /dev/null > "$work/stdout" 2> /dev/null
  awk '/^totals:/ { print $2 }' "$work/out"
}

printf '%-10s %7s %12s %14s %20s %22s\n' model lookups module_Ir_1 reference_Ir_1 \
  module_Ir_per_point reference_Ir_per_point
# Every model in the catalog, with its kind.
"$modelhost" models | awk 'NR > 1 { print $1, $3 }' > "$work/models"
while read -r model kind; do
  large=1024
  if [[ $kind == surface ]]; then large=32; fi
  module1=$(count module "$model" 1)
  lookups=$(sed -n 's/.*lookups=\([0-9]*\).*/\1/p' "$work/stdout")
  reference1=$(count reference "$model" 1)
  moduleN=$(count module "$model" "$large")
  referenceN=$(count reference "$model" "$large")
  awk -v m="$model" -v l="$lookups" -v a="$module1" -v b="$reference1" -v c="$moduleN" -v d="$referenceN" \
    'BEGIN { printf "%-10s %7d %12d %14d %20.1f %22.1f\n", m, l, a, b, c / 1024, d / 1024 }'
done < "$work/models"
