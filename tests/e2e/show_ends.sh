# Whole shows on the test build whose silent device clock runs 100 times faster
# (260 s of music in about 2.6 s): each ends on time with status 0, whatever
# happens on the way.
source "$(dirname "$0")/lib.sh"
: "${FASTCLOCK:?}"
# The fast clock drives the silent device, which is offered only without a sound card.
if have_sound_card; then echo "skipped: sound card present"; exit 77; fi
cp "$FASTCLOCK" "$DEMO/"
ends_on_time() {
  expect_status 0
  expect_no_out_line "ESC pressed"
  [ "$ELAPSED_MS" -ge 2600 ] || fail "quit after only ${ELAPSED_MS} ms"
}

# 64 KB of garbage inside the music: one warning, the missing part plays as silence
# in its own place, and the show still ends at 260 s of music time.
use_music
dd if=/dev/zero bs=65536 count=1 2>/dev/null | tr '\0' 'x' |
  dd of="$DEMO/zene.ogg" bs=65536 seek=30 conv=notrunc 2>/dev/null
run_demo -d 60 ./modularis_fastclock
ends_on_time
expect_err "modularis_fastclock: zene\.ogg: damaged Ogg data after [0-9.]* s; the missing samples play as silence"
echo "ok: holes in the music"

# Standard output closed after two lines: the show goes on to its end.
use_music
run_demo -d 60 bash -c './modularis_fastclock | head -n 2 >/dev/null; exit ${PIPESTATUS[0]}'
ends_on_time
expect_err
echo "ok: a closed standard output"

# No timeline file: a notice, and the show runs without clips.
rm "$DEMO/default.clips"
run_demo -d 60 ./modularis_fastclock
ends_on_time
expect_err "modularis_fastclock: no 'default\.clips' here: no clips, every control value stays at zero"
expect_no_out_line "loaded 'default.clips'"
echo ok
