# Bad input ends the tool before anything is rendered: one line on stderr, nothing
# on stdout, status 2. A picture that cannot be written ends it with status 1 and one
# line naming the file and the cause, and leaves no partial file. A start-up failure
# of the program keeps its status 1.
source "$(dirname "$0")/../e2e/lib.sh"
: "${CAPTURE:?}"
touch "$WORK/file"
mkdir "$WORK/elsewhere"
# folder | arguments | words the message holds
cases=(
  "$DEMO|--beats 0:1:1 --frobnicate|unknown option '--frobnicate'"
  "$DEMO|--beats 10:5:1|runs backwards"
  "$DEMO|--beats 1:2:0|--beats wants"
  "$DEMO|--beats 1-2|--beats wants"
  "$DEMO|--beats 0:999:1|--beats wants"
  "$DEMO|--ms 5,,7|--ms wants"
  "$DEMO|--ms -5|--ms wants"
  "$DEMO|--beats 0:1:1 --size 640|--size wants"
  "$DEMO|--beats 0:1:1 --warmup|--warmup needs a value"
  "$DEMO|--beats 0:1:1 --fps 0|--fps wants"
  "$DEMO|--size 64x64|no moments"
  "$DEMO|--beats 0:1:1 --out $WORK/file/frames|output folder"
  "$DEMO|--beats 0:1:1 --sheet $WORK/file/sheet.png|cannot write the sheet"
  "$DEMO|--beats 0:1:1 --sheet /dev/full|cannot write the sheet '/dev/full': not a regular file"
  "$DEMO|--beats 0:1:1 --sheet $WORK|cannot write the sheet '$WORK': not a regular file"
  "$WORK/elsewhere|--beats 0:1:1|demo directory"
)
for c in "${cases[@]}"; do
  IFS='|' read -r dir args words <<<"$c"
  # shellcheck disable=SC2086
  run "$dir" timeout 60 "$LAUNCHER" -s 640x480x24 "$CAPTURE" $args
  expect_status 2
  [ ! -s "$WORK/out" ] || fail "[$args] printed on stdout: $(cat "$WORK/out")"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "[$args] wants one line on stderr, got: $(cat "$WORK/err")"
  grep -qF -- "$words" "$WORK/err" || fail "[$args] message lacks '$words': $(cat "$WORK/err")"
  expect_nothing_left
done
[ ! -e "$WORK/file/frames" ] && [ -z "$(ls "$WORK/elsewhere")" ] || fail "a bad run left files behind"
[ -c /dev/full ] || fail "/dev/full is no longer a device"

# Writes that fail: under a file size limit (KB; a write past it fails with "File too
# large"), or onto a folder. The limits come from the sizes of a whole run: half the
# first frame, and a little more than a frame (a sheet of two is about two frames).
run "$DEMO" timeout 60 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --beats 100:104:1 --size 320x180 --warmup 100 \
  --out "$WORK/whole"
expect_status 0
kb() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
first=$(kb "$WORK/whole/beat-100.png") second=$(kb "$WORK/whole/beat-101.png")
frame=$((first > second ? first : second))
mkdir -p "$WORK/taken/beat-100.png"
# folder under $WORK | limit | arguments | the file named | words
cases=(
  "frames|$((first / 2))|--out $WORK/frames|frames/beat-100.png|File too large"
  "sheet|$((frame + 2))|--out $WORK/sheet --sheet $WORK/sheet/sheet.png|sheet/sheet.png|File too large"
  "taken|0|--out $WORK/taken|taken/beat-100.png|not a regular file"
)
for c in "${cases[@]}"; do
  IFS='|' read -r folder limit args file words <<<"$c"
  mkdir -p "$WORK/$folder"
  # An ignored XFSZ stays ignored in the tool: the write fails instead of killing it.
  # shellcheck disable=SC2016,SC2086
  run "$DEMO" timeout 60 "$LAUNCHER" -s 640x480x24 bash -c '[ "$0" = 0 ] || ulimit -f "$0"; trap "" XFSZ; exec "$@"' \
    "$limit" "$CAPTURE" --beats 100:101:1 --size 320x180 --warmup 100 $args
  expect_status 1
  expect_nothing_left
  expect_err "modularis-capture: cannot write $WORK/$file: $words"
  ! ls "$WORK/$folder" | grep -q '\.part$' || fail "[$args] left a part file: $(ls "$WORK/$folder")"
done
# Whole frames stay; the one that failed is not there, not even in part.
[ -z "$(ls "$WORK/frames")" ] || fail "a frame that failed was left: $(ls -l "$WORK/frames")"
[ "$(ls "$WORK/sheet")" = "$(printf 'beat-100.png\nbeat-101.png')" ] || fail "the sheet run left $(ls "$WORK/sheet")"

# A broken demo directory is the program's own start-up failure: status 1, its message.
mv "$DEMO/Shaders/noiz256.fsh" "$WORK/noiz256.fsh"
run "$DEMO" timeout 60 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --beats 0:0:1
expect_status 1
grep -q "Shaders/noiz256.fsh" "$WORK/err" || fail "the missing shader is not named: $(cat "$WORK/err")"
mv "$WORK/noiz256.fsh" "$DEMO/Shaders/noiz256.fsh"

# A full disk: a tmpfs one page larger than the first frame takes it, the next fails.
# Mounting needs root (or the right to mount): without it, this last case is skipped.
mkdir "$WORK/disk"
mount -t tmpfs -o size=$(((first / 4 + 2) * 4))k tmpfs "$WORK/disk" 2>/dev/null ||
  { echo "skipped: cannot mount a tmpfs"; exit 77; }
trap 'umount "$WORK/disk"; rm -rf "$WORK"' EXIT
run "$DEMO" timeout 60 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --beats 100:104:1 --size 320x180 --warmup 100 \
  --out "$WORK/disk"
expect_status 1
expect_nothing_left
expect_err "modularis-capture: cannot write $WORK/disk/beat-10[1-4].png: No space left on device"
[ -e "$WORK/disk/beat-100.png" ] || fail "the first frame is missing on the disk: $(ls -l "$WORK/disk")"
for f in "$WORK"/disk/*; do
  cmp -s "$f" "$WORK/whole/$(basename "$f")" || fail "$(basename "$f") on the full disk is not whole"
done
echo ok
