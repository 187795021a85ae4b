#!/bin/bash
# modelhost batch and scan started as a user starts them: batch's lines are
# fit --json's per file; the same bytes for any --jobs; shards run through
# GNU parallel, sorted by index, are the whole run; --resume after a cut
# file redoes only the missing sets; a bad file's line says why and the
# status is 2; --group's long table piped in gives the files' lines;
# SIGTERM leaves whole lines only, also with --group, whose --resume then
# ends as the whole run (POSIX); scan's starts are
# the same for any --jobs and those an independent mt19937_64 gives.
#   BatchRuns.sh PROGRAM CURVE DATA PYTHON [EMULATOR...]
set -u
program=$1 curve=$2 data=$3 python=$4
shift 4
emulator=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
modelhost() { "${emulator[@]}" "$program" "$@"; }

# Five noisy copies of the curve's published data, one with sigma, and a
# sixth file that is not data at all.
"$python" - "$data" "$work" <<'PY'
import math, sys
source, work = sys.argv[1], sys.argv[2]
rows = [line.strip() for line in open(source) if line.strip() and not line.startswith("#")][1:]
points = [tuple(float(v) for v in row.split(",")[:2]) for row in rows]
for k in range(5):
    with open(f"{work}/set {k}.csv", "w") as out:
        out.write("t,y,sigma\n" if k == 4 else "t,y\n")
        for i, (t, y) in enumerate(points):
            noisy = y * (1 + 0.002 * math.sin(7 * i + 3 * k))
            out.write(f"{t!r},{noisy!r}" + (",0.01\n" if k == 4 else "\n"))
PY
echo "not,a,data,file" > "$work/bad.csv"
list="$work/list.txt"
for k in 0 1 2 3 4; do echo "$work/set $k.csv"; done > "$list"

# batch's lines against fit --json per file.
modelhost batch "$curve" --list "$list" -q --jobs 1 > "$work/jobs1.jsonl" 2> "$work/jobs1.err"
status=$?
[[ $status -eq 0 ]] || fail "batch over good sets: status $status, $(cat "$work/jobs1.err")"
for k in 0 1 2 3 4; do modelhost fit "$curve" --data "$work/set $k.csv" --json > "$work/fit$k.json"; done
"$python" - "$work" <<'PY' || fail "batch's lines are not fit --json's reports"
import json, sys
work = sys.argv[1]
lines = [json.loads(line) for line in open(f"{work}/jobs1.jsonl")]
assert [line["index"] for line in lines] == list(range(5)), [line["index"] for line in lines]
for k, line in enumerate(lines):
    assert line.pop("name") == f"{work}/set {k}.csv"
    line.pop("index")
    fit = json.load(open(f"{work}/fit{k}.json"))
    assert line == fit, (k, line, fit)
PY

# Any number of threads: the same bytes.
modelhost batch "$curve" --list "$list" -q --jobs 4 > "$work/jobs4.jsonl" 2> /dev/null
cmp -s "$work/jobs1.jsonl" "$work/jobs4.jsonl" || fail "--jobs 4 wrote other bytes than --jobs 1"

# Shards through GNU parallel, as docs/batch.md shows: sorted by index, the
# whole run.
if command -v parallel > /dev/null; then
  parallel --will-cite "${emulator[*]} '$program' batch $curve --list '$list' -q --jobs 1 --shard {}/3" ::: 1 2 3 \
    > "$work/sharded.jsonl" 2> "$work/sharded.err"
  "$python" - "$work" <<'PY' || fail "the shards sorted by index are not the whole run"
import json, sys
work = sys.argv[1]
sharded = sorted(open(f"{work}/sharded.jsonl"), key=lambda line: json.loads(line)["index"])
assert "".join(sharded) == open(f"{work}/jobs1.jsonl").read()
PY
elif [[ -n ${CI:-} || -z ${emulator[*]} ]]; then
  fail "GNU parallel is not installed (Debian package parallel; scripts/packages.sh installs it)"
else
  echo "GNU parallel is not installed: the shards' run through it is not checked" >&2
fi

# --resume: two whole lines and half of the third left; only the last three
# sets are fitted again, and the file ends as the whole run.
head -n 2 "$work/jobs1.jsonl" > "$work/resumed.jsonl"
sed -n 3p "$work/jobs1.jsonl" | head -c 40 >> "$work/resumed.jsonl"
modelhost batch "$curve" --list "$list" -q --resume "$work/resumed.jsonl" --summary "$work/resumed.summary" \
  > "$work/resumed.out"
