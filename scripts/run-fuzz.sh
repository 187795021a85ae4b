#!/usr/bin/env bash
# Runs the libFuzzer target for a bounded time from the committed seed
# corpus. Any finding (oracle failure, sanitizer report, crash, timeout)
# is written to build/fuzz/findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"

# New inputs go to the build tree; the committed seeds stay as they are.
mkdir -p build/fuzz/corpus build/fuzz/findings
./build/fuzz/fuzz_models -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/findings/ \
  build/fuzz/corpus tests/fuzz/corpus

# The data readers, for as long.
mkdir -p build/fuzz/data-corpus
./build/fuzz/fuzz_data_files -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/findings/ \
  build/fuzz/data-corpus tests/fuzz/data-corpus
