// Beat and clock readers, colour readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "failure_of.hpp"
#include "fx/beat.hpp"
#include "fx/colour.hpp"
#include "fx_fixture.hpp"
#include "math/color.hpp"

namespace {

using fx_test::FxTest;
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// The table fixes the rate: at x = 1, 60000 ms gives 105 beats, so beatF is t·105/60000·x. For t =
// -100 that is -0.175, which floors to -1 and leaves 0.825, so negative times floor downward.
TEST_F(FxTest, BeatReadersFromTheClock) {
  struct Case {
    float t, x;
    float beatF;
    int32_t beat;
    float modulo;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f, 0, 0.0f},
      {60000.0f, 1.0f, 105.0f, 105, 0.0f},
      {60000.0f, 0.25f, 26.25f, 26, 0.25f},
      {60000.0f, 2.0f, 210.0f, 210, 0.0f},
      {-100.0f, 1.0f, -0.175f, -1, 0.825f},
      // Rounded once from the wide product: a float chain would give 69.9059296.
      {39946.25f, 1.0f, 69.9059372f, 69, 0.9059372f},
  };
  // Each case sets the clock first, because every reader takes its time from base::setMilisecs.
  // While the beat is in range, the 32-bit, 64-bit and whole forms must agree.
  for (const Case& c : cases) {
    base::setMilisecs(c.t);
    EXPECT_EQ(fx::getBeatF(c.x), c.beatF) << c.t << " x" << c.x;
    EXPECT_EQ(fx::getBeat_p(c.x), c.beat) << c.t;
    EXPECT_EQ(fx::getBeat_pWide(c.x), c.beat) << c.t;
    EXPECT_EQ(fx::getBeat_pWhole(c.x), static_cast<double>(c.beat)) << c.t;
    // The modulo is compared within 1e-6, because subtracting the floor loses digits, e.g. -0.175
    // + 1.
    EXPECT_NEAR(fx::getModuloBeat_p(c.x), c.modulo, 1e-6) << c.t;
  }
  base::setMilisecs(-100.0f);
  // With no multiplier, the modulo reader matches ffrac of the x = 1 beat.
  EXPECT_EQ(fx::getModuloBeat(), fx::ffrac(-0.175f));
  // sceneBeats takes the time as an argument and keeps the float-chain rounding. Its result
  // therefore differs from getBeatF in the last digits, and the two cannot replace each other.
  EXPECT_EQ(fx::sceneBeats(39946.25f, 1.0f), 69.9059296f);
}

// ffrac is v minus its floor, so the result lies in 0..1 with 1 included: -1e-9 minus -1 rounds to
// 1.0f. Infinity minus its floor is NaN, and the double overload behaves the same.
TEST(FxBeat, FfracAndGuardedFloors) {
  EXPECT_EQ(fx::ffrac(2.75f), 0.75f);
  EXPECT_EQ(fx::ffrac(-0.25f), 0.75f);
  EXPECT_EQ(fx::ffrac(-3.0f), 0.0f);
  EXPECT_EQ(fx::ffrac(-1e-9f), 1.0f);
  EXPECT_EQ(fx::ffrac(-0.25), 0.75);
  EXPECT_TRUE(std::isnan(fx::ffrac(NaN)));
  EXPECT_TRUE(std::isnan(fx::ffrac(inf)));

  struct Case {
    float v;
    int32_t i32;
    int64_t i64;
  };
  // 2147483520 is the largest float below 2^31 and stays exact. Values past a target's range
  // saturate at its limit, NaN gives 0, and 3e9 still fits the 64-bit form.
  const Case cases[] = {
      {-0.5f, -1, -1},
      {2147483520.0f, 2147483520, 2147483520},
      {3e9f, INT32_MAX, 3000000000},
      {-3e9f, INT32_MIN, -3000000000},
      {NaN, 0, 0},
      {inf, INT32_MAX, INT64_MAX},
      {-inf, INT32_MIN, INT64_MIN},
      {1e30f, INT32_MAX, INT64_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fx::floorToInt32(c.v), c.i32) << c.v;
    EXPECT_EQ(fx::floorToInt64(c.v), c.i64) << c.v;
  }
}

