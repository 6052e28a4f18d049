// Shared set-up for the timeline tests: a recording music transport, a fixed
// noise table and fresh timeline cells for every test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "failure_of.hpp"
#include "base/clock.hpp"
#include "base/failure.hpp"
#include "timeline/transport.hpp"
#include "timeline/engine.hpp"

namespace timeline_test {

struct RecordingTransport final : timeline::MusicTransport {
  std::vector<std::string>* log = nullptr;
  void startPlaying() override { log->push_back("play"); }
  void stopPlaying() override { log->push_back("pause"); }
  void setPlayPosition(int32_t ms) override { log->push_back("seek " + std::to_string(ms)); }
};

// Entry i of the noise table is (i + 0.5) / 65536, so the noise sample of an
// index is 2 * entry - 1 and tests can tell which index was read.
inline const float* rampTable() {
  static const std::vector<float> t = [] {
    std::vector<float> v(65536);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (static_cast<float>(i) + 0.5f) / 65536.0f;
    return v;
  }();
  return t.data();
}
inline float noiseAt(uint32_t index) { return 2.0f * rampTable()[index & 0xFFFFu] - 1.0f; }

class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    transport.log = &calls;
    timeline::setMusicTransport(&transport);
    timeline::setNoiseSource(rampTable);
    timeline::resetForTesting();
    base::setMilisecs(0.0f);
  }
  void TearDown() override {
    timeline::setMusicTransport(nullptr);
    timeline::resetForTesting();
  }

  std::vector<std::string> calls;
  RecordingTransport transport;
};

// One entry of a clips file: the clip and sixteen settings (bounds (0,15)).
inline std::string entry(int32_t start, int32_t end, int32_t fx, int32_t x, const std::vector<float>& s16) {
  std::string e = "(Clip {clip_interval = (" + std::to_string(start) + "," + std::to_string(end) +
                  "), clip_fx = " + std::to_string(fx) + ", clip_x = " + std::to_string(x) + "},array (0,15) [";
  for (size_t i = 0; i < 16; ++i) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s(%zu,%.9g)", i ? "," : "", i, i < s16.size() ? s16[i] : 0.0);
    e += buf;
  }
  return e + "])";
}
inline std::string fileOf(const std::vector<std::string>& entries) {
  std::string f = "fromList [";
  for (size_t i = 0; i < entries.size(); ++i) f += (i ? ",\n" : "") + entries[i];
  return f + "]";
}
// Settings whose value is the constant c.
inline std::vector<float> constant(float c) { return {c}; }

}  // namespace timeline_test
