/*
 * Reads four control values of a group, maps each by unipolar into hue, saturation, lightness and
 * alpha, and can turn the result into RGBA through hsl2rgb. The two fixed colours sit in group 0
 * at slots 32..35 and 36..39.
 */
#include "fx/colour.hpp"

#include "base/failure.hpp"
#include "fx/values.hpp"
#include "math/color.hpp"

namespace fx {

Vec4 hsla_to_rgba(Vec4 c) {
  const Vec3 rgb = hsl2rgb(c.x, c.y, c.z);
  return {rgb.x, rgb.y, rgb.z, c.w};
}

Vec4 hslaOfValues(std::span<const float> v, std::string_view where) {
  // The length is checked before any index, so the four reads below never go past the list.
  if (v.size() != 4) base::doBindFail(where);
  return {unipolar(v[0]), unipolar(v[1]), unipolar(v[2]), unipolar(v[3])};
}

namespace {
constexpr std::string_view customAt = "Effects/Common:211:2-10";
constexpr std::string_view colorAt = "Effects/Common:199:2-10";
}  // namespace

Vec4 getHSLACustom(int32_t g, int32_t first) { return hslaOfValues(Values<4>(g, first), customAt); }
Vec4 getColorCustom(int32_t g, int32_t first) { return hsla_to_rgba(getHSLACustom(g, first)); }
Vec4 getColor_p(int32_t n) {
  // Slots outside 0..63 fail in the read; a first slot beyond 32 bits is one of them.
  const int64_t first = 32 + 4 * int64_t{n};
  // Example: n = 7 gives slots 60..63; n = 8 gives 64, so -1 is passed and the read fails.
  const int32_t f = first >= 0 && first <= 63 ? static_cast<int32_t>(first) : -1;
  return hsla_to_rgba(hslaOfValues(Values<4>(0, f), colorAt));
}
Vec4 getColor1() { return getColor_p(0); }
Vec4 getColor2() { return getColor_p(1); }

}  // namespace fx
