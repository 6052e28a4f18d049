#include "scenes/drums.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace scenes;

TEST(DrumTables, PatternAndCycle) {
  EXPECT_FLOAT_EQ(ustdob_period_1, 9142.857f);
  EXPECT_FLOAT_EQ(ustdob_period_2, 18285.715f);
  EXPECT_EQ(ustdob_period_1, 960000.0f / 105.0f);
  ASSERT_EQ(osszesdob.size(), 24u);
  ASSERT_EQ(osszesdob2x.size(), 48u);
  // The shifted copy of the first six left-hand hits.
  const float shifted[] = {6857, 7428, 7714, 8714, 8857, 9000};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ustdob_left[12 + i], shifted[i]);
  // Left then right in each half; the second half is the first plus one pattern.
  EXPECT_EQ(osszesdob[17], 9000.0f);
  EXPECT_EQ(osszesdob[18], 2286.0f);
  for (int k = 0; k < 24; ++k) EXPECT_EQ(osszesdob2x[24 + k], osszesdob2x[k] + ustdob_period_1);
  EXPECT_EQ(osszesdob2x.front(), 0.0f);
  EXPECT_FLOAT_EQ(osszesdob2x[24], 9142.857f);
  EXPECT_FLOAT_EQ(osszesdob2x[41], 18142.857f);
  EXPECT_FLOAT_EQ(osszesdob2x.back(), 13142.857f);
  // Every hit lies on a sixteenth of a beat to within the ms rounding (two
  // roundings for the shifted copies).
  for (float d : osszesdob2x) {
    const double sixteenths = d * 105.0 / 60000.0 * 4.0;
    EXPECT_NEAR(sixteenths, std::round(sixteenths), 1.0 * 4 * 105.0 / 60000.0) << d;
    EXPECT_LT(d, ustdob_period_2);
  }
}

TEST(DrumTables, CymbalLists) {
  ASSERT_EQ(cindata.size(), cindata1.size() + cindata2.size());
  EXPECT_TRUE(std::equal(cindata1.begin(), cindata1.end(), cindata.begin()));
  EXPECT_TRUE(std::equal(cindata2.begin(), cindata2.end(), cindata.begin() + cindata1.size()));
  EXPECT_TRUE(std::is_sorted(cindata.begin(), cindata.end()));
  EXPECT_EQ(cinlength, 2.0f);
}

TEST(Cinsearch, WindowsAndGaps) {
  struct Case { float x; std::optional<float> phase; };
  const Case cases[] = {
      {95.99f, std::nullopt}, {96.0f, 0.0f},  {97.0f, 0.5f},         {98.0f, 1.0f},
      {98.01f, std::nullopt}, {0.0f, std::nullopt}, {427.0f, std::nullopt}, {430.0f, 1.0f},
      {432.0f, 0.0f},         {434.0f, 1.0f}, {434.01f, std::nullopt}, {455.0f, std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto p = cinsearch(c.x, cindata);
    ASSERT_EQ(p.has_value(), c.phase.has_value()) << c.x;
    if (p) {
      EXPECT_FLOAT_EQ(*p, *c.phase) << c.x;
    }
  }
  EXPECT_FALSE(cinsearch(5.0f, std::span<const float>{}).has_value());
  // Unsorted input: the walk stops at the first cymbal that has not started.
  const float unsorted[] = {10.0f, 2.0f};
  EXPECT_FALSE(cinsearch(3.0f, unsorted).has_value());
}

TEST(Jobboldalon, RightHandSection) {
  struct Case { float t; bool right; };
  const Case cases[] = {
      {2286.0f, true},  {4571.0f, true},  {2285.5f, false}, {4571.5f, false},
      {0.0f, false},    {3000.0f, true},  {ustdob_period_1 + 3000.0f, true},
      {-ustdob_period_1 + 3000.0f, true}, {std::numeric_limits<float>::quiet_NaN(), false},
      {std::numeric_limits<float>::infinity(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(jobboldalon_van_e(c.t), c.right) << c.t;
}
