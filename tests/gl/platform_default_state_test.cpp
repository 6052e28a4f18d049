// setDefaultState read back with glGet after the state was dirtied.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <iostream>

#include "gl/procs.hpp"
#include "platform/vsync.hpp"
#include "platform/window.hpp"

namespace {
// Reads one integer state value; it starts at 0, so a query that writes nothing reads back as 0.
GLint geti(GLenum e) {
  GLint v = 0;
  glGetIntegerv(e, &v);
  return v;
}
// GL returns the matrix column by column, and i % 5 == 0 holds for exactly the diagonal indices 0,
// 5, 10 and 15, so every other element must be 0.
bool isIdentity(GLenum matrix) {
  GLfloat m[16];
  glGetFloatv(matrix, m);
  for (int i = 0; i < 16; ++i)
    if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
  return true;
}
}  // namespace

TEST(DefaultState, RestoresEverythingItOwns) {
  auto activeTexture = GLPROC(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB);
  GLuint tex[4];
  glGenTextures(4, tex);
  // Dirty everything: matrices, colour, units 0..3, blending, culling, depth.
  platform::setWindowResolution(200, 100);
  glEnable(GL_SCISSOR_TEST);
  glViewport(1, 2, 3, 4);
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  // Each of units 0 to 3 gets its own texture with clamped wrapping, all three texture targets
  // enabled and GL_REPLACE, so the reset has to reach every unit.
  for (GLenum u = 0; u < 4; ++u) {
    activeTexture(GL_TEXTURE0_ARB + u);
    glBindTexture(GL_TEXTURE_2D, tex[u]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_1D);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  }
  // Unit 3 stays active: its texture matrix is the one the reset reaches.
  for (GLenum m : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(m);
    glTranslatef(1, 2, 3);
  }
  // Leaving GL_PROJECTION as the current mode lets the check of GL_MATRIX_MODE show that the reset
  // switches to GL_MODELVIEW.
  glMatrixMode(GL_PROJECTION);
  glEnable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);

  platform::setDefaultState();

  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  // The expected viewport comes from the 200 x 100 resolution set before the dirtying, not from
  // glViewport(1, 2, 3, 4).
  EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{0, 0, 200, 100}));
  EXPECT_EQ(geti(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_TRUE(isIdentity(GL_MODELVIEW_MATRIX));
  EXPECT_TRUE(isIdentity(GL_PROJECTION_MATRIX));
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_EQ(std::vector<GLfloat>(c, c + 4), (std::vector<GLfloat>{1, 1, 1, 1}));
  for (GLenum u = 0; u < 4; ++u) {
    activeTexture(GL_TEXTURE0_ARB + u);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D)) << u;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << u;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB)) << u;
    EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(tex[u])) << u;  // bindings are kept
    GLint s = 0, t = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
    // GL_REPEAT again on each unit's bound texture means the reset changes the parameters of the
    // texture objects themselves.
    EXPECT_EQ(s, GL_REPEAT) << u;
    EXPECT_EQ(t, GL_REPEAT) << u;
  }
  activeTexture(GL_TEXTURE0_ARB + 3);
  EXPECT_TRUE(isIdentity(GL_TEXTURE_MATRIX));
  // Unit 2 is made active before a second reset, so the next check shows the reset ends on unit 0
  // whichever unit was active.
  activeTexture(GL_TEXTURE0_ARB + 2);
  platform::setDefaultState();
  EXPECT_EQ(geti(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
  GLint env = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  EXPECT_EQ(env, GL_MODULATE);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(geti(GL_DEPTH_FUNC), GL_LESS);
  EXPECT_EQ(geti(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(4, tex);
}

TEST(WindowFocus, UnknownTitleFindsNothing) {
  EXPECT_FALSE(platform::myFindWindow("no such window"));
  testing::internal::CaptureStdout();
  platform::windowFocusHack("no such window");
  // The captured text must match exactly, including the trailing newline.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "finding our top-level window failed :(\n");
}
