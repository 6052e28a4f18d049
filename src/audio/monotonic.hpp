// The monotonic clock that the silent device and the position smoothing run on.
// Tests install a clock of their own.
#pragma once
#include <cstdint>

namespace audio {

using MonotonicClock = int64_t (*)();  // nanoseconds, never decreasing

int64_t monotonicNow();                  // the clock in use
int64_t systemMonotonicNs();             // CLOCK_MONOTONIC
void setMonotonicClock(MonotonicClock c);  // nullptr restores CLOCK_MONOTONIC

// Frames elapsed in `ns` nanoseconds at 44100 Hz, exactly (floor for ns >= 0).
inline int64_t framesIn(int64_t ns) {
  const int64_t sec = ns / 1000000000, rest = ns % 1000000000;
  return sec * 44100 + rest * 44100 / 1000000000;
}

}  // namespace audio
