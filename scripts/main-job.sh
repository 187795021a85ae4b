#!/usr/bin/env bash
# The main job: builds the Linux module and modelhost if needed, fits
# every curve from its published starts to the published data through
# the module, and compares the minima with the published ones.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${native_packages[@]}"

cmake --preset linux > /dev/null
cmake --build --preset linux -j "$(nproc)" --target modelhost > /dev/null
./build/linux/modelhost minima
