// The parallax backdrop: n full-window quads added onto each other, each a layer of the
// program "parallax" sampling one large picture, turned and zoomed by the music clock.
#pragma once
#include <cstdint>

#include "bubbles/parallax_values.hpp"

namespace bubbles {

inline constexpr const char* kParallaxProgram = "parallax";
inline constexpr const char* kParallaxTexture = "parallax_2048legjobb2.jpg";

// Draws layers 0 .. n - 1 (none when n <= 0) with fade factor x. Neither tests nor writes
// depth; leaves blending off, depth writes on, the depth test on with GL_LESS, the
// program "parallax" current and the picture bound on unit 0.
void parallax(int32_t n, float x);

}  // namespace bubbles
