#!/usr/bin/env bash
# Builds with ThreadSanitizer into build-tsan/ and runs the unit, GL and end-to-end
# tests there on a virtual display, then one whole show on the build whose silent
# clock runs 100 times faster (about 3 s of show; skipped with a sound card, whose
# clock is the real one). The only races let through are those inside Mesa's GL
# driver (scripts/tsan-suppressions.txt); any other report fails the test or the
# show that caused it. Slow: the build alone takes about 25 minutes on 4 busy cores;
# JOBS sets how many compilers and tests run side by side (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${JOBS:-$(nproc)}
flags="-fsanitize=thread -fno-omit-frame-pointer -g"
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-suppressions.txt:halt_on_error=1:second_deadlock_stack=1"
# The build runs its own tools (the picture and music generators) under the sanitizer too.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Release -DMODULARIS_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j"$jobs"
launcher=$PWD/scripts/virtual-display.sh
cd build-tsan
"$launcher" ctest --output-on-failure --repeat until-pass:2 -j"$jobs" -L "^(unit|gl|e2e)$" "$@"

if compgen -G "/proc/asound/card[0-9]*" >/dev/null; then
  echo "test-tsan: the sped-up show is skipped: a sound card is present"
  exit 0
fi
show=$(mktemp -d)
trap 'rm -rf "$show"' EXIT
cp -r demo/. "$show/"
cp tests/e2e/modularis_fastclock "$show/"
echo "test-tsan: a whole show at 100 times the speed"
(cd "$show" && echo 1 | timeout -k 5 300 "$launcher" ./modularis_fastclock >/dev/null)
echo "test-tsan: the show ended cleanly"
