// Hue / saturation / lightness (or value) to red, green, blue, and two small helpers.
// Hue is measured in turns (0 red, 1/3 green, 2/3 blue) and wrapped into 0..1; saturation,
// lightness and value are clamped to 0..1. Results lie in 0..1 for finite inputs.
#pragma once

#include <cmath>
#include <tuple>

#include "base/failure.hpp"
#include "math/vec.hpp"

// x limited to 0..1 by two ordered comparisons: NaN gives 1, -0 gives +0.
inline float clamp(float x) {
  const float m = x <= 1.0f ? x : 1.0f;
  return m <= 0.0f ? 0.0f : m;
}

// t * (hi - lo) + lo, no limit on t.
inline float scaleinto(std::tuple<float, float> r, float t) {
  const auto [lo, hi] = r;
  return vecmath_detail::r32(static_cast<long double>(t) * (static_cast<long double>(hi) - lo) +
                             lo);
}
inline double scaleinto(std::tuple<double, double> r, double t) {
  const auto [lo, hi] = r;
  return t * (hi - lo) + lo;
}

namespace color_detail {
// t - floor(t) rounded to float once; a negative t of magnitude <= 2^-25 gives exactly 1.
// An infinite or NaN t gives NaN.
inline float wrap(float t) {
  long double n = std::trunc(static_cast<long double>(t));
  if (static_cast<long double>(t) - n < 0) n -= 1;
  return vecmath_detail::r32(static_cast<long double>(t) - n);
}
inline constexpr float third = 1.0f / 3.0f;  // 0.3333333432674408
inline constexpr float sixth = 1.0f / 6.0f;  // 0.1666666716337204
inline constexpr float twoThirds = 2.0f / 3.0f;  // 0.6666666865348816
}  // namespace color_detail

// (h, s, l) -> (r, g, b). q and p are carried unrounded; each channel is rounded once.
inline Vec3 hsl2rgb(Vec3 hsl) {
  using namespace color_detail;
  using ld = long double;
  const float hw = wrap(hsl.x);
  const float lc = clamp(hsl.z), sc = clamp(hsl.y);
  const ld q = lc < 0.5f ? static_cast<ld>(lc) * (1.0L + sc)
                         : (static_cast<ld>(lc) + sc) - static_cast<ld>(lc) * sc;
  const ld p = 2.0L * lc - q;
  auto channel = [&](float offset) {
    const float t = wrap(hw + offset);
    ld v;
    if (t < sixth)
      v = p + ((q - p) * 6.0L) * t;
    else if (t < 0.5f)
      v = q;
    else if (t < twoThirds)
      v = p + ((q - p) * 6.0L) * (static_cast<ld>(twoThirds) - t);
    else
      v = p;
    return vecmath_detail::r32(v);
  };
  const float r = channel(third);
  const float g = channel(0.0f);
  const float b = channel(-third);
  return Vec3{r, g, b};
}

// (h, s, v) -> (r, g, b). A hue that reaches no sector (infinite or NaN) stops the program.
inline Vec3 hsv2rgb(Vec3 hsv) {
  using ld = long double;
  using vecmath_detail::r32;
  const float h = hsv.x;
  ld n = std::trunc(static_cast<ld>(h));
  if (static_cast<ld>(h) - n < 0) n -= 1;
  const float x = r32((static_cast<ld>(h) - n) * 6.0L);
  if (!(x >= 0.0f && x <= 6.0f)) base::patternFail("ColorSpaces:(58,8)-(65,15)", "case");
  const int i = static_cast<int>(x);  // in 0..6 after the test above
  const ld f = static_cast<ld>(x) - i;
  const float vc = clamp(hsv.z), sc = clamp(hsv.y);
  const float p = r32(vc * (1.0L - sc));
  const float q = r32(vc * (1.0L - f * sc));
  const float t = r32(vc * (1.0L - (1.0L - f) * sc));
  switch (i) {
    case 1: return {q, vc, p};
    case 2: return {p, vc, t};
    case 3: return {p, q, vc};
    case 4: return {t, p, vc};
    case 5: return {vc, p, q};
    default: return {vc, t, p};  // 0, and 6 when x comes out as exactly 6
  }
}

inline Vec3 hsl2rgb(float h, float s, float l) { return hsl2rgb(Vec3{h, s, l}); }
inline Vec3 hsv2rgb(float h, float s, float v) { return hsv2rgb(Vec3{h, s, v}); }
