// The camera and the light drivers, read back from GL.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "../unit/failure_of.hpp"
#include "fx/camera.hpp"
#include "fx/lights.hpp"
#include "fx_support.hpp"
#include "math/color.hpp"

namespace {

using fxgl::uniform1;
using fxgl::uniform3;

// Returns the 16 values in GL's column-major order.
std::array<double, 16> matrix(GLenum which) {
  std::array<double, 16> m{};
  glGetDoublev(which, m.data());
  return m;
}
// Column-major products, as GL multiplies.
std::array<double, 16> mul(const std::array<double, 16>& a, const std::array<double, 16>& b) {
  // Element (row rr, column c) is at c * 4 + rr; translation() therefore keeps x, y, z at 12, 13,
  // 14.
  std::array<double, 16> r{};
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr)
      for (int k = 0; k < 4; ++k) r[static_cast<std::size_t>(c * 4 + rr)] += a[static_cast<std::size_t>(k * 4 + rr)] * b[static_cast<std::size_t>(c * 4 + k)];
  return r;
}
// The matrix glFrustum multiplies in, column by column. The third column holds the offsets and -1
// in the w row; the fourth holds -2fn / (f - n).
std::array<double, 16> frustum(double l, double r, double b, double t, double n, double f) {
  return {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
          0, 0, -2 * f * n / (f - n), 0};
}
std::array<double, 16> translation(double x, double y, double z) {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}
std::array<double, 16> scaling(double x, double y, double z) {
  return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}
// Compares with a tolerance of 1e-5, because driver float rounding defeats exact equality; the
// failing index is reported.
void expectMatrix(const std::array<double, 16>& got, const std::array<double, 16>& want) {
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "element " << i;
}

// A 1920x1080 window gives the camera an aspect of 16/9. TearDown restores 256x256 and the default
// state for later tests.
class FxCameraGL : public fx_test::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    platform::setWindowResolution(1920, 1080);
    platform::setDefaultState();
    glMatrixMode(GL_MODELVIEW);
    // A modelview that is not the identity, so the tests can check that the camera writes only the
    // projection.
    glTranslatef(1, 2, 3);  // the camera must leave this alone
  }
  void TearDown() override {
    platform::setWindowResolution(256, 256);
    platform::setDefaultState();
    FxTest::TearDown();
  }
};

