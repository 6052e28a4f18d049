# With the music in place but no display, the window set-up fails in the
# program's own failure form: "modularis: <message>" on standard error, status 1.
source "$(dirname "$0")/lib.sh"
"$MAKE_OGG" "$DEMO/zene.ogg" 1
run "$DEMO" bash -c "echo 1 | env -u DISPLAY ./modularis"
expect_status 1
have_sound_card || expect_out_line "1: Silent clock (no sound card)"
grep -q "^modularis: .*display" "$WORK/err" || fail "stderr: $(cat "$WORK/err")"
[ "$(wc -l <"$WORK/err")" = 1 ] || fail "stderr: $(cat "$WORK/err")"
echo ok
