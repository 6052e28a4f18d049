# Same inputs, same bytes: two captures of the same moments (beats across the show
# and two times given out of order) write identical PNG files.
source "$(dirname "$0")/../e2e/lib.sh"
: "${CAPTURE:?}"
capture() {
  (cd "$DEMO_DIR" && timeout 300 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --beats 60:455:45 --ms 200000,1000 \
    --size 320x180 --warmup 300 --out "$1" --sheet "$1/sheet.png") </dev/null >/dev/null
}
capture "$WORK/a"
capture "$WORK/b"
n=$(ls "$WORK/a" | wc -l)
[ "$n" = 12 ] || fail "expected 11 frames and a sheet, got $n files"
for f in "$WORK"/a/*.png; do
  cmp -s "$f" "$WORK/b/$(basename "$f")" || fail "$(basename "$f") differs between two captures"
done
echo ok
