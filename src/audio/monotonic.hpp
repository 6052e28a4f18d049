// The monotonic clock that the silent device and the position smoothing run on.
// Tests install a clock of their own.
#pragma once
#include <cstdint>

namespace audio {

using MonotonicClock = int64_t (*)();  // nanoseconds, never decreasing

int64_t monotonicNow();                  // the clock in use
int64_t systemMonotonicNs();             // CLOCK_MONOTONIC
void setMonotonicClock(MonotonicClock c);  // nullptr restores CLOCK_MONOTONIC

}  // namespace audio
