#include "audio/monotonic.hpp"

#include <atomic>
#include <ctime>

namespace audio {

namespace {
std::atomic<MonotonicClock> current{nullptr};
}

int64_t systemMonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t monotonicNow() {
  MonotonicClock c = current.load();
  return c ? c() : systemMonotonicNs();
}

void setMonotonicClock(MonotonicClock c) { current.store(c); }

}  // namespace audio
