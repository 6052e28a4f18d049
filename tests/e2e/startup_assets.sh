# Start-up with a broken demo directory: a missing shader source, or a picture of the
# texture list that does not decode, ends start-up with a message on stderr and status 1.
source "$(dirname "$0")/lib.sh"
"$MAKE_OGG" "$DEMO/zene.ogg" 3
start() {
  set +e
  (cd "$DEMO" && echo 1 | timeout 60 xvfb-run -a -s "-screen 0 800x600x24" ./modularis) >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  set -e
}

mv "$DEMO/Shaders/noiz256.fsh" "$WORK/noiz256.fsh"
start
expect_status 1
grep -q "Shaders/noiz256.fsh" "$WORK/err" || fail "stderr does not name the missing file: $(cat "$WORK/err")"
grep -q "^modularis: " "$WORK/err" || fail "no program prefix on stderr"
expect_no_out_line "shaders linked ok"
mv "$WORK/noiz256.fsh" "$DEMO/Shaders/noiz256.fsh"

echo "this is not a picture" >"$DEMO/Data/hatter15.png"
start
expect_status 1
grep -q "^modularis: .*fromRight" "$WORK/err" || fail "no decoding failure on stderr: $(cat "$WORK/err")"
expect_no_out_line "shaders linked ok"
echo ok
