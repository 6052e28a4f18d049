#include "scenes/drums.hpp"

#include "scenes/scene_math.hpp"

namespace scenes {

std::optional<float> cinsearch(float x, std::span<const float> cymbals) {
  for (float c : cymbals) {
    if (x < c) return std::nullopt;
    // Both window ends inclusive; a NaN position lies in no window.
    if (x >= c && x <= c + cinlength) return (x - c) / cinlength;
  }
  return std::nullopt;
}

bool jobboldalon_van_e(float t) {
  const float r = floorRem(t, ustdob_period_1);
  return r >= 2286.0f && r <= 4571.0f;
}

}  // namespace scenes
