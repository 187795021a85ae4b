#!/bin/bash
# Runs the modelhost program as a user would with an output that fails: a
# full device, a closed standard output, a reader that has gone away (with
# SIGPIPE ignored, so the write itself fails). Each must end with status 1
# and one line on stderr, never 0 with the output cut short.
#
#   FailingOutput.sh PROGRAM [EMULATOR...]
set -u
program=$1
shift
run() { "$@" "$program" "${arguments[@]}"; }
failures=0
check() {  # name status stderr
  local name=$1 status=$2 err=$3
  err=${err//$'\r'/}
  if [[ $status != 1 || $err != "modelhost: cannot write the output"* || $(printf '%s' "$err" | wc -l) -gt 1 ]]; then
    echo "FAILED $name: status $status, stderr: $err"
    failures=$((failures + 1))
  else
    echo "ok $name: $err"
  fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for arguments in "eval osborne1" "grid paraboloid --nx 2000 --ny 2000" "minima" "--help"; do
  read -r -a arguments <<<"$arguments"
  run "$@" >/dev/full 2>"$scratch/err"
  check "${arguments[0]} to /dev/full" $? "$(cat "$scratch/err")"
  run "$@" >&- 2>"$scratch/err"
  check "${arguments[0]} to a closed stdout" $? "$(cat "$scratch/err")"
  # The reader is gone before the program starts writing.
  (trap '' PIPE; (sleep 0.3; run "$@" 2>"$scratch/err") | true; exit "${PIPESTATUS[0]}")
  check "${arguments[0]} to a closed pipe" $? "$(cat "$scratch/err")"
done
exit $((failures > 0))
