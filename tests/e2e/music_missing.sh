# Without a playable "zene.ogg" start-up ends before any window: no display is
# given, so a window attempt would fail differently.
source "$(dirname "$0")/lib.sh"
check() {
  run "$DEMO" env -u DISPLAY ./modularis
  expect_status 1
  expect_out_line "error while initializing Bass"
  expect_no_out_line "wglSwapInterval not supported :("
  [ "$(tail -n 1 "$WORK/out")" = "error while initializing Bass" ] || fail "not the last line"
}
check                                         # missing
echo "not an ogg file" >"$DEMO/zene.ogg"; check  # unreadable as Ogg Vorbis
rm "$DEMO/zene.ogg"; mkdir "$DEMO/zene.ogg"; check  # a directory
rmdir "$DEMO/zene.ogg"; "$MAKE_OGG" "$DEMO/zene.ogg" 1 22050; check  # another rate
"$MAKE_OGG" "$DEMO/zene.ogg" 1 44100 1; check  # mono
# The device line comes first: one silent device, taken without asking.
grep -q "^1: " "$WORK/out" || fail "no device line"
echo ok
