#!/usr/bin/env bash
# The catalog for the benchmark scripts, one model a line in build order:
#   MODEL KIND POINTS DATA
# POINTS is a curve's count of published abscissae (- for a surface), DATA
# its built-in data file (- for none). Read from `modelhost models --json`,
# never from the table printed for people.
#   bash bench/model-list.sh [path/to/modelhost]
set -euo pipefail
"${1:-build/linux/modelhost}" models --json | /usr/bin/python3 -c '
import json, sys
for model in json.load(sys.stdin):
    points = len(model["abscissae"]) if "abscissae" in model else "-"
    print(model["model"], model["kind"], points, model.get("data", "-"))
'
