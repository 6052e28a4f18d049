// Window size, key state and quit flag cells; the default GL state.
#include <optional>

#include "base/cell.hpp"
#include "base/failure.hpp"
#include "gl/procs.hpp"
#include "platform/input.hpp"
#include "platform/window.hpp"

namespace platform {

using namespace base;

namespace {
// A function-local static, so the cell exists on first use whatever order static objects in other
// files are initialised in.
Cell<MyKeyState>& keyCell() {
  static Cell<MyKeyState> c;
  return c;
}
// Starts false and changes only through setQuitFlag and clearQuitFlag.
Cell<bool>& quitCell() {
  static Cell<bool> c(false);
  return c;
}
}  // namespace

MyKeyState getKeyState() { return keyCell().read(); }
void setKeyState(const MyKeyState& k) { keyCell().replace(k); }

bool quitFlag() { return quitCell().read(); }
void setQuitFlag() { quitCell().replace(true); }
void clearQuitFlag() { quitCell().replace(false); }

void setWrapMode(GLenum target, GLint mode) {
  glTexParameteri(target, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, mode);
  // R is set on every target, including 1D and 2D, which sample only S, or S and T.
  glTexParameteri(target, GL_TEXTURE_WRAP_R, mode);
}

void setDefaultState() {
  glDisable(GL_SCISSOR_TEST);
  // Uses the stored window size, so the viewport follows the latest reshape.
  auto [w, h] = windowResolution();
  glViewport(0, 0, w, h);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  auto activeTexture = GLPROC(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB);
  static const GLenum targets[] = {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP_ARB};
  // Texture enables and parameters apply to the active unit, so each of the four units is made
  // active before its three targets are disabled and set to repeat.
  for (GLenum u = 0; u < 4; ++u) {
    activeTexture(GL_TEXTURE0_ARB + u);
    for (GLenum t : targets) {
      glDisable(t);
      setWrapMode(t, GL_REPEAT);
    }
  }
  // Unit 0 is made active again last, so the modulate mode below and later texture calls apply to
  // it.
  activeTexture(GL_TEXTURE0_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace platform
