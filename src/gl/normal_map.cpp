/*
 * Builds a normal-map texture from a height picture. mkNormalMap checks that the picture holds
 * enough bytes, runs normalMapKernel into a packed RGB scratch buffer, and uploads that as a new
 * GL_TEXTURE_2D. The kernel reads only the first channel of each pixel and takes differences three
 * texels apart with wrap-around.
 */
#include "gl/normal_map.hpp"

#include <cstddef>
#include <vector>

#include "gl/pixel_format.hpp"
#include "gl/textures.hpp"
#include "math/vec.hpp"

namespace gl {

namespace {

// Floored remainder: always in 0..m-1, negative k included.
inline int fmod_floor(int k, int m) {
  // C++ % keeps the sign of k. fmod_floor(-3, 10) gives -3 + 10 = 7, so a sample left of column 0
  // wraps to the last columns.
  const int r = k % m;
  return r < 0 ? r + m : r;
}

}  // namespace

void normalMapKernel(float strength, const uint8_t* px, int w, int h, int c, uint8_t* out) {
  if (w <= 0 || h <= 0) return;
  const std::size_t W = static_cast<std::size_t>(w), C = static_cast<std::size_t>(c);
  auto H = [&](int r, int k) -> float {
    const std::size_t rr = static_cast<std::size_t>(fmod_floor(r, h));
    const std::size_t kk = static_cast<std::size_t>(fmod_floor(k, w));
    return static_cast<float>(px[C * (rr * W + kk)]);
  };
  const float dz = 127.0f * strength;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = H(y, x + 3) - H(y, x - 3);
      const float dy = H(y + 3, x) - H(y - 3, x);
      uint8_t* o = out + 3 * (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x));
      if (dx == 0.0f && dy == 0.0f && dz == 0.0f) {
        o[0] = 128;
        o[1] = 128;
        o[2] = 255;
        continue;
      }
      const Vec3 n = normalize(Vec3{dx, dy, dz});
      o[0] = toSignedByte(n.x);
      o[1] = toSignedByte(n.y);
      o[2] = toSignedByte(n.z);
    }
  }
}

GLuint mkNormalMap(float strength, const Image& img) {
  const int w = img.width, h = img.height;
  // Zero or negative sides give an empty scratch buffer, and then no pixel pointer is passed to
  // glTexImage2D.
  std::vector<uint8_t> scratch(w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3 : 0);
  // A picture with fewer bytes than w * h * components skips the kernel, and the scratch stays all
  // zero bytes.
  if (!scratch.empty() && img.components > 0 &&
      img.rawImage.size() >= static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(img.components))
    normalMapKernel(strength, img.rawImage.data(), w, h, img.components, scratch.data());
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  applyFilterPair(GL_TEXTURE_2D, true);
  PackedRows packed;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, scratch.empty() ? nullptr : scratch.data());
  return name;
}

}  // namespace gl
