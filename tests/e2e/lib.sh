# Shared by the end-to-end scripts: a temporary copy of the assembled demo directory,
# a virtual display of its own for each run, and the checks every run ends with.
set -euo pipefail
: "${DEMO_DIR:?}" "${MAKE_OGG:?}"
: "${LAUNCHER:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/virtual-display.sh}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DEMO="$WORK/demo"
cp -r "$DEMO_DIR" "$DEMO"
# The real music (265 s) waits beside the folder: use_music puts it in place.
mv "$DEMO/zene.ogg" "$WORK/music.ogg"
use_music() { cp "$WORK/music.ogg" "$DEMO/zene.ogg"; }

fail() { echo "FAIL: $*" >&2; exit 1; }

# run <dir> <cmd...>: runs in <dir>, stdout to $WORK/out, stderr to $WORK/err,
# the status in $STATUS.
run() {
  local dir=$1; shift
  set +e
  (cd "$dir" && "$@") >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  set -e
}

# run_demo [-d] <seconds> <cmd...>: runs in $DEMO (or $RUN_DIR when set; on a virtual display of its own with
# -d) with "1" on standard input (the device menu's answer), stdout to $WORK/out,
# stderr to $WORK/err, the status in $STATUS; fails when it outlasts <seconds>,
# or leaves a process or a new file (in the folder it ran in) behind.
run_demo() {
  local display=""
  if [ "$1" = -d ]; then display=1; shift; fi
  local limit=$1; shift
  local files_before
  files_before=$(cd "${RUN_DIR:-$DEMO}" && find . | sort)
  local start=$(date +%s%N)
  set +e
  if [ -n "$display" ]; then
    (cd "${RUN_DIR:-$DEMO}" && echo 1 | timeout -k 5 "$limit" "$LAUNCHER" -s 640x480x24 "$@") >"$WORK/out" 2>"$WORK/err"
  else
    (cd "${RUN_DIR:-$DEMO}" && echo 1 | timeout -k 5 "$limit" env -u DISPLAY "$@") >"$WORK/out" 2>"$WORK/err"
  fi
  STATUS=$?
  set -e
  ELAPSED_MS=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$STATUS" != 124 ] || fail "still running after $limit s: $*"
  expect_nothing_left
  local left
  left=$(cd "${RUN_DIR:-$DEMO}" && find . | sort | comm -13 <(echo "$files_before") - | tr "\n" " ")
  [ -z "$left" ] || fail "files left behind: $left"
}

# No process may still run in the scratch folder (the program, a display server).
expect_nothing_left() {
  local left
  left=$( (find /proc/[0-9]*/cwd -maxdepth 0 -lname "$WORK*" 2>/dev/null || true) | cut -d/ -f3 | tr "\n" " ")
  [ -z "$left" ] || fail "processes left behind: $left"
}

expect_status() { [ "$STATUS" = "$1" ] || { cat "$WORK/out" "$WORK/err" >&2; fail "status $STATUS, expected $1"; }; }
expect_out_line() { grep -qxF -- "$1" "$WORK/out" || { cat "$WORK/out" >&2; fail "no line '$1' on stdout"; }; }
expect_no_out_line() { ! grep -qxF -- "$1" "$WORK/out" || fail "unexpected line '$1' on stdout"; }
# expect_err <line>...: standard error holds exactly these lines (each a grep pattern, whole line).
expect_err() {
  local n=$(wc -l <"$WORK/err")
  [ "$n" = $# ] || { cat "$WORK/err" >&2; fail "$n lines on stderr, expected $#"; }
  local i=1 line
  for line in "$@"; do
    sed -n "${i}p" "$WORK/err" | grep -qx -- "$line" || { cat "$WORK/err" >&2; fail "stderr line $i is not '$line'"; }
    i=$((i + 1))
  done
}

# True when ALSA sees a sound card (the program then offers the card's outputs,
# not the silent clock device).
have_sound_card() { compgen -G "/proc/asound/card[0-9]*" >/dev/null; }