TEST_F(FxCameraGL, NineZerosAndAMirroringPreAction) {
  const auto modelview = matrix(GL_MODELVIEW_MATRIX);
  // Off before the call, so the check after it shows that camera_pp turns depth testing on.
  glDisable(GL_DEPTH_TEST);
  const Mat4 m = fx::camera_pp(std::vector<float>(9, 0.0f), fx::PreAction{}, {1.0f, 30.0f});
  EXPECT_EQ(m, idmtx<Mat4>());
  // Nine zeros are expected to give 50 degrees: t = tan(25°) ≈ 0.466 is the half width at near
  // distance 1, and the half height is t / (16/9) ≈ 0.262. The view then moves 5 back.
  const double t = static_cast<double>(std::tan(50.0f * 0.5f * 0.017453292f));
  const auto plain = mul(frustum(-t, t, -t / (16.0 / 9), t / (16.0 / 9), 1, 30), translation(0, 0, -5));
  expectMatrix(matrix(GL_PROJECTION_MATRIX), plain);
  expectMatrix(matrix(GL_MODELVIEW_MATRIX), modelview);
  EXPECT_EQ(fxgl::geti(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_TRUE(fxgl::on(GL_DEPTH_TEST));
  EXPECT_EQ(fxgl::geti(GL_DEPTH_FUNC), GL_LESS);

  // Counts calls, to show the pre-action runs exactly once for each camera_pp call.
  int runs = 0;
  auto mirror = [&] {
    ++runs;
    glScalef(-1, 1, 1);
  };
  const Mat4 m2 = fx::camera_pp(std::vector<float>(9, 0.0f), mirror, {1.0f, 30.0f});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(m2, m);
  // The scale sits left of the frustum: the pre-action acts on the projection before the frustum
  // is multiplied in, while the returned matrix stays the same.
  expectMatrix(matrix(GL_PROJECTION_MATRIX), mul(scaling(-1, 1, 1), plain));

  // The camera with all controls 0 is camera_pp of nine zeros with (1, 80).
  fx::camera();
  expectMatrix(matrix(GL_PROJECTION_MATRIX),
               mul(frustum(-t, t, -t / (16.0 / 9), t / (16.0 / 9), 1, 80), translation(0, 0, -5)));
}

TEST_F(FxCameraGL, TargetAndTurnsOnTheProjection) {
  // The values 0.5, 0.25 and 0.125 are expected to show up as the translation (0.5, -0.25, -0.125)
  // below.
  const std::vector<float> v{0, 0, 0, 1, 1, 0.5f, 0.25f, 0.125f, 1};  // distance 10, fov 90, roll 1
  fx::camera_pp(v, fx::PreAction{}, {1.0f, 20.0f});
  const double a = 16.0 / 9;
  // tan(45°) = 1, so the bounds are ±1 across and ±0.5625 up and down.
  const double t = static_cast<double>(std::tan(90.0f * 0.5f * 0.017453292f));
  auto want = mul(frustum(-t, t, -t / a, t / a, 1, 20), translation(0, 0, -10));
  want = mul(want, translation(0.5, -0.25, -0.125));
  // Scaling by (-1, -1, 1) is the exact 180-degree turn, so sin and cos rounding cannot creep into
  // the expectation.
  want = mul(want, scaling(-1, -1, 1));  // -180 degrees about z
  expectMatrix(matrix(GL_PROJECTION_MATRIX), want);
}

// Eight values instead of nine.
TEST_F(FxCameraGL, WrongCountRunsNothing) {
  const auto projection = matrix(GL_PROJECTION_MATRIX);
  const auto modelview = matrix(GL_MODELVIEW_MATRIX);
  int runs = 0;
  auto pre = [&] { ++runs; };
  // failureOf returns the failure text, and this exact message is required.
  EXPECT_EQ(failureOf([&] { fx::camera_pp(std::vector<float>(8, 0.0f), pre, {1.0f, 10.0f}); }),
            "Effects/Common:(165,0)-(184,9): Non-exhaustive patterns in function camera''");
  // Neither the pre-action nor any matrix change may happen before the count is rejected.
  EXPECT_EQ(runs, 0);
  expectMatrix(matrix(GL_PROJECTION_MATRIX), projection);
  expectMatrix(matrix(GL_MODELVIEW_MATRIX), modelview);
}

// ---- light drivers

class FxLightsGL : public fx_test::FxTest {
 protected:
  // Links the programs once for the suite, before its first test.
  static void SetUpTestSuite() { glres::linkDemoPrograms(); }
  void TearDown() override {
    // Unbinds the program so that the next test starts on the fixed pipeline.
    GLPROC(PFNGLUSEPROGRAMPROC, glUseProgram)(0);
    FxTest::TearDown();
  }
  // The default light colour; its exact floats are pinned in the first test so that EXPECT_EQ
  // stays exact.
  const Vec3 grey = hsl2rgb(0.5f, 0.5f, 0.5f);
};

TEST_F(FxLightsGL, FlatShadingDefaults) {
  ASSERT_EQ(grey, (Vec3{0.25f, 0.75000006f, 0.75f}));
  for (const char* program : {"flatshading", "flatshading_lyuk"}) {
    // With an identity camera, lights 0 and 1 take the defaults (0, 0, 4) and grey, light 2 takes
    // the given position and colour, and the last argument of -1 leaves falloff[2] at 0.
    fx::flatshading_sh(program, false, idmtx<Mat4>(), {1, 1, 1}, {7, 8, 9}, {0.1f, 0.2f, 0.3f}, -1.0f);
    EXPECT_EQ(static_cast<GLuint>(fxgl::geti(GL_CURRENT_PROGRAM)), gl::getProgram1(program));
    EXPECT_EQ(uniform3(program, "lights[0]"), (Vec3{0, 0, 4}));
    EXPECT_EQ(uniform3(program, "lights[1]"), (Vec3{0, 0, 4}));
    EXPECT_EQ(uniform3(program, "lights[2]"), (Vec3{7, 8, 9}));
    EXPECT_EQ(uniform3(program, "colors[0]"), grey);
    EXPECT_EQ(uniform3(program, "colors[1]"), grey);
    EXPECT_EQ(uniform3(program, "colors[2]"), (Vec3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(uniform1(program, "falloff[0]"), 1.0f);
    EXPECT_EQ(uniform1(program, "falloff[1]"), 1.0f);
    EXPECT_EQ(uniform1(program, "falloff[2]"), 0.0f);
    EXPECT_EQ(uniform3(program, "ambient"), 0.5f * grey);
  }
  // The wrappers: a black third light at the camera image of the origin, falloff 1.
  const Mat4 moved{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
  fx::flatshading(false, moved);
  // (0, 0, 4) moved by (1, 2, 3) gives (1, 2, 7); the third light at the origin becomes (1, 2, 3).
  EXPECT_EQ(uniform3("flatshading", "lights[0]"), (Vec3{1, 2, 7}));
  EXPECT_EQ(uniform3("flatshading", "lights[2]"), (Vec3{1, 2, 3}));
  EXPECT_EQ(uniform3("flatshading", "colors[2]"), (Vec3{0, 0, 0}));
  EXPECT_EQ(uniform1("flatshading", "falloff[2]"), 1.0f);
}

TEST_F(FxLightsGL, MirrorAndCameraMoveTheLights) {
  // Light 1 turned by 0.5 (to +x), light 2 tilted by 1 (to -y), distances 4.
  hold({{0, 40, 0.5f}, {0, 45, 1.0f}, {0, 43, 2.0f}, {0, 46, -1.0f}});
  // The x mirror sends light 1, turned to +x, to x = -4.
  fx::flatshading_caleid(false, idmtx<Mat4>(), {-1, 1, 1});
  const Vec3 l1 = uniform3("flatshading", "lights[0]"), l2 = uniform3("flatshading", "lights[1]");
  EXPECT_NEAR(l1.x, -4.0f, 1e-5f);
  EXPECT_NEAR(l1.z, 0.0f, 1e-5f);
  const float d2 = 4.0f / std::exp(1.0f);
  EXPECT_NEAR(l2.y, -d2, 1e-5f);
  EXPECT_EQ(uniform1("flatshading", "falloff[0]"), 3.0f);
  // A camera turn of a quarter about y takes +x to -z: the lights follow it.
  const Mat4 turn = m4_rotate(3.1415927f / 2, vecy);
  // Without a mirror, only the camera's turn moves the lights.
  fx::flatshading_caleid(false, turn, {1, 1, 1});
  const Vec3 t1 = uniform3("flatshading", "lights[0]");
  EXPECT_NEAR(t1.x, 0.0f, 1e-5f);
  EXPECT_NEAR(t1.z, -4.0f, 1e-5f);
}

TEST_F(FxLightsGL, SecondFlatDriver) {
  const Mat4 moved{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
  // The seventh argument lands in lights[1]: (1, 0, 0) + (1, 2, 3) = (2, 3, 4). The sixth lands in
  // lights[2]: (-1, 0, 0) + (1, 2, 3) = (0, 2, 3).
  fx::flatshading_ppp("flatshading", false, moved, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, 0.0f, {-1, 0, 0}, {1, 0, 0}, -1.0f);
  EXPECT_EQ(uniform3("flatshading", "lights[0]"), (Vec3{1, 2, 7}));
  EXPECT_EQ(uniform3("flatshading", "lights[1]"), (Vec3{2, 3, 4}));
  EXPECT_EQ(uniform3("flatshading", "lights[2]"), (Vec3{0, 2, 3}));
  EXPECT_EQ(uniform3("flatshading", "colors[0]"), grey);
  EXPECT_EQ(uniform3("flatshading", "colors[1]"), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(uniform1("flatshading", "falloff[1]"), 1.0f);
  EXPECT_EQ(uniform1("flatshading", "falloff[2]"), 0.0f);
  EXPECT_EQ(uniform3("flatshading", "ambient"), 0.5f * grey);
  // Slots 44..47, 51 and 55 place and colour only a marker: no uniform changes.
  hold({{0, 44, 0.3f}, {0, 45, 0.2f}, {0, 46, 0.7f}, {0, 47, 0.9f}, {0, 51, 0.4f}, {0, 52, 0.6f}, {0, 55, -0.5f}});
  fx::flatshading_pp(false, moved, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, 0.0f, {-1, 0, 0}, {1, 0, 0}, -1.0f);
  EXPECT_EQ(uniform3("flatshading", "lights[0]"), (Vec3{1, 2, 7}));
  EXPECT_EQ(uniform3("flatshading", "colors[0]"), grey);
  EXPECT_EQ(uniform1("flatshading", "falloff[0]"), 1.0f);
  EXPECT_EQ(uniform1("flatshading", "falloff[1]"), 1.0f);
}

TEST_F(FxLightsGL, ReflectionMapDriver) {
  // The last argument, 3, is the texture unit that the refmap sampler is set to, checked below.
  fx::refmap(false, idmtx<Mat4>(), {0, 0, 4}, 3);
  EXPECT_EQ(uniform3("refmap", "lights[0]"), (Vec3{0, 0, 4}));
  EXPECT_EQ(uniform3("refmap", "lights[1]"), (Vec3{0, 0, 4}));
  EXPECT_EQ(uniform3("refmap", "colors[1]"), grey);
  EXPECT_EQ(uniform1("refmap", "falloff[1]"), 1.0f);
  EXPECT_EQ(uniform3("refmap", "eyevec"), (Vec3{0, 0, 4}));
  // Starts at -1 so that a read which does not happen shows up.
  GLint unit = -1;
  GLPROC(PFNGLGETUNIFORMIVPROC, glGetUniformiv)(gl::getProgram1("refmap"),
      GLPROC(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)(gl::getProgram1("refmap"), "refmap"), &unit);
  EXPECT_EQ(unit, 3);
  const Mat4 moved{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
  // The translation shifts the eye (0, 0, 4) to (1, 2, 7).
  fx::refmap_p("refmap", false, moved, {0, 0, 4}, 0);
  EXPECT_EQ(uniform3("refmap", "eyevec"), (Vec3{1, 2, 7}));
  EXPECT_EQ(uniform3("refmap", "lights[1]"), (Vec3{1, 2, 7}));
  // A turned camera without translation: the eye is 4 times the camera's third vector.
  const Mat4 turn = m4_rotate(0.7f, vecx);
  fx::refmap(false, turn, {0, 0, 4}, 0);
  // turn.z is the matrix's third column; with no translation, the eye is 4 times it.
  EXPECT_EQ(uniform3("refmap", "eyevec"), (Vec3{4 * turn.z.x, 4 * turn.z.y, 4 * turn.z.z}));
  // The ambient slots and the alphas change nothing.
  const Vec3 before = uniform3("refmap", "colors[0]");
  hold({{0, 51, 0.4f}, {0, 55, -0.5f}, {0, 56, 0.5f}, {0, 59, -1.0f}});
  fx::refmap(false, turn, {0, 0, 4}, 0);
  EXPECT_EQ(uniform3("refmap", "colors[0]"), before);
  EXPECT_EQ(uniform3("refmap", "lights[0]"), (Vec3{4 * turn.z.x, 4 * turn.z.y, 4 * turn.z.z}));
}

TEST_F(FxLightsGL, MarkersUseTheFixedPipelineFirst) {
  fxgl::Surface s(32, 32);
  s.clear(0.0f);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // -8..8 on both axes puts the origin at pixel (16, 16) of the 32x32 target.
  glOrtho(-8, 8, -8, 8, -8, 8);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_DEPTH_TEST);
  // true draws the light markers with the fixed pipeline before the program is bound; point size
  // 15 and the last colour are left behind.
  fx::flatshading_sh("flatshading", true, idmtx<Mat4>(), {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 0.0f);
  EXPECT_EQ(static_cast<GLuint>(fxgl::geti(GL_CURRENT_PROGRAM)), gl::getProgram1("flatshading"));
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 15.0f);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 1.0f);  // light 3's colour is the last one set
  EXPECT_EQ(colour[1], 0.0f);
  // The point of light 3 at the origin shows red in the middle.
  const auto px = s.pixels();
  EXPECT_EQ(fxgl::Surface::red(px, 32, 16, 16), 255);
  // Restores the point size for the tests that follow.
  glPointSize(1.0f);
}

}  // namespace
