#!/usr/bin/env bash
# Sets up, builds and runs the demo from its own folder; on a machine without a screen
# it runs on a virtual display of its own, which goes away with it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build/demo
if [ -n "${DISPLAY:-}" ]; then
  exec ./modularis
else
  echo "No DISPLAY: running on a virtual display (Xvfb)."
  exec ../../scripts/virtual-display.sh ./modularis
fi
