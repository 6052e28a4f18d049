// A texture of the table drawn flat across the whole window width: its height follows the
// image's own proportions, zoom scales the sampled region about the image centre (repeat
// wrapping beyond it), fade darkens it. It writes no depth, so what follows lies in front.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "math/vec.hpp"

namespace fx {

// Corners (u, v) = (0, 0), (1, 0), (1, 1), (0, 1): texture coordinate and vertex.
struct BackgroundQuad {
  std::array<Vec2, 4> texCoords;
  std::array<Vec2, 4> vertices;
};
// For a source image of size (W, H) and a zoom:
// s = 0.5 + (zoom * 0.5)(2u - 1), t = 0.5 - (zoom * 0.5)(2v - 1), x = 2u - 1, y = (2v - 1) H / W.
BackgroundQuad backgroundQuad(std::pair<int32_t, int32_t> imageSize, float zoom);

void hatter(const std::string& textureName, float zoom, float fade);
// zoom and fade from global slots 4 and 5, mapped by to01.
void hatter1(const std::string& textureName);

}  // namespace fx
