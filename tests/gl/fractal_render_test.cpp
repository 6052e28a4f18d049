// Drawing the cube fractal: the per-frame array over the shared buffer and the kept
// array of its own cover the same pixels; a lit view is written to the file named by
// MODULARIS_FRACTAL_PNG when it is set. And the dirt overlay of the fractal's unit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fractal/fractal.hpp"
#include "fractal/kosz.hpp"
#include "mesh/render.hpp"
#include "offscreen.hpp"

namespace {

// Width and height of both the viewport and the read-back, so every read covers exactly the drawn
// area: 256 * 256 = 65536 pixels.
constexpr int kSize = 256;

// Sets up a fixed framing for every draw in this file. It clears to black, tests depth with
// GL_LESS, turns culling off so both windings draw, and places the model 9 units ahead, tilted 20
// degrees about x and turned -30 degrees about y.
void camera() {
  glViewport(0, 0, kSize, kSize);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.1, 0.1, -0.1, 0.1, 0.2, 40);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -9);
  glRotatef(20, 1, 0, 0);
  glRotatef(-30, 0, 1, 0);
}

// Returns four bytes per pixel, which the 4 * i indexing in silhouette assumes.
std::vector<unsigned char> readPixels() {
  glReadBuffer(GL_BACK);
  return testgl::readRgba(kSize, kSize);
}

// Draws the array flat white with lighting off, so covered pixels read 255 in red and uncovered
// ones keep the clear value 0. The threshold 127 turns this into one flag per pixel at index y *
// kSize + x.
std::vector<bool> silhouette(const mesh::VtxAr& va) {
  camera();
  glDisable(GL_LIGHTING);
  glColor4f(1, 1, 1, 1);
  mesh::vaRender(va);
  const auto px = readPixels();
  std::vector<bool> on(kSize * kSize);
  for (int i = 0; i < kSize * kSize; ++i) on[i] = px[4 * i] > 127;
  return on;
}

}  // namespace

TEST(FractalRender, SharedAndOwnArraysCoverTheSamePixels) {
  // Both arrays get the same seven values, so any difference in pixels comes only from true (the
  // array over the shared buffer) versus false (the array with its own storage).
  const std::vector<float> params = {0.7f, 0.3f, -0.8f, 0.8f, 0.3f, 0.6f, 0.0f};
  // Built first, so the owned array has to survive the shared array being built and drawn after it
  // and still match.
  const mesh::VtxAr own = fractal::kockafraktal1(false, 0.0f, 3, params);
  const std::vector<bool> a = silhouette(fractal::kockafraktal1(true, 0.0f, 3, params));
  const std::vector<bool> b = silhouette(own);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  int lit = 0, differ = 0;
  // Each bool adds as 0 or 1.
  for (int i = 0; i < kSize * kSize; ++i) lit += a[i], differ += a[i] != b[i];
  // Out of 65536 pixels, the shape must cover more than 3276 and fewer than 32768, so it is
  // neither missing nor filling the view.
  EXPECT_GT(lit, kSize * kSize / 20);
  EXPECT_LT(lit, kSize * kSize / 2);
  EXPECT_EQ(differ, 0);
  // Bottom-left and top-right corners must stay background.
  EXPECT_FALSE(a[0]);
  EXPECT_FALSE(a[kSize * kSize - 1]);

  // A lit view for the eye.
  camera();
  // camera() cleared to black; this clears again to a dark background for the saved picture.
  glClearColor(0.1f, 0.1f, 0.15f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  // A fourth value of 0 makes LIGHT0 directional.
  const GLfloat pos[4] = {0.4f, 0.8f, 1.0f, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  // Lets glColor3f set the lit material colour.
  glEnable(GL_COLOR_MATERIAL);
  glColor3f(0.9f, 0.7f, 0.4f);
  const std::vector<float> live = {0.3f, 0.5f, -0.4f, 0.6f, 0.4f, 0.2f, 0.3f};
  mesh::vaRender(fractal::kockafraktal1(true, 10.0f, 3, live));
  // Turns lighting off again so that later draws in the process start unlit.
  glDisable(GL_LIGHTING);
  glDisable(GL_NORMALIZE);
  glDisable(GL_COLOR_MATERIAL);
  auto px = readPixels();
  if (const char* out = std::getenv("MODULARIS_FRACTAL_PNG")) {
    EXPECT_TRUE(testgl::writePng(out, kSize, kSize, px));
  }
}

// The dirt overlay adds the texture times itself to the frame.
TEST(FractalRender, DirtOverlayAddsTheSquaredTexture) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // A 4x4 RGB texture of 128, about 0.5 per channel.
  const unsigned char grey[4 * 4 * 3] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128,
                                         128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128,
                                         128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128,
                                         128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
  // Rows are packed tightly; the alignment goes back to GL's default of 4 afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The default minifying filter needs mipmaps, which this single level lacks; without NEAREST the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Unbound here, so koszWith has to bind the name itself.
  glBindTexture(GL_TEXTURE_2D, 0);

  glViewport(0, 0, kSize, kSize);
  glClearColor(0.2f, 0.2f, 0.2f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  fractal::koszWith(tex);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  // 0.45 * 255 is about 115.
  const auto px = readPixels();
  // 0.2 + 0.5 * 0.5 = 0.45 everywhere, corners included.
  for (const int i : {0, kSize * kSize / 2 + kSize / 2, kSize * kSize - 1}) EXPECT_NEAR(px[4 * i], 115, 2) << i;

  glDeleteTextures(1, &tex);
}
