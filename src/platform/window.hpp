// The window state that effects read, the default GL state and the input cells.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <utility>

#include "gl/view.hpp"

namespace platform {

// The fixed GL state every frame starts from: scissor off, viewport over the
// window, texture/projection/modelview identity (modelview current), opaque
// white, units 0..3 with 1D/2D/cube targets off and repeat wrapping, unit 0
// active with modulate, blending and culling off, depth test GL_LESS, depth writes on.
void setDefaultState();

// Wrap mode `mode` on S, T and R of the texture bound to `target` on the active unit.
void setWrapMode(GLenum target, GLint mode);

// The window size lives in gl/view.hpp: the platform hands it over.
using gl::getAspect;
using gl::getResAndAspect;
using gl::getResolution;
using gl::resetWindowResolutionForTesting;
using gl::setWindowResolution;
using gl::windowResolution;

// Modifier and mouse-button state of the latest input events.
struct MyKeyState {
  bool ks_ctrl = false;
  bool ks_alt = false;
  bool ks_shift = false;
  bool ks_mleft = false;
  bool ks_mright = false;
  bool operator==(const MyKeyState&) const = default;
};
MyKeyState getKeyState();

// The quit flag: once set, the next frame ends the process with status 0.
bool quitFlag();
void setQuitFlag();
// Lowers the flag again: for runs that drive frames themselves (tests, the capture tool).
void clearQuitFlag();

}  // namespace platform
