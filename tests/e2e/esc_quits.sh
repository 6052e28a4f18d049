# A normal start on a virtual display runs frames; ESC (sent with xdotool) quits with status 0.
source "$(dirname "$0")/lib.sh"
"$MAKE_OGG" "$DEMO/zene.ogg" 3
cat >"$WORK/inner.sh" <<'INNER'
set -u
cd "$1"
./modularis >"$2/out" 2>"$2/err" </dev/null &
pid=$!
win=""
for _ in $(seq 1 200); do
  win=$(xdotool search --name "teh glorious window title" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window" >&2; kill $pid 2>/dev/null; exit 3; }
sleep 0.5
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers Escape
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { echo "still running" >&2; kill $pid; exit 4; }
wait $pid
INNER
set +e
xvfb-run -a -s "-screen 0 800x600x24" bash "$WORK/inner.sh" "$DEMO" "$WORK"
STATUS=$?
set -e
expect_status 0
expect_out_line "ESC pressed"
expect_out_line "1: Silent clock (no sound card)"
[ ! -s "$WORK/err" ] || fail "stderr: $(cat "$WORK/err")"
echo ok
