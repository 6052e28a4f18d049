/*
 * Every monotonicNow() call reads one atomic function pointer, so a clock installed with
 * setMonotonicClock takes over from CLOCK_MONOTONIC for the whole process.
 */
#include "audio/monotonic.hpp"

#include <atomic>

#include "base/clock.hpp"

namespace audio {

namespace {
std::atomic<MonotonicClock> current{nullptr};
}

int64_t systemMonotonicNs() { return base::monotonicNs(); }

int64_t monotonicNow() {
  MonotonicClock c = current.load();
  return c ? c() : systemMonotonicNs();
}

void setMonotonicClock(MonotonicClock c) { current.store(c); }

}  // namespace audio
