#!/usr/bin/env bash
# Builds the Linux library and the 32-bit Windows DLL and runs every test,
# the Windows ones under wine; then the whole native suite under
# AddressSanitizer and UndefinedBehaviorSanitizer and again under
# ThreadSanitizer, and the fuzzer for 60 seconds. Installs missing
# packages when run as root. JOBS: parallel build and test jobs (default:
# every core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${native_packages[@]}" "${package_packages[@]}" "${fuzz_packages[@]}" "${win32_packages[@]}"

jobs=${JOBS:-$(nproc)}
if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS='$jobs' is not a whole number of jobs above 0" >&2
  exit 2
fi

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

echo "== tsan: every native test under ThreadSanitizer"
without_aslr ctest --preset tsan -j "$jobs"

echo "== fuzz: 60 seconds of libFuzzer"
without_aslr bash scripts/run-fuzz.sh 60

# The Windows tests run under wine, which keeps its state in a prefix
# (WINEPREFIX, or ~/.wine). A new machine has none, and a persistent server
# cannot start without one, so a missing prefix is made first; an existing
# one is used as it is. One server then serves the whole run, so the tests
# neither pay for wine's start-up each nor race to create the prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
prefix=${WINEPREFIX:-${HOME:?}/.wine}
if [[ ! -f $prefix/system.reg ]]; then
  echo "== wine: creating the prefix $prefix"
  wineboot -i
  # wineboot returns before the server has written the prefix out.
  wineserver -w
fi
# The run stops the server at the end only if it started it: with a server
# for the prefix already running (a user's own wine session), -p refuses
# with status 2 and the tests use that server, which keeps running.
if wineserver -p 60 2> /dev/null; then
  trap 'wineserver -k 2>/dev/null || true' EXIT
else
  echo "== wine: using the wine server already running for $prefix"
fi
wine cmd /c exit

echo "== win32: tests under wine"
ctest --preset win32 -j "$jobs"

echo "== packages: the release zip, .tar.gz and .deb"
bash scripts/package.sh
