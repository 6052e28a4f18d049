# With the music in place but no display, the window set-up fails in the
# program's own failure form: "modularis: <message>" on standard error, status 1.
source "$(dirname "$0")/lib.sh"
use_music
run_demo 20 ./modularis
expect_status 1
have_sound_card || expect_out_line "1: Silent clock (no sound card)"
expect_err "modularis: .*display.*"
echo ok
