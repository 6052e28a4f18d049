#!/usr/bin/env bash
# Builds the clips reader fuzzer with clang and runs it for a bounded time.
# Usage: run_fuzz.sh <source dir> <work dir> <seconds>   (FUZZ_CXX picks the compiler)
# Exit status 77 means "skipped": no usable clang/libFuzzer here.
set -euo pipefail
src="$1"; work="$2"; seconds="${3:-60}"
here="$src/tests/fuzz"

cxx=""
for c in ${FUZZ_CXX:-clang++-14 clang++}; do
  if command -v "$c" >/dev/null 2>&1; then cxx="$c"; break; fi
done
if [ -z "$cxx" ]; then echo "clang++ not found: skipping"; exit 77; fi

mkdir -p "$work"
flags=(-std=c++20 -O1 -g -ffp-contract=off -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     "$cxx" "${flags[@]}" -x c++ - -o "$work/probe" >/dev/null 2>&1; then
  echo "$cxx cannot build a libFuzzer target (libclang-rt-dev missing?): skipping"
  exit 77
fi

"$cxx" "${flags[@]}" -I"$src/src" \
  "$here/fuzz_clips.cpp" "$src/src/timeline/clips_file.cpp" "$src/src/timeline/clip.cpp" \
  "$src/src/base/failure.cpp" -o "$work/fuzz_clips"

# A fresh working corpus each run, grown from the seeds kept in git.
rm -rf "$work/corpus" && mkdir -p "$work/corpus" "$work/artifacts"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
exec "$work/fuzz_clips" "$work/corpus" "$here/corpus" \
  -dict="$here/clips.dict" -seed=20260101 -max_total_time="$seconds" \
  -max_len=4096 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1
