// The bubble exhibit's pure parts: its quarter-beat step, the metal-bubble table, the
// light and the twelve bubbles of a moment.
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "math/vec.hpp"
#include "scenes/services.hpp"

namespace scenes {

// Pairs of bubble indices drawn with the metal program, one pair per step 0..14.
const std::array<std::pair<int32_t, int32_t>, 15>& bubi_tabla();

struct BubbleFrame {
  int32_t n = 0;  // the step, 0..14
  Vec3 lightPos{}, lightColour{};
  std::array<Bubble, 12> bubbles{};
};
// The frame at music time t (ms), with the random table F (65536 entries). A step outside
// 0..14 (a non-finite clock) ends the run with the list-index failure.
BubbleFrame bubbleFrame(float t, const float* F);

}  // namespace scenes
