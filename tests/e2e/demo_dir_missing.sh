# Started from another folder: the demo-directory check fails before anything else.
source "$(dirname "$0")/lib.sh"
use_music
RUN_DIR="$WORK/elsewhere"
mkdir -p "$RUN_DIR"
run_demo 20 "$DEMO/modularis"
expect_status 1
[ "$(cat "$WORK/out")" = "fatal error: demo directory not found" ] || fail "stdout: $(cat "$WORK/out")"
expect_err
# A directory named like the program does not count.
mkdir "$RUN_DIR/modularis"
run_demo 20 "$DEMO/modularis"
expect_status 1
expect_out_line "fatal error: demo directory not found"
echo ok
