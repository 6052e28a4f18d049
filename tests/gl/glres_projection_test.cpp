// The projections and transform helpers, read back from the GL matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "gl/misc.hpp"
#include "platform/window.hpp"

namespace {

// Reads one of GL's matrices into 16 doubles, column-major, so elements 12 to 14 hold the
// translation.
std::array<double, 16> matrix(GLenum which) {
  std::array<double, 16> m{};
  glGetDoublev(which, m.data());
  return m;
}

// What glOrtho / glFrustum multiply in, column-major.
std::array<double, 16> orthoMatrix(double l, double r, double b, double t, double n, double f) {
  // With l = -1, r = 1, b = -1, t = 1, n = 1, f = -1, every diagonal term comes out as 1 and every
  // offset as 0, which is how these tests write the identity.
  return {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
          -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
}
std::array<double, 16> frustumMatrix(double l, double r, double b, double t, double n, double f) {
  return {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
          0, 0, -2 * f * n / (f - n), 0};
}

// Compares all 16 elements within 1e-6 and names the index of any that differs.
void expectMatrix(const std::array<double, 16>& got, const std::array<double, 16>& want) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], 1e-6) << "element " << i;
}

class Projections : public ::testing::Test {
 protected:
  // At 1920 x 1080 the aspect is 16:9, so 1080 / 1920 = 0.5625 is the short half-extent in the
  // expected matrices. The translation is left in the modelview so that a helper which resets it
  // can be seen to do so.
  void SetUp() override {
    platform::setWindowResolution(1920, 1080);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(3, 4, 5);  // something to be reset
  }
};

TEST_F(Projections, OrthoXAndOrthoY) {
  // Enabled first so the check below proves that orthoX turns depth testing off.
  glEnable(GL_DEPTH_TEST);
  gl::orthoX();
  expectMatrix(matrix(GL_PROJECTION_MATRIX), orthoMatrix(-1, 1, -0.5625, 0.5625, -1, 1));
  expectMatrix(matrix(GL_MODELVIEW_MATRIX), orthoMatrix(-1, 1, -1, 1, 1, -1));  // identity
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

  gl::orthoY();
  // orthoY keeps y at -1..1 and widens x to the aspect, about 1.778.
  expectMatrix(matrix(GL_PROJECTION_MATRIX), orthoMatrix(-1920.0 / 1080, 1920.0 / 1080, -1, 1, -1, 1));
}

TEST_F(Projections, PerspectiveMultipliesTheCurrentMatrix) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Depth test off and GL_ALWAYS set first, so the checks below show that perspective enables the
  // test with GL_LESS.
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  gl::perspective(90.0f, {1.0f, 80.0f});
  // At 90 degrees and near 1 the half-width is tan(45) = 1 and the half-height is 0.5625, so the
  // angle spans the width.
  expectMatrix(matrix(GL_PROJECTION_MATRIX), frustumMatrix(-1, 1, -0.5625, 0.5625, 1, 80));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLint func = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LESS);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_PROJECTION);  // no mode selected

  // perspective multiplies the current matrix, so the identity is loaded again before the second
  // call.
  glLoadIdentity();
  gl::perspectiveBig(90.0f, {1.0f, 80.0f});
  const double a = 1920.0 / 1080;
  // perspectiveBig spans the same angle across the height: half-height 1, half-width 1.778.
  expectMatrix(matrix(GL_PROJECTION_MATRIX), frustumMatrix(-a, a, -1, 1, 1, 80));
  glMatrixMode(GL_MODELVIEW);
}

TEST_F(Projections, WithProjectionMatrixResetsBoth) {
  gl::withProjectionMatrix([] { glScalef(2, 2, 2); });
  const auto p = matrix(GL_PROJECTION_MATRIX);
  // Exactly 2 only if the projection was the identity before the lambda's scale ran.
  EXPECT_EQ(p[0], 2.0);
  expectMatrix(matrix(GL_MODELVIEW_MATRIX), orthoMatrix(-1, 1, -1, 1, 1, -1));
}

TEST(Transforms, RotateTakesRadiansScaleAndTranslateVectors) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // 1.5707964 radians is a quarter turn.
  gl::rotate(1.5707964f, Vec3{0, 0, 1});  // 90 degrees about z
  auto m = matrix(GL_MODELVIEW_MATRIX);
  EXPECT_NEAR(m[0], 0.0, 1e-6);
  EXPECT_NEAR(m[1], 1.0, 1e-6);  // x turns into y
  glLoadIdentity();
  gl::scale(Vec3{-1, 1, 1});
  gl::translate(Vec3{1, 2, 3});
  m = matrix(GL_MODELVIEW_MATRIX);
  EXPECT_EQ(m[0], -1.0);
  // The translation passes through the scale by -1 already on the matrix, so x = 1 lands at -1.
  EXPECT_EQ(m[12], -1.0);
  EXPECT_EQ(m[13], 2.0);
  glLoadIdentity();
  gl::gray(0.5f);
  float c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_EQ(c[0], 0.5f);
  EXPECT_EQ(c[2], 0.5f);
  // The texture coordinate belongs to unit 2, so that unit is made active just for the read and
  // the previous unit is restored afterwards.
  gl::multiTexCoord(2, Vec2{0.5f, 0.25f});
  float tc[4] = {};
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  glActiveTexture(GL_TEXTURE2);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tc);
  glActiveTexture(static_cast<GLenum>(active));
  EXPECT_EQ(tc[0], 0.5f);
  EXPECT_EQ(tc[1], 0.25f);
  gl::color(Vec4{1, 1, 1, 1});
}

}  // namespace
