/*
 * Draws a named texture as a background quad across the full window width, with zoom, fade and
 * repeat wrapping.
 */
#include "fx/background.hpp"

#include <GL/gl.h>

#include "base/failure.hpp"
#include "fx/steps.hpp"
#include "fx/values.hpp"
#include "gl/misc.hpp"
#include "gl/textures.hpp"
#include "platform/window.hpp"

namespace fx {

BackgroundQuad backgroundQuad(std::pair<int32_t, int32_t> size, float zoom) {
  // r = H / W. A 512 × 256 image gives r = 0.5, so the quad spans y from -0.5 to 0.5.
  const float r = static_cast<float>(size.second) / static_cast<float>(size.first);
  const float hz = zoom * 0.5f;
  static constexpr std::array<Vec2, 4> UV{{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};
  BackgroundQuad q{};
  for (std::size_t k = 0; k < 4; ++k) {
    const float u2 = 2.0f * UV[k].x - 1.0f, v2 = 2.0f * UV[k].y - 1.0f;
    // t runs opposite to v, flipping the image vertically. Zoom 1 samples exactly 0..1, and zoom 2
    // samples -0.5..1.5, which repeats.
    q.texCoords[k] = Vec2{0.5f + hz * u2, 0.5f - hz * v2};
    q.vertices[k] = Vec2{u2, v2 * r};
  }
  return q;
}

void hatter(const std::string& name, float zoom, float fade) {
  const gl::Tex tex = gl::getTexture(name);
  steps::activeTexture0();
  steps::texturing2DOn();
  steps::bind2D(tex.name);
  platform::setWrapMode(GL_TEXTURE_2D, GL_REPEAT);
  steps::useNoProgram();
  // Depth writes are off so the background never hides later geometry.
  glDepthMask(GL_FALSE);
  steps::depthTestOff();
  gl::orthoX();
  // The fade colour scales the texel colour under the default modulate mode.
  glColor3f(fade, fade, fade);
  const BackgroundQuad q = backgroundQuad(tex.size, zoom);
  glBegin(GL_QUADS);
  for (std::size_t k = 0; k < 4; ++k) {
    glTexCoord2f(q.texCoords[k].x, q.texCoords[k].y);
    glVertex2f(q.vertices[k].x, q.vertices[k].y);
  }
  glEnd();
  // Depth writes are turned back on for what follows.
  glDepthMask(GL_TRUE);
  steps::depthOnLess();
}

void hatter1(const std::string& name) {
  const Values01<2> v(0, 4);
  hatter(name, v[0], v[1]);
}

}  // namespace fx
