#!/usr/bin/env bash
# Builds the Linux and the 32-bit Windows release and packs them:
# build/packages/testmodels-<version>-win32.zip and
# testmodels-<version>-linux-<arch>.tar.gz and .deb. Installs missing
# packages when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${native_packages[@]}" "${package_packages[@]}" "${win32_packages[@]}"

for preset in linux win32; do
  echo "== $preset: configure, build and package"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
  cpack --preset "$preset"
done
ls -l build/packages/testmodels-*
