# Every beat of the show renders: beats 0 to 455 at 160x90, one frame of history
# each, with every vertex array checked for non-finite positions and normals. Any
# GL error, non-finite vertex or failure of the program ends the run with status 1.
set -euo pipefail
: "${DEMO_DIR:?}" "${CAPTURE:?}" "${LAUNCHER:?}"
cd "$DEMO_DIR"
timeout 850 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --beats 0:455:1 --size 160x90 --warmup 17 --check-finite \
  </dev/null >/dev/null
echo ok
