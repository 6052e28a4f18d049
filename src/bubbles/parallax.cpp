/*
 * Draws the parallax backdrop. It sets up the parallax program, an orthographic projection and the
 * picture on unit 0, then uploads the per-frame uniforms from parallaxFrame. It then adds n quads
 * over each other with additive blending, each layer with its own alpha, zoom and angle from
 * parallaxLayer. The depth test and depth writes are off while drawing and turned back on after.
 */
#include "bubbles/parallax.hpp"

#include <GL/gl.h>

#include <string>

#include "base/clock.hpp"
#include "gl/procs.hpp"
#include "gl/shaders.hpp"
#include "gl/textures.hpp"
#include "gl/uniform.hpp"
#include "gl/view.hpp"

namespace bubbles {

namespace {

// The name is looked up in the parallax program on every call; nothing is cached.
GLint loc(const char* key) { return gl::getUniformLoc(kParallaxProgram, key).get(); }

// The corners in drawing order; each carries its own position on "parallax_xy".
constexpr float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};

void drawLayerQuad() {
  glBegin(GL_QUADS);
  for (const auto& c : kCorners) {
    GLuint xy = 0;
    try {
      xy = gl::getAttribLoc(kParallaxProgram, "parallax_xy").get();
    } catch (...) {
      glEnd();  // the quad is closed before the failure goes on
      throw;
    }
    // The attribute must be set before glVertex3f, because glVertex emits the vertex with the
    // attribute values current at that moment.
    gl::vertexAttrib2f(xy, c[0], c[1]);
    // z = -2 lies between the near plane (0.5) and the far plane (100) of the glOrtho projection,
    // so the quad is not clipped.
    glVertex3f(c[0], c[1], -2.0f);
  }
  glEnd();
}

}  // namespace

void parallax(int32_t n, float x) {
  const float t = base::getMilisecs();
  gl::setShader(kParallaxProgram);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1.0, 1.0, -1.0, 1.0, 0.5, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GLPROC(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)(GL_TEXTURE0);
  static const std::string textureName = kParallaxTexture;  // built once: the lookup needs no heap memory
  glBindTexture(GL_TEXTURE_2D, gl::getTexture(textureName).name);
  const ParallaxFrame f = parallaxFrame(t, gl::getAspect<float>());

  gl::glUniform1f_(loc("hue"), f.hue);
  gl::glUniform1i_(loc("tex"), 0);
  gl::glUniform2f_(loc("center"), f.center.x, f.center.y);
  gl::glUniform2f_(loc("scale"), f.scale.x, f.scale.y);
  gl::glUniform1f_(loc("asp"), f.asp);
  gl::glUniform1f_(loc("angle1"), f.angle1);
  gl::glUniform1f_(loc("angle2"), f.angle2);
  gl::glUniform1f_(loc("alpha1"), f.alpha1);
  gl::glUniform1f_(loc("alpha2"), f.alpha2);
  gl::glUniform1f_(loc("zoom1"), f.zoom1);
  gl::glUniform1f_(loc("zoom2"), f.zoom2);

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);  // every layer adds onto what is there
  // Layer i gets alpha x * 1.2^i * 0.2, zoom Z^i and angle a * i. For example, layer 0 gets alpha
  // 0.2x, zoom 1 and angle 0.
  for (int32_t i = 0; i < n; ++i) {
    const ParallaxLayer l = parallaxLayer(f, i, x);
    gl::glUniform1f_(loc("alpha"), l.alpha);
    gl::glUniform1f_(loc("zoom"), l.zoom);
    gl::glUniform1f_(loc("angle"), l.angle);
    drawLayerQuad();
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
}

}  // namespace bubbles
