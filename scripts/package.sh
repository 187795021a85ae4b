#!/usr/bin/env bash
# Builds the Linux and the 32-bit Windows release and packs them:
# build/packages/testmodels-<version>-win32.zip and
# testmodels-<version>-linux-<arch>.tar.gz and .deb. Installs missing
# packages when run as root. JOBS: parallel build jobs (default: every
# core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${native_packages[@]}" "${package_packages[@]}" "${win32_packages[@]}"
jobs=${JOBS:-$(nproc)}
if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS='$jobs' is not a whole number of jobs above 0" >&2
  exit 2
fi

for preset in linux win32; do
  echo "== $preset: configure, build and package"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  cpack --preset "$preset"
done
ls -l build/packages/testmodels-*
