// The clock cell: the music time of the current frame in milliseconds; and the system's
// monotonic clock.
#pragma once
#include <cstdint>

namespace base {

float getMilisecs();       // the frame's music time; 0.0 before the first write
float getMilisecsF();      // the same under a second name
void setMilisecs(float t);  // replaced by the frame wrapper and by timeline restarts

int64_t monotonicNs();  // CLOCK_MONOTONIC in nanoseconds

}  // namespace base
