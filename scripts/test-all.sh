#!/usr/bin/env bash
# Builds the Linux library and the 32-bit Windows DLL and runs every test,
# the Windows ones under wine; then the whole native suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the concurrency test
# under ThreadSanitizer, and the fuzzer for 60 seconds. Installs missing
# packages when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${native_packages[@]}" "${fuzz_packages[@]}" "${win32_packages[@]}"

jobs=$(nproc)

# The sanitizer runtimes of this toolchain can trip over the address-space
# randomisation of newer kernels; their runs go without it where allowed.
without_aslr() {
  if setarch "$(uname -m)" -R true 2> /dev/null; then
    setarch "$(uname -m)" -R "$@"
  else
    "$@"
  fi
}

for preset in linux win32 asan tsan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
done

echo "== linux: tests"
ctest --preset linux -j "$jobs"

echo "== asan: every native test under AddressSanitizer + UndefinedBehaviorSanitizer"
without_aslr ctest --preset asan -j "$jobs"

echo "== tsan: the concurrency test under ThreadSanitizer"
without_aslr ctest --preset tsan

echo "== fuzz: 60 seconds of libFuzzer"
without_aslr bash scripts/run-fuzz.sh 60

# One wine server for the whole run, with the prefix made up front, so the
# tests do not each pay for wine's start-up or race to create the prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p 60
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit

echo "== win32: tests under wine"
ctest --preset win32 -j "$jobs"
