// The two knot scenes drawn into an offscreen surface: the uniforms they leave in their
// programs, the cube-map state of the growing tube, and what they draw. With
// MODULARIS_TEST_PNG_DIR set, the pictures are written there.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "fx/camera.hpp"
#include "fx/lights.hpp"
#include "fx_support.hpp"
#include "gl/cube_map.hpp"
#include "knots/build.hpp"
#include "knots/scenes.hpp"

namespace {

using fxgl::uniform1;
using fxgl::uniform3;

float msAtBeat(double beat) { return float(beat * 60000.0 / 105.0); }

void expectNear3(Vec3 got, Vec3 want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

int litPixels(const std::vector<uint8_t>& px) {
  int n = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) n += (px[i] | px[i + 1] | px[i + 2]) > 8;
  return n;
}

class KnotScenesGL : public fx_test::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(glres::linkDemoPrograms());
    // The first use builds the knots and prints their counts: keep the test output clean.
    ::testing::internal::CaptureStdout();
    knots::tubes();
    ::testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    GLPROC(PFNGLUSEPROGRAMPROC, glUseProgram)(0);  // the scenes leave their program current
    platform::setDefaultState();
    FxTest::TearDown();
  }
};

TEST_F(KnotScenesGL, OpeningKnotSetsItsLightsAndDrawsTheTube) {
  fxgl::Surface s(320, 180);
  const float t = msAtBeat(100.5);  // bar 25: the second knot
  hold({{0, 60, 0.5f}, {0, 61, -0.5f}, {0, 62, 0.2f}, {1, 0, 0.3f}, {1, 6, 0.4f}, {0, 8, 0.25f}}, t);
  s.clear(0);
  const Vec4 c1{1.0f, 0.5f, 0.25f, 0.0f}, c2{0.2f, 0.4f, 1.0f, 1.0f};
  knots::modular_az_elejen(0.75f, -0.25f, c1, -0.5f, 0.25f, c2);
  s.saveIfAsked("knot_opening.png");

  std::array<float, 9> cv{};
  cv[1] = 0.25f;  // beat 100: not mirrored
  const Mat4 cam = fx::cameraParams(cv).rotation;
  expectNear3(uniform3("flatshading", "colors[1]"), {0.75f, 0.375f, 0.1875f}, 1e-6f, "colour 1");
  expectNear3(uniform3("flatshading", "colors[2]"), {0.05f, 0.1f, 0.25f}, 1e-6f, "colour 2");
  EXPECT_NEAR(uniform1("flatshading", "falloff[1]"), 1.6f, 1e-6f);
  EXPECT_NEAR(uniform1("flatshading", "falloff[2]"), 1.6f, 1e-6f);
  expectNear3(uniform3("flatshading", "lights[1]"), vec4to3(Vec4{3.0f, 2.0f, 2.5f, 1.0f} * cam), 1e-5f, "light 1");
  expectNear3(uniform3("flatshading", "lights[2]"), vec4to3(Vec4{-2.0f, -2.0f, 2.5f, 1.0f} * cam), 1e-5f, "light 2");
  const int lit = litPixels(s.pixels());
  EXPECT_GT(lit, 320 * 180 / 200);
  EXPECT_LT(lit, 320 * 180 / 2);
}

TEST_F(KnotScenesGL, GrowingTubeBindsTheCubeMapAndGrowsWithinTheBar) {
  fxgl::Surface s(320, 180);
  const GLuint cube = gl::mkCubeMap(gl::rgb_u8, 8, [](Vec3 d) { return Vec3{0.5f + 0.5f * d.x, 0.5f, 0.5f + 0.5f * d.z}; }, true);
  auto drawAt = [&](double beat) {
    hold({{1, 6, 0.2f}}, msAtBeat(beat));
    s.clear(0);
    platform::setDefaultState();
    knots::cso_novekszik(cube);
    return litPixels(s.pixels());
  };
  const int early = drawAt(176.4);  // a tenth of bar 44 (knot 1)
  const int half = drawAt(177.6);
  const int whole = drawAt(179.5);
  s.saveIfAsked("knot_growing.png");
  EXPECT_GT(early, 0);
  EXPECT_LT(early, half);
  EXPECT_LT(half, whole);

  EXPECT_EQ(fxgl::geti(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(knots::cubeMapBinding.get(), cube);
  EXPECT_FALSE(fxgl::on(GL_TEXTURE_CUBE_MAP));
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP);
  // The eye at (0, 0, 4) through the camera (all camera controls 0 here).
  const std::array<float, 9> zeros{};
  const std::array<float, 8> none{};
  const Mat4 cam = fx::cameraParams(zeros).rotation;
  expectNear3(uniform3("refmap", "eyevec"), fx::refmapLights(none, none, cam, {0, 0, 4}, 0).eyevec, 1e-6f, "eye");
  glDeleteTextures(1, &cube);
}

}  // namespace
