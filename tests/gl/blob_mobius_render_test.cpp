// The Moebius band drawn with fixed-function lighting into an offscreen picture: seen
// from above it is a ring around an empty centre. With MODULARIS_MOBIUS_PNG set, the
// picture (top view left, oblique view right) is written there for a look.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "blob/mobius.hpp"
#include "mesh/render.hpp"
#include "offscreen.hpp"

namespace {

constexpr int kW = 1024, kH = 512;

// One view of the band in the left or right half, looking at the origin from the
// distance 3.2 after tilting the band towards the viewer by `tilt` degrees about x.
void view(int half, float tilt, const mesh::VtxAr& band) {
  glViewport(half * kW / 2, 0, kW / 2, kH);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.1, 0.1, -0.1, 0.1, 0.2, 20.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat lightDir[] = {0.3f, 0.5f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, lightDir);
  glTranslatef(0, 0, -3.2f);
  glRotatef(tilt, 1, 0, 0);
  mesh::vaRender(band);
}

}  // namespace

TEST(MobiusRender, PerforatedRingAroundAnEmptyCentre) {
  testgl::Offscreen fb(kW, kH);
  ASSERT_TRUE(fb.complete());
  const mesh::VtxAr band = blob::vaMobius(10.0f, 0.0f);  // centre line: the circle of radius 1

  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, kW, kH);
  glClearColor(0.05f, 0.05f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  const GLfloat diffuse[] = {0.9f, 0.75f, 0.4f, 1}, ambient[] = {0.15f, 0.15f, 0.2f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  view(0, 90.0f, band);  // from +y, straight down the winding axis
  view(1, 35.0f, band);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const std::vector<unsigned char> px = fb.pixels();
  auto lit = [&](int x, int y) {
    const unsigned char* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
    return p[0] > 40;
  };
  // Top view: the projected circle of radius 1 at distance 3.2 lies 1 / 3.2 / 0.5 of the
  // half width from the centre. The centre is empty; every direction from it meets the
  // band between 0.5 and 1.5 radii; the holes sit on the circle, so along the circle some
  // directions look through the band.
  const int cx = kW / 4, cy = kH / 2, r = static_cast<int>(1.0 / 3.2 / 0.5 * (kW / 4));
  EXPECT_FALSE(lit(cx, cy));
  EXPECT_FALSE(lit(cx + r / 3, cy));
  int ring = 0, onCircle = 0;
  for (int k = 0; k < 72; ++k) {
    const double c = std::cos(k * 3.14159265358979 / 36), s = std::sin(k * 3.14159265358979 / 36);
    bool hit = false;
    for (double q = 0.5; q <= 1.5 && !hit; q += 0.02) hit = lit(cx + static_cast<int>(q * r * c), cy + static_cast<int>(q * r * s));
    ring += hit;
    onCircle += lit(cx + static_cast<int>(r * c), cy + static_cast<int>(r * s));
  }
  EXPECT_EQ(ring, 72);
  EXPECT_GT(onCircle, 20);
  EXPECT_LT(onCircle, 66);
  EXPECT_FALSE(lit(2, 2));

  if (const char* out = std::getenv("MODULARIS_MOBIUS_PNG")) {
    EXPECT_TRUE(testgl::writePng(out, kW, kH, px));
  }
  // Back to GL's defaults for what this test changed.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glClearColor(0, 0, 0, 0);
  glDisable(GL_DEPTH_TEST);
}