cmp -s "$work/resumed.jsonl" "$work/jobs1.jsonl" || fail "--resume did not complete the cut file to the whole run"
[[ ! -s $work/resumed.out ]] || fail "--resume wrote to standard output"
"$python" -c '
import json, sys
summary = json.load(open(sys.argv[1]))
assert (summary["skipped"], summary["written"]) == (2, 3), summary' "$work/resumed.summary" ||
  fail "--resume did not skip exactly the two whole lines"

# A bad file: its line carries the error, the others are fitted, status 2.
modelhost batch "$curve" "$work/set 0.csv" "$work/bad.csv" "$work/missing.csv" -q > "$work/bad.jsonl" 2> /dev/null
status=$?
[[ $status -eq 2 ]] || fail "batch with unreadable sets: status $status, not 2"
"$python" - "$work" <<'PY' || fail "the unreadable sets' lines do not say why"
import json, sys
work = sys.argv[1]
lines = [json.loads(line) for line in open(f"{work}/bad.jsonl")]
assert [line["index"] for line in lines] == [0, 1, 2]
assert lines[0]["verdict"] == "minimum" and "error" not in lines[0]
for line, words in zip(lines[1:], ["header", "cannot read"]):
    assert line["error_cause"] == "input" and words in line["error"] and line["name"] in line["error"], line
    assert "verdict" not in line
PY

# --group: the four sets without sigma as one long table (one header for
# all), the group column first, piped to standard input as sort's output
# would be: the lines of the files.
"$python" - "$work" <<'PY'
import sys
work = sys.argv[1]
with open(f"{work}/long table.csv", "w") as out:
    out.write("Set,t,y\n")
    for k in range(4):
        for row in [line.strip() for line in open(f"{work}/set {k}.csv")][1:]:
            out.write(f"set {k},{row}\n")
PY
modelhost batch "$curve" - --group set -q --jobs 3 < "$work/long table.csv" > "$work/grouped.jsonl" 2> "$work/grouped.err"
status=$?
[[ $status -eq 0 ]] || fail "batch --group over the long table: status $status, $(cat "$work/grouped.err")"
"$python" - "$work" <<'PY' || fail "batch --group's lines are not those of the files"
import json, sys
work = sys.argv[1]
grouped = [json.loads(line) for line in open(f"{work}/grouped.jsonl")]
files = [json.loads(line) for line in open(f"{work}/jobs1.jsonl")]
assert [line["name"] for line in grouped] == [f"set {k}" for k in range(4)], [line["name"] for line in grouped]
for k, (table, file) in enumerate(zip(grouped, files)):
    assert table.pop("data_source") == f"standard input group 'set {k}'"
    file.pop("data_source")
    table.pop("name"), file.pop("name")
    assert table == file, (k, table, file)
PY

# SIGTERM in the middle of a long run: it ends with status 143 after the
# lines it finished, every one whole.
if [[ -z ${emulator[*]} ]]; then
  for k in $(seq 20000); do echo "$work/set $((k % 5)).csv"; done > "$work/long.txt"
  # The program itself in the background, not the shell function (whose
  # subshell the signal would end instead).
  "$program" batch "$curve" --list "$work/long.txt" -q --jobs 2 --summary "$work/long.summary" \
    > "$work/long.jsonl" 2> /dev/null &
  runner=$!
  for _ in $(seq 200); do [[ -s $work/long.jsonl ]] && break; sleep 0.05; done
  kill -TERM $runner
  wait $runner
  status=$?
  [[ $status -eq 143 ]] || fail "batch ended by SIGTERM: status $status, not 143"
  "$python" - "$work/long.jsonl" "$work/long.summary" <<'PY' || fail "SIGTERM left a line that is not whole"
import json, sys
text = open(sys.argv[1]).read()
# Stopped by the run itself, not ended by the signal: its summary says so.
summary = json.load(open(sys.argv[2]))
assert summary["stopped"] and summary["written"] == text.count("\n"), summary
assert text.endswith("\n"), "a half last line"
lines = [json.loads(line) for line in text.splitlines()]
assert 0 < len(lines) < 20000, len(lines)
assert [line["index"] for line in lines] == list(range(len(lines)))
PY

  # The same with --group: the reading thread stopped too, then --resume
  # takes the rest and the file ends as an uncut run's.
  "$python" - "$work" <<'PY'
