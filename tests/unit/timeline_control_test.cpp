// Clip settings, waveforms, beat factor and the control value.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "failure_of.hpp"
#include "base/failure.hpp"
#include "timeline/clip.hpp"

using namespace timeline;

namespace {

// Settings (0,15), all zero except the given slots.
ClipSettings settingsWith(std::initializer_list<std::pair<int, float>> slots) {
  // Every slot starts at zero; the given keys must lie in 0..15.
  float v[16] = {};
  for (auto [k, x] : slots) v[k] = x;
  return ClipSettings::sixteen(v);
}


// NaN makes every ordered comparison false, which the waveform and pulse cases rely on.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// Negative slot 7 values fall in bands whose edges sit just beyond -0.25, -0.5, -0.75 and -1:
// -0.250626534 is still NoMod while -0.250626564 is Sine; from 0 up, and NaN, give Pulse.
TEST(TimelineControl, WaveformBands) {
  struct Case {
    float slot7;
    Waveform::Kind kind;
  } cases[] = {
      {0.0f, Waveform::NoMod},          {-0.0f, Waveform::NoMod},         {-0.25f, Waveform::NoMod},
      {-0.250626534f, Waveform::NoMod}, {-0.250626564f, Waveform::Sine},  {-0.26f, Waveform::Sine},
      {-0.5f, Waveform::Sine},          {-0.501253128f, Waveform::SawDown}, {-0.51f, Waveform::SawDown},
      {-0.75f, Waveform::SawDown},      {-0.751879692f, Waveform::SawUp}, {-0.76f, Waveform::SawUp},
      {-1.0f, Waveform::SawUp},         {-1.00250626f, Waveform::NoMod},  {-1.01f, Waveform::NoMod},
      {-2.0f, Waveform::NoMod},         {-std::numeric_limits<float>::infinity(), Waveform::NoMod},
      {0.25f, Waveform::Pulse},         {kNaN, Waveform::Pulse},
  };
  for (const auto& c : cases) {
    const Waveform w = decodeWaveform(c.slot7);
    EXPECT_EQ(w.kind, c.kind) << "slot 7 = " << c.slot7;
  }
  EXPECT_EQ(decodeWaveform(0.25f).duty, 0.25f);
  EXPECT_EQ(fxc_mod_wf(settingsWith({{7, -0.5f}})).kind, Waveform::Sine);
}

TEST(TimelineControl, BeatFactorTable) {
  struct Case {
    float slot15, factor;
  } cases[] = {
      {0.0f, 1.0f},         {0.3f, 2.0f},         {0.5f, 4.0f},  {1.0f, 8.0f},
      {-0.5f, 0.25f},       {-1.0f, 0.125f},
      // 3.25 * slot is exactly 0.5, 1.5 and 2.5: ties go to the even neighbour.
      {0.15384616f, 1.0f},  {0.46153846f, 4.0f},  {0.76923078f, 4.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(beatFactor(c.slot15), c.factor) << "slot 15 = " << c.slot15;
  // k / 3.25 must come back to exactly 2^k for every k in -12..12.
  for (int k = -12; k <= 12; ++k)
    EXPECT_EQ(beatFactor(static_cast<float>(k) / 3.25f), std::ldexp(1.0f, k)) << "k = " << k;
  EXPECT_EQ(fxc_beat(settingsWith({{15, 0.5f}})), 4.0f);
}

TEST(TimelineControl, FracAndTo01) {
  // ffrac is x minus its floor: -0.25 gives 0.75; -2^-25 gives 1 - 2^-25, which rounds up to 1.0
  // in float, while 1 - 2^-24 is representable and stays below 1.
  EXPECT_EQ(ffrac(2.75f), 0.75f);
  EXPECT_EQ(ffrac(-0.25f), 0.75f);
  EXPECT_EQ(ffrac(3.0f), 0.0f);
  EXPECT_EQ(ffrac(-0.000000001f), 1.0f);
  EXPECT_EQ(ffrac(-std::ldexp(1.0f, -25)), 1.0f);
  EXPECT_LT(ffrac(-std::ldexp(1.0f, -24)), 1.0f);
  EXPECT_EQ(ffrac(-3.0f), 0.0f);
  EXPECT_EQ(ffrac(8388609.5f), 0.0f);  // magnitude >= 2^23: whole
  EXPECT_EQ(ffrac(-8388609.0f), 0.0f);

  // to01 fits (x + 1) / 2 clamped to 0..1: 0.5 gives 0.75, 3 gives 1, and NaN gives 0.
  struct Case {
    float x, y;
  } cases[] = {{-1, 0}, {0, 0.5f}, {1, 1}, {3, 1}, {-3, 0}, {0.5f, 0.75f}, {kNaN, 0}};
  for (const auto& c : cases) EXPECT_EQ(to01(c.x), c.y) << "x = " << c.x;
}

TEST(TimelineControl, ValuesOfTheReferenceSettings) {
  // Sine: phase 0.25 at B = 0.25 (frequency e^0 = 1), W = 1.
  EXPECT_EQ(control(0.3f, settingsWith({{0, 0.5f}, {1, 0.1f}, {7, -0.5f}}), 0.25f), 1.525f);
  EXPECT_EQ(control(-0.9f, settingsWith({{0, 0.5f}, {1, 0.1f}, {7, -0.5f}}), 0.25f), 1.525f);

  // Beat envelope: P = ffrac(1.75 B) + 0.001.
  const ClipSettings env = settingsWith({{12, 1.0f}});
  // At B = 0, ln(0.001) and its exp each rounded to 32 bits land one step below 0.001.
  EXPECT_EQ(control(0.0f, env, 0.0f), 0.000999999931f);
  // 1.75 * 0.2 + 0.001 = 0.351, and 1.75 * 0.5 + 0.001 = 0.876.
  EXPECT_EQ(control(0.0f, env, 0.2f), 0.351f);
  EXPECT_EQ(control(0.0f, env, 0.5f), 0.876f);
  EXPECT_FLOAT_EQ(control(0.0f, env, 0.2f + 1.0f / 1.75f), 0.351f);  // repeats 1.75 times a second

  // Noisy envelope: P = 0.351^2, times A.
  EXPECT_EQ(control(0.5f, settingsWith({{13, 1.0f}, {14, 1.0f}}), 0.2f), 0.0616005f);

  // Quadratic drift: 1 + 2 * 2 * 2 * 0.5.
  EXPECT_EQ(control(0.7f, settingsWith({{0, 1.0f}, {2, 2.0f}}), 2.0f), 5.0f);

  // Modulator amplitude e^s4 and a saw.
  EXPECT_FLOAT_EQ(control(0.0f, settingsWith({{4, std::log(2.0f)}, {7, -0.6f}}), 0.25f), 2.0f * (1.0f - 0.5f));
  EXPECT_FLOAT_EQ(control(0.0f, settingsWith({{7, -0.8f}}), 0.25f), -0.5f);
}

// The pulse is +1 while ffrac(B) is below the duty, else -1: B = 1.3 has fraction 0.3, not below
// 0.25, so -1.
TEST(TimelineControl, PulseDuty) {
  const ClipSettings pulse = settingsWith({{7, 0.25f}});
  struct Case {
    float b, v;
  } cases[] = {{0.0f, 1}, {0.1f, 1}, {0.2499f, 1}, {0.25f, -1}, {0.5f, -1}, {0.999f, -1}, {1.0f, 1}, {1.3f, -1}};
  for (const auto& c : cases) EXPECT_EQ(control(0.0f, pulse, c.b), c.v) << "B = " << c.b;
  // A duty that is not a number never lets the pulse up.
  EXPECT_EQ(control(0.0f, settingsWith({{7, kNaN}}), 0.0f), -1.0f);
}

TEST(TimelineControl, SumIsRoundedOnce) {
  // 2^24 + 0.75 + 0.5625: rounding after each addition would stay at 2^24.
  EXPECT_EQ(control(0.0f, settingsWith({{0, 16777216.0f}, {1, 1.0f}, {2, 2.0f}}), 0.75f), 16777218.0f);
}

TEST(TimelineControl, ZeroSettingsGiveZero) {
  // All-zero settings must give exactly 0 for every first argument and every B, negatives
  // included.
  for (float a : {-1.0f, 0.0f, 0.9f})
    for (float b : {-3.0f, 0.0f, 0.37f, 100.0f}) EXPECT_EQ(control(a, zerofxc(), b), 0.0f);
}

TEST(TimelineControl, SettingsIndexRange) {
  std::vector<float> v16(16, 0.0f), v15(15, 0.0f), v23(23, 0.0f);
  // Reads need indices 0..15 to exist: bounds 1..16 lack 0, bounds 0..14 lack 15.
  EXPECT_EQ(failureOf([&] { control(0, ClipSettings(1, 16, v16), 0); }), "Error in array index");
  EXPECT_EQ(failureOf([&] { control(0, ClipSettings(0, 14, v15), 0); }), "Error in array index");
  // With bounds -2..20 vector position p holds index p - 2.
  v23[2] = 0.5f;   // index 0
  v23[17] = 0.5f;  // index 15: the beat rate, weighed by nothing here
  v23[22] = 9.0f;  // index 20: never read
  EXPECT_EQ(control(0, ClipSettings(-2, 20, v23), 0.0f), 0.5f);
  // fxc_nonlin3 reads an index above 2, so bounds 0..2 fail.
  EXPECT_EQ(failureOf([&] { fxc_nonlin3(ClipSettings(0, 2, {1, 2, 3})); }), "Error in array index");
}

TEST(TimelineControl, HelpersAndClipOrder) {
  // The cases fit open overlap: touching ends do not intersect, and the empty {5,5} meets {0,10}
  // but not {5,10}.
  EXPECT_FALSE(doesIntersect({0, 10}, {10, 20}));
  EXPECT_TRUE(doesIntersect({0, 10}, {9, 20}));
  EXPECT_TRUE(doesIntersect({5, 5}, {0, 10}));
  EXPECT_FALSE(doesIntersect({5, 5}, {5, 10}));

  const std::vector<int> xs = {1, 3, 5, 7};
  // Leading elements below the key (strict: not above it) are dropped and the rest is kept as is,
  // so unsorted input {9, 1} comes back whole.
  EXPECT_EQ(orderedfilter_notstrict(5, xs), (std::vector<int>{5, 7}));
  EXPECT_EQ(orderedfilter_strict(5, xs), (std::vector<int>{7}));
  EXPECT_TRUE(orderedfilter_notstrict(5, std::vector<int>{}).empty());
  EXPECT_TRUE(orderedfilter_strict(5, std::vector<int>{}).empty());
  EXPECT_EQ(orderedfilter_notstrict(5, std::vector<int>{9, 1}), (std::vector<int>{9, 1}));  // stops at the first
}