// floorWhole returns the exact floor as a double, with no value for NaN or infinity. floorWholeMod
// reduces that floor to 0..n-1: -9.5 floors to -10, which is 6 mod 8. Floats of size 1e36 are
// whole multiples of 8, so they give 0.
TEST(FxBeat, ExactWholeFloors) {
  const float maxF = std::numeric_limits<float>::max();
  struct Case {
    float v;
    std::optional<double> n;
    std::optional<int32_t> mod8;
  };
  const Case cases[] = {
      {1e36f, 999999961690316245365415600208216064.0, 0},
      {-1e36f, -999999961690316245365415600208216064.0, 0},
      {maxF, 340282346638528859811704183484516925440.0, 0},
      {-maxF, -340282346638528859811704183484516925440.0, 0},
      {3e9f, 3000000000.0, 0},
      {8388607.5f, 8388607.0, 7},
      {-8388607.5f, -8388608.0, 0},
      {2.75f, 2.0, 2},
      {-0.25f, -1.0, 7},
      {-9.5f, -10.0, 6},
      {-3.0f, -3.0, 5},
      {1e-30f, 0.0, 0},
      {-1e-30f, -1.0, 7},
      {0.0f, 0.0, 0},
      {-0.0f, 0.0, 0},
      {NaN, std::nullopt, std::nullopt},
      {inf, std::nullopt, std::nullopt},
      {-inf, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fx::floorWhole(c.v), c.n) << c.v;
    EXPECT_EQ(fx::floorWholeMod(c.v, 8), c.mod8) << c.v;
  }
  // Every digit exact, where the 64-bit form stops at its largest value; -0 gives +0.
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", *fx::floorWhole(1e36f));
  EXPECT_STREQ(text, "999999961690316245365415600208216064");
  EXPECT_EQ(fx::floorToInt64(1e36f), INT64_MAX);
  EXPECT_FALSE(std::signbit(*fx::floorWhole(-0.0f)));
  // -1.5 floors to -2, which is 1 mod 3. A modulus of 0 yields no value.
  EXPECT_EQ(fx::floorWholeMod(-1.5f, 3), 1);
  EXPECT_FALSE(fx::floorWholeMod(1.0f, 0));
}

// NaN gives beat 0, and huge or infinite times saturate at INT32_MAX.
TEST_F(FxTest, ClockOutOfRangeGivesBoundedBeats) {
  for (float t : {NaN, inf, 3e38f}) {
    base::setMilisecs(t);
    const int32_t b = fx::getBeat_p(1.0f);
    EXPECT_TRUE(b == 0 || b == INT32_MAX) << t;
  }
  // The whole form stays exact where the 64-bit one saturates, and has no beat for NaN/inf.
  base::setMilisecs(3e38f);
  // At ±3e38 ms the float beat is already whole, so the whole form equals it exactly.
  EXPECT_EQ(fx::getBeat_pWhole(1.0f), static_cast<double>(fx::getBeatF(1.0f)));
  EXPECT_GT(fx::getBeatF(1.0f), 1e35f);
  EXPECT_EQ(fx::getBeat_pWide(1.0f), INT64_MAX);
  base::setMilisecs(-3e38f);
  EXPECT_EQ(fx::getBeat_pWhole(1.0f), static_cast<double>(fx::getBeatF(1.0f)));
  EXPECT_EQ(fx::getBeat_pWide(1.0f), INT64_MIN);
  for (float t : {NaN, inf, -inf}) {
    base::setMilisecs(t);
    EXPECT_FALSE(fx::getBeat_pWhole(1.0f)) << t;
  }
}

// beatOfDoubleBeat floors the half-beat count divided by two: -1 and -2 both give -1, and -3 gives
// -2. Neither extreme overflows.
TEST_F(FxTest, HalfBeatCounterToBeats) {
  struct Case {
    int32_t doubleBeat, beat;
  };
  for (Case c : {Case{-1, -1}, {0, 0}, {1, 0}, {7, 3}, {-2, -1}, {-3, -2}, {INT32_MIN, INT32_MIN / 2},
                 {INT32_MAX, INT32_MAX / 2}})
    EXPECT_EQ(fx::beatOfDoubleBeat(c.doubleBeat), c.beat) << c.doubleBeat;

  // The readers follow the timeline's counter: half-beat 7 lies at 2000 ms.
  timeline::restartAt(0, 260571);
  EXPECT_EQ(fx::getDoubleBeat(), -1);
  EXPECT_EQ(fx::getBeat(), -1);
  timeline::advance(2000);
  // 2000 ms is 2000·210/60000 = 7 half-beats, and 7 floored by half gives beat 3.
  EXPECT_EQ(fx::getDoubleBeat(), 7);
  EXPECT_EQ(fx::getBeat(), 3);
}

