# The virtual-display launcher: the command gets a display of its own; when the
# command ends, or the launcher gets TERM, INT or HUP, or a timeout stops it, the
# command with its children and the display server are gone, with their files.
source "$(dirname "$0")/lib.sh"
# The command records its display and server, starts a child that would outlive
# it, and then waits (or ends at once with "quick"). Told to stop (TERM), it notes
# whether its display still answers: the launcher must stop the command first.
cat >"$WORK/cmd.sh" <<'CMD'
echo "$DISPLAY $VIRTUAL_DISPLAY_SERVER" >"$1/display"
xdpyinfo >/dev/null 2>&1 || exit 9
trap 'if xdpyinfo >/dev/null 2>&1; then echo alive; else echo gone; fi >"$1/at-stop"; exit 0' TERM
sleep 300 &
[ "${2:-}" = quick ] && exit 3
sleep 300 &
wait $!
CMD
# Starts the launcher with cmd.sh in the background (INT not ignored, as from a
# terminal; with "group": as the leader of a process group of its own) and waits
# until the command runs; $launcher is its id.
start_launcher() {  # [group]
  rm -f "$WORK/display" "$WORK/at-stop"
  local group=""
  [ "${1:-}" = group ] && group=setsid
  (cd "$WORK" && exec env --default-signal=INT $group "$LAUNCHER" bash "$WORK/cmd.sh" "$WORK") &
  launcher=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || fail "the command did not start"
}
expect_stopped_before_display() {  # <what>
  [ "$(cat "$WORK/at-stop" 2>/dev/null)" = alive ] || fail "$1: the display was gone before the command was stopped"
}
check_gone() {  # <what>
  expect_nothing_left
  read -r display server <"$WORK/display"
  ! kill -0 "$server" 2>/dev/null || fail "$1: display server $server still running"
  local n=${display#:}
  if [ -e "/tmp/.X$n-lock" ]; then  # another server may have taken the number since
    [ "$(tr -d ' \n' <"/tmp/.X$n-lock")" != "$server" ] || fail "$1: the lock file of $display is left"
  fi
  echo "ok: $1"
}
# Everything started here runs in $WORK: what is left is found by its folder.
set +e
(cd "$WORK" && "$LAUNCHER" bash "$WORK/cmd.sh" "$WORK" quick); status=$?
set -e
[ "$status" = 3 ] || fail "the command's status is not passed on: $status"
check_gone "the command ends"

for sig in TERM INT HUP; do
  start_launcher
  kill -"$sig" "$launcher"
  set +e
  wait "$launcher"; status=$?
  set -e
  [ "$status" -gt 128 ] || fail "$sig: status $status"
  expect_stopped_before_display "$sig"
  check_gone "$sig"
done

# A terminal's Ctrl-C: INT to the launcher's whole process group at once.
start_launcher group
kill -INT -- "-$launcher"
set +e
wait "$launcher"; status=$?
set -e
[ "$status" = 130 ] || fail "Ctrl-C: status $status"
expect_stopped_before_display "Ctrl-C"
check_gone "Ctrl-C to the whole group"

# timeout sends its TERM to the launcher, then to its whole process group.
rm -f "$WORK/display" "$WORK/at-stop"
set +e
(cd "$WORK" && timeout 5 "$LAUNCHER" bash "$WORK/cmd.sh" "$WORK"); status=$?
set -e
[ "$status" = 124 ] || fail "timeout: status $status"
expect_stopped_before_display "timeout"
check_gone "a timeout"

# The real program, Ctrl-C while it shows: it is stopped while its display is still
# there, so it says nothing about a broken X connection.
use_music
(cd "$DEMO" && exec env --default-signal=INT setsid "$LAUNCHER" -s 640x480x24 ./modularis <<<1) >"$WORK/out" 2>"$WORK/err" &
launcher=$!
for _ in $(seq 600); do grep -qxF "loaded 'default.clips'" "$WORK/out" && break; sleep 0.1; done
expect_out_line "loaded 'default.clips'"
sleep 1  # a few frames
kill -INT -- "-$launcher"
set +e
wait "$launcher"; STATUS=$?
set -e
expect_status 130
expect_err
expect_nothing_left
echo "ok: Ctrl-C while the program shows"
echo ok
