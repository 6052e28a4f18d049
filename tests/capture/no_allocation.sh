# A warm frame allocates nothing: the profile over every other beat of the show (each
# moment after 100 ms of frames, then three frames at the moment) must count no heap
# allocation of the render thread in the median of the three at every moment. The first
# frame of a moment may still meet a cold cache (a scene's first frame, the GL driver
# compiling a new state); an allocation made every frame shows in all three.
source "$(dirname "$0")/../e2e/lib.sh"
: "${CAPTURE:?}"
(cd "$DEMO_DIR" && timeout 850 "$LAUNCHER" -s 640x480x24 "$CAPTURE" --beats 1:455:2 --size 64x36 --warmup 100 \
  --profile --repeat 3) </dev/null >"$WORK/profile.txt" || fail "the profile run failed"
moments=$(grep -c '^beat .* allocs ' "$WORK/profile.txt" || true)
[ "$moments" = 228 ] || fail "expected 228 profiled beats, got $moments"
if grep '^beat .* allocs ' "$WORK/profile.txt" | grep -v ' allocs 0 (' >"$WORK/allocating.txt"; then
  fail "warm frames allocate on the heap at: $(cut -c1-40 "$WORK/allocating.txt" | head -5 | tr '\n' ';')"
fi
echo ok