// Each value maps by (v + 1)/2 with no clamping, so 2 gives 1.5 and 5 gives 3. Any length but four
// fails with a message that carries the location string passed in.
TEST(FxColour, MappingWithoutClamping) {
  const auto hsla = [](std::vector<float> v) { return fx::hslaOfValues(v, "here"); };
  EXPECT_EQ(hsla({-1, -1, -1, -1}), (Vec4{0, 0, 0, 0}));
  EXPECT_EQ(hsla({1, 1, 1, 1}), (Vec4{1, 1, 1, 1}));
  EXPECT_EQ(hsla({0, 0, 0, 0}), (Vec4{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(hsla({2, -3, 0, 5}), (Vec4{1.5f, -1.0f, 0.5f, 3.0f}));
  // Alpha passes the conversion unchanged, also outside 0..1.
  const Vec4 rgba = fx::hsla_to_rgba({0.5f, 0.5f, 0.5f, 3.0f});
  // The green channel's 0.75000006 is the float rounding the conversion produces, so the
  // comparison can stay exact.
  EXPECT_EQ(rgba, (Vec4{0.25f, 0.75000006f, 0.75f, 3.0f}));
  EXPECT_EQ(failureOf([&] { hsla({0, 0, 0}); }), "user error (Pattern match failure in do expression at here)");
  EXPECT_EQ(failureOf([&] { hsla({0, 0, 0, 0, 0}); }),
            "user error (Pattern match failure in do expression at here)");
}

TEST_F(FxTest, ColourReadersReadTheirSlots) {
  // Slots 32..35 and 36..39 of group 0 hold different colours; group 3 from slot 4 a third.
  hold({{0, 32, 1.0f}, {0, 33, 1.0f}, {0, 34, 0.0f}, {0, 35, 1.0f},
        {0, 36, -1.0f / 3.0f}, {0, 37, 1.0f}, {0, 38, 0.0f}, {0, 39, -1.0f},
        {3, 4, 2.0f}, {3, 7, -3.0f}});
  EXPECT_EQ(fx::getColor1(), fx::hsla_to_rgba({1.0f, 1.0f, 0.5f, 1.0f}));
  EXPECT_EQ(fx::getColor2(), fx::hsla_to_rgba({fx::unipolar(-1.0f / 3.0f), 1.0f, 0.5f, 0.0f}));
  // getColor_p(n) reads the four slots starting at 32 + 4n of group 0, so n = 1 is slots 36..39,
  // the same as getColor2.
  EXPECT_EQ(fx::getColor_p(1), fx::getColor2());
  // getHSLACustom(group, slot) maps the four slots from its start without clamping: 2, 0, 0, -3
  // become 1.5, 0.5, 0.5, -1.
  EXPECT_EQ(fx::getHSLACustom(3, 4), (Vec4{1.5f, 0.5f, 0.5f, -1.0f}));
  EXPECT_EQ(fx::getColorCustom(3, 4), fx::hsla_to_rgba({1.5f, 0.5f, 0.5f, -1.0f}));
  // Slots beyond 0..63 fail in the read, also when 4n leaves 32 bits.
  for (int32_t n : {8, -9, 1 << 30})
    EXPECT_EQ(failureOf([&] { fx::getColor_p(n); }), "Error in array index") << n;
  // n = 7 (slots 60..63) and n = -8 (slots 0..3) are the ends of the valid range. An empty failure
  // text means the call completed.
  EXPECT_EQ(failureOf([] { fx::getColor_p(7); }), "");
  EXPECT_EQ(failureOf([] { fx::getColor_p(-8); }), "");
}

}  // namespace
