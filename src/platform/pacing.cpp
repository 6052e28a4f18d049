/*
 * Keeps frames on a fixed schedule while pacing is on: paceFrame asks one static FramePacer how
 * long to wait at the monotonic time, then sleeps that long.
 */
#include "platform/pacing.hpp"

#include <atomic>
#include <cerrno>
#include <ctime>

#include "base/clock.hpp"

namespace platform {

int64_t FramePacer::wait(int64_t now) {
  // The first call, or a call at least a period late, restarts the schedule at now. With a period
  // of 100, next_ 200 and now 150 give a wait of 50 and next_ 300. Then now 320 gives 0 and next_
  // 400.
  if (!started_ || now - next_ >= period_) next_ = now;
  started_ = true;
  const int64_t w = next_ > now ? next_ - now : 0;
  next_ += period_;
  return w;
}

namespace {
std::atomic<bool> pacing{false};
}  // namespace

void setFramePacing(bool on) { pacing.store(on); }
bool framePacing() { return pacing.load(); }

void paceFrame() {
  if (!pacing.load()) return;
  static FramePacer pacer;  // only the render thread paces
  const int64_t w = pacer.wait(base::monotonicNs());
  if (w <= 0) return;
  timespec d{static_cast<time_t>(w / 1000000000), static_cast<long>(w % 1000000000)};
  // An interrupted sleep resumes with the remaining time, which clock_nanosleep writes back into
  // d.
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &d, &d) == EINTR) {
  }
}

}  // namespace platform