import sys
work = sys.argv[1]
rows = [line.split(",", 1)[1] for line in open(f"{work}/long table.csv")][1:]
with open(f"{work}/many groups.csv", "w") as out:
    out.write("Set,t,y\n")
    for g in range(20000):
        for row in rows[(g % 4) * len(rows) // 4:(g % 4 + 1) * len(rows) // 4]:
            out.write(f"g{g},{row}")
PY
  "$program" batch "$curve" "$work/many groups.csv" --group set -q --jobs 2 > "$work/groups cut.jsonl" 2> /dev/null &
  runner=$!
  for _ in $(seq 200); do [[ -s $work/groups\ cut.jsonl ]] && break; sleep 0.05; done
  kill -TERM $runner
  wait $runner
  status=$?
  [[ $status -eq 143 ]] || fail "batch --group ended by SIGTERM: status $status, not 143"
  cut=$(wc -l < "$work/groups cut.jsonl")
  (( cut > 0 && cut < 20000 )) || fail "batch --group stopped by SIGTERM wrote $cut lines"
  "$program" batch "$curve" "$work/many groups.csv" --group set -q --resume "$work/groups cut.jsonl" 2> /dev/null
  "$program" batch "$curve" "$work/many groups.csv" --group set -q > "$work/groups whole.jsonl" 2> /dev/null
  cmp -s "$work/groups cut.jsonl" "$work/groups whole.jsonl" ||
    fail "batch --group resumed after SIGTERM does not end as the whole run"
fi

# scan: the same starts for any --jobs, and the starts of the documented
# rule reproduced here from mt19937_64's published recurrence.
modelhost scan "$curve" --starts 12 --seed 7 --spread -0.5,1 -q --jobs 1 > "$work/scan1.jsonl" 2> /dev/null
modelhost scan "$curve" --starts 12 --seed 7 --spread -0.5,1 -q --jobs 3 > "$work/scan3.jsonl" 2> /dev/null
cmp -s "$work/scan1.jsonl" "$work/scan3.jsonl" || fail "scan's lines differ for --jobs 1 and 3"
modelhost models --json > "$work/models.json"
"$python" - "$work" "$curve" <<'PY' || fail "scan's starts are not x0 10^U of the documented generator"
import json, math, sys
work, curve = sys.argv[1], sys.argv[2]
MASK = (1 << 64) - 1

def mt19937_64(seed):
    n, m = 312, 156
    state = [seed & MASK]
    for i in range(1, n):
        state.append((6364136223846793005 * (state[-1] ^ (state[-1] >> 62)) + i) & MASK)
    index = n
    while True:
        if index == n:
            for i in range(n):
                x = (state[i] & 0xFFFFFFFF80000000) | (state[(i + 1) % n] & 0x7FFFFFFF)
                state[i] = state[(i + m) % n] ^ (x >> 1) ^ (0xB5026F5AA96619E9 if x & 1 else 0)
            index = 0
        y = state[index]
        index += 1
        y ^= (y >> 29) & 0x5555555555555555
        y ^= (y << 17) & 0x71D67FFFEDA60000
        y ^= (y << 37) & 0xFFF7EEE000000000
        y ^= y >> 43
        yield y & MASK

# The reproduction itself: the C++ standard's check value, the 10000th
# output of the default-seeded engine.
engine = mt19937_64(5489)
for _ in range(9999): next(engine)
assert next(engine) == 9981545732273789042

def splitmix64(value):
    value = (value + 0x9E3779B97F4A7C15) & MASK
    value = ((value ^ (value >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    value = ((value ^ (value >> 27)) * 0x94D049BB133111EB) & MASK
    return value ^ (value >> 31)

model = next(m for m in json.load(open(f"{work}/models.json")) if curve in (m["model"], m.get("alias")))
x0 = [p["start"] for p in model["parameters"]]
lines = [json.loads(line) for line in open(f"{work}/scan1.jsonl")]
assert [line["index"] for line in lines] == list(range(12))
for line in lines:
    engine = mt19937_64(splitmix64((7 + (line["index"] + 1) * 0x9E3779B97F4A7C15) & MASK))
    for x, got in zip(x0, line["start"].values()):
        u = (next(engine) >> 11) * 2.0**-53
        want = x * 10 ** (-0.5 + 1.5 * u) if x != 0 else (2 * u - 1) / 10
        assert math.isclose(got, want, rel_tol=1e-15), (line["index"], got, want)
PY

exit $((failures > 0))
