# Bad input ends the tool before anything is rendered: one line on stderr, nothing
# on stdout, status 2. A start-up failure of the program keeps its status 1.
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
done
[ ! -e "$WORK/file/frames" ] && [ -z "$(ls "$WORK/elsewhere")" ] || fail "a bad run left files behind"

# A broken demo directory is the program's own start-up failure: status 1, its message.
mv "$DEMO/Shaders/noiz256.fsh" "$WORK/noiz256.fsh"
run "$DEMO" timeout 60 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --beats 0:0:1
expect_status 1
grep -q "Shaders/noiz256.fsh" "$WORK/err" || fail "the missing shader is not named: $(cat "$WORK/err")"
echo ok
