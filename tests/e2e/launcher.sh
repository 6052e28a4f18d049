# The virtual-display launcher: the command gets a display of its own; when the
# command ends, or the launcher gets TERM, INT or HUP, or a timeout stops it, the
# command with its children and the display server are gone, with their files.
source "$(dirname "$0")/lib.sh"
# The command records its display and server, starts a child that would outlive
# it, and then waits (or ends at once with "quick").
cat >"$WORK/cmd.sh" <<'CMD'
echo "$DISPLAY $VIRTUAL_DISPLAY_SERVER" >"$1/display"
xdpyinfo >/dev/null 2>&1 || exit 9
sleep 300 &
[ "${2:-}" = quick ] && exit 3
sleep 300
CMD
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
  rm -f "$WORK/display"
  (cd "$WORK" && exec env --default-signal=INT "$LAUNCHER" bash "$WORK/cmd.sh" "$WORK") &
  launcher=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || fail "the command did not start"
  kill -"$sig" "$launcher"
  set +e
  wait "$launcher"; status=$?
  set -e
  [ "$status" -gt 128 ] || fail "$sig: status $status"
  check_gone "$sig"
done

rm -f "$WORK/display"
set +e
(cd "$WORK" && timeout 5 "$LAUNCHER" bash "$WORK/cmd.sh" "$WORK"); status=$?
set -e
[ "$status" = 124 ] || fail "timeout: status $status"
check_gone "a timeout"
echo ok
