#!/bin/bash
# Runs the modelhost program as a user would with an output that fails: a
# full device, a closed standard output, a reader that has gone away (with
# SIGPIPE ignored, so the write itself fails). Each must end with status 1
# and one line on stderr giving the system's reason, never 0 with the output
# cut short; a plot asked for beside such an output is never drawn. And with
# a standard input that is closed or cannot be read: status 2 and the
# reason, never taken for an empty input. CURVE is a curve with published
# data (so fit needs no --data), SURFACE a surface.
#
#   FailingOutput.sh PROGRAM CURVE SURFACE [EMULATOR...]
set -u
program=$1 curve=$2 surface=$3
shift 3
run() { "$@" "$program" "${arguments[@]}"; }
failures=0
fail() {
  echo "FAILED $*"
  failures=$((failures + 1))
}
check() {  # name status stderr reason
  local name=$1 status=$2 err=$3 reason=$4
  err=${err//$'\r'/}
  if [[ $status != 1 || $err != "modelhost: cannot write the output: $reason" ]]; then
    fail "$name: status $status, stderr: $err"
  else
    echo "ok $name: $err"
  fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for arguments in "eval $curve" "grid $surface --nx 2000 --ny 2000" "minima" "--help"; do
  read -r -a arguments <<<"$arguments"
  run "$@" >/dev/full 2>"$scratch/err"
  check "${arguments[0]} to /dev/full" $? "$(cat "$scratch/err")" "no space left on device"
  run "$@" >&- 2>"$scratch/err"
  check "${arguments[0]} to a closed stdout" $? "$(cat "$scratch/err")" "bad file descriptor"
  # The reader is gone before the program starts writing.
  (trap '' PIPE; (sleep 0.3; run "$@" 2>"$scratch/err") | true; exit "${PIPESTATUS[0]}")
  check "${arguments[0]} to a closed pipe" $? "$(cat "$scratch/err")" "broken pipe"
done

# With SIGPIPE at its default (whatever this script was started with), a
# reader gone from the pipe ends the run by the signal, as the manual page
# says: nothing on stderr, and the shell's status 128 + 13. Windows has no
# SIGPIPE: under wine the write fails as above, status 1.
for arguments in "eval osborne1" "grid paraboloid --nx 2000 --ny 2000"; do
  read -r -a arguments <<<"$arguments"
  ( (sleep 0.3; env --default-signal=PIPE "$@" "$program" "${arguments[@]}" 2>"$scratch/err") | true
    exit "${PIPESTATUS[0]}")
  status=$? err=$(cat "$scratch/err")
  if [[ $# -gt 0 ]]; then
    check "${arguments[0]} to a closed pipe, SIGPIPE at its default" $status "$err" "broken pipe"
  elif [[ $status != 141 || -n $err ]]; then
    fail "${arguments[0]} to a closed pipe, SIGPIPE at its default: status $status, stderr: $err"
  else
    echo "ok ${arguments[0]} to a closed pipe, SIGPIPE at its default: ended by SIGPIPE"
  fi
done

# Standard input closed, or a directory: reading it fails, which is not
# the same as reading nothing. (Under wine both reach the program as a
# handle whose reads fail with "invalid function".)
for arguments in "eval $curve --t-file -" "fit $curve --data -"; do
  read -r -a arguments <<<"$arguments"
  for input in closed directory; do
    if [[ $input == closed ]]; then
      run "$@" <&- 2>"$scratch/err" >/dev/null
    else
      run "$@" </ 2>"$scratch/err" >/dev/null
    fi
    status=$? err=$(cat "$scratch/err")
    err=${err//$'\r'/}
    if [[ $status != 2 || $err != "modelhost: cannot read standard input: "* || $err == *$'\n'* ]]; then
      fail "${arguments[0]} from a $input stdin: status $status, stderr: $err"
    else
      echo "ok ${arguments[0]} from a $input stdin: $err"
    fi
  done
done

# Plots (where the build draws them): the output fails before the plot is
# begun, so an existing plot is left as it was and nothing else appears;
# a closed standard output is never taken over by the plot's own files.
if [[ $# -eq 0 ]]; then
  mkdir -p "$scratch/bin" "$scratch/plots"
  printf '#!/bin/sh\necho plot > "$3"\n' >"$scratch/bin/gnuplot"
  chmod +x "$scratch/bin/gnuplot"
  for arguments in "grid $surface --nx 3 --ny 3" "fit $curve"; do
    read -r -a arguments <<<"$arguments"
    arguments+=(--plot "$scratch/plots/p.png")
    for output in closed full; do
      echo old >"$scratch/plots/p.png"
      if [[ $output == closed ]]; then
        PATH="$scratch/bin:$PATH" run "$@" >&- 2>"$scratch/err"
        check "${arguments[0]} --plot to a closed stdout" $? "$(cat "$scratch/err")" "bad file descriptor"
      else
        PATH="$scratch/bin:$PATH" run "$@" >/dev/full 2>"$scratch/err"
        check "${arguments[0]} --plot to /dev/full" $? "$(cat "$scratch/err")" "no space left on device"
      fi
      [[ $(cat "$scratch/plots/p.png") == old ]] || fail "${arguments[0]} --plot to a $output stdout: the plot was replaced"
      left=$(ls -A "$scratch/plots")
      [[ $left == p.png ]] || fail "${arguments[0]} --plot to a $output stdout: left ${left//$'\n'/ }"
    done
  done
fi
exit $((failures > 0))
