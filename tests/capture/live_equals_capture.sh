# The capture draws what the program draws: the program, its frame clock driven
# through the same frame times (a test build), shows in its window the pixels that
# the capture of that moment writes (up to a rounding step in isolated pixels).
source "$(dirname "$0")/../e2e/lib.sh"
: "${CAPTURE:?}" "${LIVE:?}" "${SAME_PICTURE:?}"
# The test build takes the one sound device without asking only when there is no card.
if have_sound_card; then echo "skipped: sound card present"; exit 77; fi
use_music  # the program refuses music shorter than the show
cp "$LIVE" "$DEMO/"
for moment in 41142 57143; do
  run "$DEMO" env LIVE_MOMENT_MS=$moment LIVE_WARMUP_MS=250 LIVE_FPS=60 LIVE_OUT="$WORK/live.png" \
    timeout 120 "$LAUNCHER" -s 320x180x24 ./modularis_livecapture
  expect_status 0
  run "$DEMO" timeout 120 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --ms $moment --warmup 250 --fps 60 \
    --size 320x180 --out "$WORK/cap"
  expect_status 0
  printf -v name "ms-%07d.png" "$moment"
  "$SAME_PICTURE" "$WORK/live.png" "$WORK/cap/$name" || fail "the window and the capture differ at $moment ms"
done
echo ok
