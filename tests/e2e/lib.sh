# Shared by the end-to-end scripts: a temporary copy of the assembled demo directory.
set -euo pipefail
: "${DEMO_DIR:?}" "${MAKE_OGG:?}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DEMO="$WORK/demo"
cp -r "$DEMO_DIR" "$DEMO"
rm -rf "$DEMO/zene.ogg"

fail() { echo "FAIL: $*" >&2; exit 1; }

# run <dir> <cmd...>: runs in <dir>, stdout+stderr to $WORK/out, status in $STATUS.
run() {
  local dir=$1; shift
  set +e
  (cd "$dir" && "$@") >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  set -e
}
expect_status() { [ "$STATUS" = "$1" ] || { cat "$WORK/out" "$WORK/err" >&2; fail "status $STATUS, expected $1"; }; }
expect_out_line() { grep -qxF -- "$1" "$WORK/out" || { cat "$WORK/out" >&2; fail "no line '$1' on stdout"; }; }
expect_no_out_line() { ! grep -qxF -- "$1" "$WORK/out" || fail "unexpected line '$1' on stdout"; }
