# A broken demo directory ends start-up with the usual failure and, one line
# before it on stderr, the file and what was wrong with it; status 1, within its
# time, nothing left running.
source "$(dirname "$0")/lib.sh"
use_music

mv "$DEMO/Shaders/noiz256.fsh" "$WORK/noiz256.fsh"
run_demo -d 60 ./modularis
expect_status 1
grep -q "^modularis: .*Shaders/noiz256.fsh" "$WORK/err" || fail "stderr does not name the missing file: $(cat "$WORK/err")"
expect_no_out_line "shaders linked ok"
mv "$WORK/noiz256.fsh" "$DEMO/Shaders/noiz256.fsh"
echo "ok: a missing shader"

mv "$DEMO/Data/hatter15.png" "$WORK/hatter15.png"
run_demo -d 60 ./modularis
expect_status 1
expect_err "modularis: \./Data/hatter15\.png: .*does not exist.*" \
           "modularis: Files/Basic:26:12-33: Non-exhaustive patterns in function fromRight"
expect_no_out_line "shaders linked ok"
echo "ok: a missing picture"

echo "this is not a picture" >"$DEMO/Data/hatter15.png"
run_demo -d 60 ./modularis
expect_status 1
expect_err "modularis: \./Data/hatter15\.png: cannot decode the picture: unknown image type" \
           "modularis: Files/Basic:26:12-33: Non-exhaustive patterns in function fromRight"
expect_no_out_line "shaders linked ok"
mv "$WORK/hatter15.png" "$DEMO/Data/hatter15.png"
echo "ok: a broken picture"

# The clips are read when the first frame needs them, after "loaded".
printf 'fromList [(Clip {clip_interval = (0,4000),\n  clip_fx = 0 clip_x = 1}, array (0,15) [])]\n' >"$DEMO/default.clips"
run_demo -d 60 ./modularis
expect_status 1
expect_out_line "loaded 'default.clips'"
expect_err "modularis: default\.clips:2:15: expected ',' but found 'clip_x'" "modularis: Prelude\.read: no parse"
echo ok
