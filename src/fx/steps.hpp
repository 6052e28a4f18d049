// Ready-made GL state steps and failure sites shared by the toolkit's layers and drivers.
#pragma once

#include <GL/gl.h>

#include <string_view>

#include "gl/procs.hpp"

namespace fx::steps {

inline void texturing2DOff() { glDisable(GL_TEXTURE_2D); }
inline void texturing2DOn() { glEnable(GL_TEXTURE_2D); }
inline void depthTestOff() { glDisable(GL_DEPTH_TEST); }
inline void blendingOn() { glEnable(GL_BLEND); }
// The 2D binding of the active unit: a texture object, or none (0).
inline void bind2D(GLuint texture) { glBindTexture(GL_TEXTURE_2D, texture); }
inline void unbind2D() { glBindTexture(GL_TEXTURE_2D, 0); }
// Texture unit 0 active; the fixed-function pipeline (no program); the depth test on with GL_LESS.
inline void activeTexture0() { GLPROC(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)(GL_TEXTURE0); }
inline void useNoProgram() { GLPROC(PFNGLUSEPROGRAMPROC, glUseProgram)(0); }
inline void depthOnLess() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
}

// The random white flash reads two control values.
inline constexpr std::string_view whiteFlashRead = "Effects/Common:342:2-16";
// The sprite routine of the specks and blots takes five control values.
inline constexpr std::string_view spriteRoutine = "Effects/Common:(465,6)-(471,97)";

}  // namespace fx::steps
