# Started from another folder: the demo-directory check fails before anything else.
source "$(dirname "$0")/lib.sh"
"$MAKE_OGG" "$DEMO/zene.ogg" 1
mkdir -p "$WORK/elsewhere"
run "$WORK/elsewhere" env -u DISPLAY "$DEMO/modularis"
expect_status 1
[ "$(cat "$WORK/out")" = "fatal error: demo directory not found" ] || fail "stdout: $(cat "$WORK/out")"
[ ! -s "$WORK/err" ] || fail "stderr: $(cat "$WORK/err")"
# A directory named like the program does not count.
mkdir "$WORK/elsewhere/modularis"
run "$WORK/elsewhere" env -u DISPLAY "$DEMO/modularis"
expect_status 1
expect_out_line "fatal error: demo directory not found"
echo ok
