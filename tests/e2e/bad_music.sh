# Every "zene.ogg" that cannot carry the show ends start-up before any window: the
# usual line on stdout, one line on stderr naming the file and the reason, status 1,
# within a few seconds, nothing left running. A track shorter than the show counts:
# the looping stream would start again before the quit.
source "$(dirname "$0")/lib.sh"
music="$DEMO/zene.ogg"
check() {  # <what> <reason pattern>
  run_demo 20 ./modularis
  expect_status 1
  [ "$(tail -n 1 "$WORK/out")" = "error while initializing Bass" ] || fail "$1: stdout: $(cat "$WORK/out")"
  expect_err "modularis: zene\.ogg: $2"
  expect_no_out_line "wglSwapInterval not supported :("
  echo "ok: $1"
}
check "missing" "cannot open: No such file or directory"
mkdir "$music"; check "a folder" "cannot open: Is a directory"; rmdir "$music"
: >"$music"; check "empty" "not an Ogg Vorbis stream"
head -c 65536 /dev/urandom >"$music"; check "random bytes" "not an Ogg Vorbis stream"
printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00data\x00\x00\x00\x00' >"$music"
check "a WAV file" "not an Ogg Vorbis stream"
"$MAKE_OGG" "$music" 1 22050 1; check "22050 Hz mono" "44100 Hz stereo needed, the stream is 22050 Hz with 1 channel"
"$MAKE_OGG" "$music" 3; check "a 3 s track" "the track lasts 3\.000 s, but the show needs at least 261\.000 s: .*"
head -c $(( $(stat -c %s "$WORK/music.ogg") / 2 )) "$WORK/music.ogg" >"$music"
check "the real track cut in half" "the track lasts 1[0-9][0-9]\.[0-9]* s, but the show needs at least 261\.000 s: .*"
# The device line comes first: one silent device, taken without asking.
have_sound_card || grep -q "^1: Silent clock (no sound card)$" "$WORK/out" || fail "no device line"
echo ok
