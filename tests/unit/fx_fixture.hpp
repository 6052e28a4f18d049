// Shared set-up for the effect toolkit's tests: fresh timeline and toolkit state, filled
// random tables and a way to hold control values at chosen numbers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "base/random.hpp"
#include "fx/toolkit.hpp"
#include "timeline_fixture.hpp"

namespace fx_test {

// One control slot held at a value.
struct Control {
  int32_t group, slot;
  float value;
};

// The clips' noise from the program's own random tables (filled on first use), as the
// host sets it: for tests without the fixture's noise source.
inline void useRandomTableNoise() {
  if (!base::getRandomBufferF()) base::initRandomBuffers();
  timeline::setNoiseSource(base::getRandomBufferF);
}

// Holds the slots at their values from now on (all others 0), the timeline and the clock
// at music time t. The clips' noise needs a noise source (the fixture's, or
// useRandomTableNoise).
inline void holdControls(const std::vector<Control>& controls, float t) {
  std::vector<std::string> es;
  for (const Control& c : controls)
    es.push_back(timeline_test::entry(0, 250000, c.group, c.slot, timeline_test::constant(c.value)));
  timeline::setClipsText(timeline_test::fileOf(es));
  timeline::restartAt(0, 260571);
  timeline::advance(static_cast<int32_t>(t));
  base::setMilisecs(t);
}

class FxTest : public timeline_test::TimelineTest {
 protected:
  void SetUp() override {
    TimelineTest::SetUp();
    if (!base::getRandomBufferF()) base::initRandomBuffers();
    fx::resetToolkitForTesting();
    timeline::advance(0);  // every control value 0
  }
  void TearDown() override {
    fx::resetToolkitForTesting();
    TimelineTest::TearDown();
    base::setMilisecs(0.0f);
  }
  // Holds the slots at their values from now on (all others 0) at music time t.
  void hold(const std::vector<Control>& controls, float t = 1000.0f) { holdControls(controls, t); }
  static const float* R() { return base::getRandomBufferF(); }
};

}  // namespace fx_test
