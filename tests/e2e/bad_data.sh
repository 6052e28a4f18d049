# A broken demo directory ends start-up with the usual failure and, one line
# before it on stderr, the file and what was wrong with it; status 1, within its
# time, nothing left running and no file left behind.
source "$(dirname "$0")/lib.sh"
use_music

mv "$DEMO/Shaders/noiz256.fsh" "$WORK/noiz256.fsh"
run_demo -d 60 ./modularis
expect_status 1
grep -q "^modularis: .*Shaders/noiz256.fsh" "$WORK/err" || fail "stderr does not name the missing file: $(cat "$WORK/err")"
expect_no_out_line "shaders linked ok"
mv "$WORK/noiz256.fsh" "$DEMO/Shaders/noiz256.fsh"
echo "ok: a missing shader"

# A shader that does not compile: the driver's log on stdout, its first line on stderr
# with the file; the program that needs it stops the start-up.
cp "$DEMO/Shaders/refraction.fsh" "$WORK/refraction.fsh"
echo "this is not GLSL" >>"$DEMO/Shaders/refraction.fsh"
run_demo -d 60 ./modularis
expect_status 1
expect_out_line 'compile error @ fragment shader "refraction":'
expect_err "modularis: Shaders/refraction\.fsh: .*error.*" \
           "modularis: Control/Ext:27:1-26: Non-exhaustive patterns in function fromMaybe"
expect_no_out_line "shaders linked ok"
cp "$WORK/refraction.fsh" "$DEMO/Shaders/refraction.fsh"
echo "ok: a shader that does not compile"

# A vertex shader without main compiles, but its program does not link: the log on
# stdout, its first line on stderr with the program's files; the first frame that
# needs the program ends the show.
cp "$DEMO/Shaders/refraction.vsh" "$WORK/refraction.vsh"
echo "void unused() {}" >"$DEMO/Shaders/refraction.vsh"
run_demo -d 60 ./modularis
expect_status 1
expect_out_line 'link error @ shader program "refraction":'
expect_out_line 'shader program "refraction" not found!'
expect_err "modularis: Shaders/refraction\.vsh, Shaders/refraction\.fsh: .*main.*" \
           "modularis: Control/Ext:27:1-26: Non-exhaustive patterns in function fromMaybe"
expect_no_out_line "shaders linked ok"
cp "$WORK/refraction.vsh" "$DEMO/Shaders/refraction.vsh"
echo "ok: a shader program that does not link"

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
echo "ok: a broken picture"

# A picture larger than any texture of the GL (only its header is read: 100000x1).
printf '\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x01\x86\xa0\x00\x00\x00\x01\x08\x02\x00\x00\x00\x00\x00\x00\x00' \
  >"$DEMO/Data/hatter15.png"
run_demo -d 60 ./modularis
expect_status 1
expect_err "modularis: \./Data/hatter15\.png: the picture is 100000x1, the GL's largest texture is [0-9]*x[0-9]*" \
           "modularis: Files/Basic:26:12-33: Non-exhaustive patterns in function fromRight"
expect_no_out_line "shaders linked ok"
mv "$WORK/hatter15.png" "$DEMO/Data/hatter15.png"
echo "ok: a picture too large for a texture"

# The clips are read when the first frame needs them, after "loaded".
printf 'fromList [(Clip {clip_interval = (0,4000),\n  clip_fx = 0 clip_x = 1}, array (0,15) [])]\n' >"$DEMO/default.clips"
run_demo -d 60 ./modularis
expect_status 1
expect_out_line "loaded 'default.clips'"
expect_err "modularis: default\.clips:2:15: expected ',' but found 'clip_x'" "modularis: Prelude\.read: no parse"
echo ok
