// Normal maps from height pictures.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "gl/image.hpp"

namespace gl {

// The normal-map kernel. Heights are the first channel of each pixel (c bytes a pixel,
// rows packed, w x h), wrapping around at all four edges. For texel (x, y):
//   dx = H(y, x+3) - H(y, x-3), dy = H(y+3, x) - H(y-3, x), dz = 127 * strength,
// n = normalize(dx, dy, dz), packed with the signed-byte mapping as (r, g, b) at
// out[3 * (y * w + x)]. Red grows where the height rises to the right, green where it
// rises towards later rows. `out` holds w * h * 3 bytes. A zero vector (strength 0 on a
// flat spot) gives the flat normal (128, 128, 255).
void normalMapKernel(float strength, const uint8_t* pixels, int w, int h, int c, uint8_t* out);

// A new smooth RGB8 texture with the normal map of the picture; left bound to GL_TEXTURE_2D.
GLuint mkNormalMap(float strength, const Image& img);

}  // namespace gl
