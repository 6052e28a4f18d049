// Colour conversions.
#include <gtest/gtest.h>

#include "math/color.hpp"
#include "math_test_util.hpp"

using mt::same;

TEST(MathColor, ClampAndScaleinto) {
  const struct {
    float got, want;
  } cases[] = {
      {clamp(2.0f), 1.0f},   {clamp(-3.0f), 0.0f},          {clamp(0.25f), 0.25f},
      {clamp(mt::NaN), 1.0f}, {clamp(-0.0f), 0.0f},          {scaleinto({2.0f, 4.0f}, 0.5f), 3},
      {scaleinto({2.0f, 4.0f}, 1.5f), 5}, {scaleinto({2.0f, 4.0f}, 0.0f), 2},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.got, c.want));
  EXPECT_EQ(scaleinto(std::tuple{2.0, 4.0}, 0.25), 2.5);
}

TEST(MathColor, HslAndHsvToRgb) {
  const float third = 1.0f / 3.0f;
  const struct {
    const char* what;
    Vec3 got, want;
  } cases[] = {
      {"grey without saturation", hsl2rgb(0.7f, 0, 0.3f), {0.3f, 0.3f, 0.3f}},
      {"negative saturation", hsl2rgb(0.2f, -1, 0.6f), {0.6f, 0.6f, 0.6f}},
      {"black", hsl2rgb(0.4f, 1, -0.5f), {0, 0, 0}},
      {"white", hsl2rgb(0.4f, 1, 1), {1, 1, 1}},
      {"pure green", hsl2rgb(third, 1, 0.5f), {0, 1, 0}},
      {"red has a blue residue", hsl2rgb(0, 1, 0.5f), {1, 0, 3 * mt::p2(-23)}},
      {"pure blue", hsl2rgb(2.0f / 3.0f, 1, 0.5f), {0, 0, 1}},
      {"whole turns", hsl2rgb(1.25f, 1, 0.5f), hsl2rgb(0.25f, 1, 0.5f)},
      {"negative hue", hsl2rgb(-0.75f, 1, 0.5f), hsl2rgb(0.25f, 1, 0.5f)},
      {"NaN lightness counts as 1", hsl2rgb(0.1f, 1, mt::NaN), {1, 1, 1}},
      {"NaN hue is grey p", hsl2rgb(mt::NaN, 1, 0.25f), {0, 0, 0}},
      {"infinite hue is grey p", hsl2rgb(mt::inf, 0.5f, 0.5f), {0.25f, 0.25f, 0.25f}},
      {"hsv red", hsv2rgb(0, 1, 1), {1, 0, 0}},
      {"hsv green", hsv2rgb(third, 1, 1), {0, 1, 0}},
      {"hsv sector 6", hsv2rgb(-mt::p2(-30), 1, 1), {1, 0, 0}},
      {"hsv blue", hsv2rgb(2.0f / 3.0f, 1, 1), {0, 0, 1}},
      {"hsv grey", hsv2rgb(0.3f, 0, 0.5f), {0.5f, 0.5f, 0.5f}},
      {"hsv sector 3", hsv2rgb(0.5f, 1, 0.8f), {0, 0.8f, 0.8f}},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.got, c.want)) << c.what;
  // Hue 0.25 in HSL, full saturation: yellow-green (0.5, 1, 0).
  const Vec3 yg = hsl2rgb(0.25f, 1, 0.5f);
  EXPECT_NEAR(yg.x, 0.5, 1e-6);
  EXPECT_EQ(yg.y, 1);
  EXPECT_EQ(yg.z, 0);
  EXPECT_EQ(mt::failureText([] { hsv2rgb(mt::NaN, 1, 1); }),
            "ColorSpaces:(58,8)-(65,15): Non-exhaustive patterns in case");
  EXPECT_EQ(mt::failureText([] { hsv2rgb(mt::inf, 1, 1); }),
            "ColorSpaces:(58,8)-(65,15): Non-exhaustive patterns in case");
}
