// Frame pacing for displays whose buffer swap does not wait for a retrace (no
// swap control, any virtual display): each frame sleeps until the next frame's
// time, 60 frames a second, instead of spinning.
#pragma once
#include <cstdint>

namespace platform {

// The schedule itself, on a clock the caller reads: frame starts lie one period
// apart; a frame that ends late starts the next one at once, and one that is a
// whole period late starts a new schedule (no burst of frames to catch up).
class FramePacer {
 public:
  static constexpr int64_t kSixtyHz = 1000000000 / 60;  // ns
  explicit FramePacer(int64_t periodNs = kSixtyHz) : period_(periodNs > 0 ? periodNs : 1) {}

  // Called at the end of every frame with the clock's time in ns; answers how long
  // to wait before the next frame starts (0: at once).
  int64_t wait(int64_t nowNs);

 private:
  int64_t period_;
  int64_t next_ = 0;  // the earliest start of the next frame
  bool started_ = false;
};

// Switches the pacing of paceFrame on or off (setVSync turns it on when it
// cannot ask for a swap interval).
void setFramePacing(bool on);
bool framePacing();
// The end of a frame: sleeps as the pacer says, when pacing is on.
void paceFrame();

}  // namespace platform
