# A normal start on a virtual display runs frames; ESC (sent with xdotool) quits with status 0.
source "$(dirname "$0")/lib.sh"
use_music
cat >"$WORK/inner.sh" <<'INNER'
set -u
./modularis <&0 &
pid=$!
win=""
for _ in $(seq 1 300); do
  win=$(xdotool search --name "teh glorious window title" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
[ -n "$win" ] || { echo "no window" >&2; exit 3; }
sleep 0.5
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers Escape
# The key waits until start-up has ended: up to a minute on a sanitizer build under load.
for _ in $(seq 1 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { echo "still running" >&2; exit 4; }
wait $pid
INNER
run_demo -d 90 bash "$WORK/inner.sh"
expect_status 0
expect_out_line "ESC pressed"
have_sound_card || expect_out_line "1: Silent clock (no sound card)"
expect_err
echo ok
