// The fractal cube exhibit's pure parts: backdrop opacity, camera and the third light.
#pragma once
#include <array>
#include <cstdint>

#include "math/vec.hpp"
#include "scenes/crusher.hpp"

namespace scenes {

// The parallax opacity: 0.8 from beat 152, before that 0.8 ffrac(phrase position + 0.5).
float exhibitBackdropOpacity(float t, int32_t b);
// The third light's x: (q - 1.5) * 6 with q the beat within the bar (0..3).
float exhibitLightX(float t);
// The third light's colour factor: a two-beat swell before beat 160, a per-beat fall after.
float exhibitLightFactor(float t, int32_t b);

// What the four panes share: the camera values (group 0 slots 7..15 with the distance
// 3 further), the far plane, and the third light, whose base colour is `base`.
struct ExhibitPlan {
  std::array<float, 9> camera{};
  float farZ = 0;
  FlatLight light;
};
ExhibitPlan exhibitPlan(float t, int32_t b, const std::array<float, 9>& camera, Vec4 base);

}  // namespace scenes
