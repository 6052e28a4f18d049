#include "scenes/drums.hpp"

#include <cmath>

namespace scenes {

namespace {
// Floored modulo with the sign of the divisor: x - y * floor(x / y), in
// 32-bit floats. A NaN anywhere stays NaN.
float floorMod(float x, float y) {
  const float q = x / y;
  const float n = std::floor(q);
  return x - y * n;
}
}  // namespace

std::optional<float> cinsearch(float x, std::span<const float> cymbals) {
  for (float c : cymbals) {
    if (x < c) return std::nullopt;
    // Both window ends inclusive; a NaN position lies in no window.
    if (x >= c && x <= c + cinlength) return (x - c) / cinlength;
  }
  return std::nullopt;
}

bool jobboldalon_van_e(float t) {
  const float r = floorMod(t, ustdob_period_1);
  return r >= 2286.0f && r <= 4571.0f;
}

}  // namespace scenes
