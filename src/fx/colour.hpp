// Colour readers: four control values read as hue, saturation, lightness and alpha,
// each mapped by v * 0.5 + 0.5 (no clamping), optionally turned into RGBA.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "math/vec.hpp"

namespace fx {

// v * 0.5 + 0.5 in floats, not clamped: -1 -> 0, 1 -> 1, 2 -> 1.5.
inline float unipolar(float v) { return v * 0.5f + 0.5f; }

// (h, s, l, a) -> (r, g, b, a): hsl2rgb of the first three, alpha passed through.
Vec4 hsla_to_rgba(Vec4 hsla);

// The four mapped values as (h, s, l, a); a list of another length fails with the
// do-bind failure at `where`.
Vec4 hslaOfValues(std::span<const float> values, std::string_view where);

Vec4 getHSLACustom(int32_t group, int32_t first);  // slots first .. first + 3, HSLA
Vec4 getColorCustom(int32_t group, int32_t first);  // the same as RGBA
Vec4 getColor_p(int32_t n);                         // group 0, slots 32 + 4n .. 35 + 4n, RGBA
Vec4 getColor1();                                   // getColor_p(0)
Vec4 getColor2();                                   // getColor_p(1)

}  // namespace fx
