// The frame pacer's schedule, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pacing.hpp"

TEST(FramePacer, WaitsUntilTheNextFramesTime) {
  constexpr int64_t ms = 1000000;
  struct Step {
    int64_t endsAt;  // when a frame ends (ms)
    int64_t wait;    // what the pacer answers (ms)
  };
  // A 16 ms period; the first frame's end sets the schedule: frames start at 16, 32, 48 ...
  const Step steps[] = {
      {0, 0},      // the first frame: the next one at once
      {2, 14},     // a quick frame waits for 16
      {20, 12},    // and for 32
      {58, 0},     // 10 ms late (due at 48): at once, the schedule stays (64 next)
      {60, 4},     // waits for 64
      {100, 0},    // 20 ms late (due at 80), more than a period: at once, a new schedule from 100
      {101, 15},   // waits for 116
      {132, 0},    // on time for 132: at once
      {133, 15},   // waits for 148
  };
  platform::FramePacer pacer(16 * ms);
  for (const Step& s : steps) EXPECT_EQ(pacer.wait(s.endsAt * ms), s.wait * ms) << "frame ending at " << s.endsAt;
}

TEST(FramePacer, QuickFramesRunAtSixtyASecondAndAStallBringsNoBurst) {
  platform::FramePacer pacer;
  const int64_t period = platform::FramePacer::kSixtyHz;
  int64_t now = 123;
  std::vector<int64_t> starts;
  for (int i = 0; i < 120; ++i) {  // frames of 1 ms of work each
    starts.push_back(now);
    now += 1000000;
    now += pacer.wait(now);
  }
  for (size_t i = 2; i < starts.size(); ++i) ASSERT_EQ(starts[i] - starts[i - 1], period) << "frame " << i;
  // A frame that takes a whole second: the next starts at once, the one after a period later.
  now += 1000000000;
  EXPECT_EQ(pacer.wait(now), 0);
  now += 1000000;
  EXPECT_EQ(pacer.wait(now), period - 1000000);
}
