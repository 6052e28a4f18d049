#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, GL and end-to-end on a virtual display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build
exec ../scripts/virtual-display.sh ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)" "$@"
