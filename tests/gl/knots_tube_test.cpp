// A knot tube drawn through the vertex-array path with fixed-function lighting: it
// covers part of the picture, is lit unevenly (its normals point outward), and changes
// when the 4-D rotation changes. With MODULARIS_TEST_PNG_DIR set, the pictures are
// written there as knot_tube_<knot>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "knots/build.hpp"
#include "knots/update.hpp"
#include "mesh/render.hpp"
#include "offscreen.hpp"

namespace {

constexpr int kSize = 256;

const std::vector<knots::Modular>& quietTubes() {
  static const std::vector<knots::Modular> t = [] {
    std::ostringstream out, diag;
    return knots::buildTubes(out, diag);
  }();
  return t;
}

std::vector<unsigned char> drawTube(const knots::Modular& k, const Mat4& rot) {
  glViewport(0, 0, kSize, kSize);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.2887, 0.2887, -0.2887, 0.2887, 0.5, 50.0);  // 60 degrees
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -5);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat pos[4] = {0.3f, 0.8f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  const mesh::VtxAr va = knots::vaModular(rot, k, 0.05f);
  mesh::vaRender(va);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glReadBuffer(GL_BACK);
  return testgl::readRgba(kSize, kSize);
}

void maybeWrite(const std::string& name, const std::vector<unsigned char>& px) {
  if (const char* dir = std::getenv("MODULARIS_TEST_PNG_DIR")) testgl::writePng(std::string(dir) + "/" + name, kSize, kSize, px);
}

TEST(KnotTubeRender, EveryKnotDrawsALitTube) {
  const auto& t = quietTubes();
  ASSERT_EQ(t.size(), 5u);
  for (std::size_t q = 0; q < t.size(); ++q) {
    const auto px = drawTube(t[q], knots::rotmatrix4D(0.3f, 0.2f, -0.4f));
    maybeWrite("knot_tube_" + std::to_string(q) + ".png", px);
    int covered = 0;
    std::set<int> shades;
    for (int i = 0; i < kSize * kSize; ++i) {
      const int g = px[4 * i];
      if (g > 0) ++covered, shades.insert(g / 8);
    }
    EXPECT_GT(covered, kSize * kSize / 100) << q;
    EXPECT_LT(covered, kSize * kSize / 2) << q;
    EXPECT_GT(shades.size(), 8u) << q;  // a shaded tube, not a flat silhouette
  }
}

TEST(KnotTubeRender, TheFourDimensionalTurnMovesTheTube) {
  const auto& k = quietTubes()[1];
  const auto a = drawTube(k, knots::rotmatrix4D(0, 0, 0));
  const auto b = drawTube(k, knots::rotmatrix4D(0.6f, 0, 0));
  int differ = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) differ += (a[i] != b[i]);
  EXPECT_GT(differ, kSize * kSize / 50);
}

}  // namespace
