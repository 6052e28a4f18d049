# The show as a whole, one frame per beat at 320x180: inside a scene no frame is nearly
# one colour, consecutive beats of a scene differ, and every cymbal crash brightens the
# picture (show_checks prints each finding).
source "$(dirname "$0")/../e2e/lib.sh"
: "${CAPTURE:?}" "${SHOW_CHECKS:?}"
(cd "$DEMO_DIR" && timeout 850 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --beats 0:455:1 --size 320x180 \
  --warmup 100 --out "$WORK/show") </dev/null >/dev/null
"$SHOW_CHECKS" "$WORK/show"
# The checks themselves see a standing picture: beat 301 made a copy of beat 300.
cp "$WORK/show/beat-300.png" "$WORK/show/beat-301.png"
set +e
"$SHOW_CHECKS" "$WORK/show" >"$WORK/findings"
status=$?
set -e
[ "$status" = 1 ] || fail "show_checks gave status $status for a standing picture"
grep -q "^beat 301 (kiallas2): the same picture as beat 300" "$WORK/findings" || fail "no finding for beat 301: $(cat "$WORK/findings")"
echo ok
