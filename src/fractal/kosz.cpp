/*
 * Draws one full-window textured quad at z = -2 under an orthographic projection. The texture is
 * added onto the frame with its colour as blend factor.
 */
#include "fractal/kosz.hpp"

#include <GL/gl.h>

#include "gl/shaders.hpp"
#include "gl/textures.hpp"

namespace fractal {

void kosz() { koszWith(gl::getTexture("kosz07.png").name); }

void koszWith(unsigned texture) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, 0.5, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gl::clearShader();
  glDisable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_TEXTURE_2D);
  // GL_REPLACE ignores the current colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_BLEND);
  // Result = source × source colour + destination, so dark texels add little.
  glBlendFunc(GL_SRC_COLOR, GL_ONE);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3f(-1, -1, -2);
  glTexCoord2f(1, 0);
  glVertex3f(1, -1, -2);
  glTexCoord2f(1, 1);
  glVertex3f(1, 1, -2);
  glTexCoord2f(0, 1);
  glVertex3f(-1, 1, -2);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
}

}  // namespace fractal
