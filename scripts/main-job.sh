#!/usr/bin/env bash
# The main job: builds the Linux module and modelhost if needed and
# evaluates the Osborne 1 curve at the published starting point.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${native_packages[@]}"

cmake --preset linux > /dev/null
cmake --build --preset linux -j "$(nproc)" --target modelhost > /dev/null
./build/linux/modelhost eval osborne1
