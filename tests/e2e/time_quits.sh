# The quit once the music time passes 260000 ms, on the test build whose silent
# device clock runs 100 times faster (about 2.6 s of real time).
source "$(dirname "$0")/lib.sh"
: "${FASTCLOCK:?}"
"$MAKE_OGG" "$DEMO/zene.ogg" 262
cp "$FASTCLOCK" "$DEMO/"
start=$(date +%s%N)
set +e
(cd "$DEMO" && timeout 100 xvfb-run -a -s "-screen 0 640x480x24" ./modularis_fastclock) >"$WORK/out" 2>"$WORK/err" </dev/null
STATUS=$?
set -e
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
expect_status 0
expect_no_out_line "ESC pressed"
[ ! -s "$WORK/err" ] || fail "stderr: $(cat "$WORK/err")"
# 260 s of music time at 100x is at least 2.6 s of real time.
[ "$elapsed_ms" -ge 2600 ] || fail "quit after only ${elapsed_ms} ms"
echo ok
