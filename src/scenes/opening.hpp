// The alien cube opening's per-frame values, worked out without GL: the camera with its
// drum-stepped turn and the two lights that the director's points place.
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "math/vec.hpp"

namespace scenes {

struct AlienPlan {
  std::array<float, 9> camera{};       // group 0 slots 7..15, the turn 0.07 on per drum hit
  std::pair<float, float> nearFar{};   // the camera's near and far planes
  Vec3 position2{}, colour2{};         // the second light of "flatshading"
  Vec3 position3{}, colour3{};         // the third
  float falloff = 0;                   // the same for both
};

// drums: the drum hits counted in the 32-beat cycle; camera: group 0 slots 7..15;
// custom: group 0 slots 60..62; the two points and colours as the director hands them.
AlienPlan alienPlan(int32_t drums, const std::array<float, 9>& camera, const std::array<float, 3>& custom, float x1,
                    float y1, Vec4 c1, float x2, float y2, Vec4 c2);

}  // namespace scenes
