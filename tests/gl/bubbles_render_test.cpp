// The bubble renderers over a known background, with every control value 0 (eye at
// distance 5, field of view 50 degrees) and a plain blue cube map. With
// MODULARIS_BUBBLES_PNG set, the picture of the plain renderer is written there.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bubbles/bubbles.hpp"
#include "bubbles/holes.hpp"
#include "../unit/fx_fixture.hpp"
#include "bubbles_support.hpp"
#include "fx/camera.hpp"
#include "fx/kaleidoscope.hpp"
#include "gl/cube_map.hpp"
#include "gl/shaders.hpp"

namespace {

using bubbles::Bubble;
using bubbles_test::kSize;
using bubbles_test::Picture;
using bubbles_test::readPicture;
using Pair = std::pair<int64_t, int64_t>;

constexpr float kBg = 0.4f;            // the background grey
constexpr int kBgByte = 102;           // kBg in bytes
const Vec3 kLight{5.0f, 5.0f, 3.0f};   // well aside, so no highlight at the centre
const Vec3 kColour{0.5f, 0.5f, 0.5f};
const Vec3 kSky{0.2f, 0.4f, 1.0f};      // what the bubbles reflect

class Bubbles : public bubbles_test::Drawing {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Drawing::SetUp());
    cube_ = gl::mkCubeMap(gl::rgb_u8, 8, [](Vec3) { return kSky; }, true);
  }
  void TearDown() override {
    glDeleteTextures(1, &cube_);
    Drawing::TearDown();
  }
  GLuint program(const char* name) const { return gl::linkedPrograms()->at(name).program; }
  static GLint current() {
    GLint p = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &p);
    return p;
  }
  GLuint cube_ = 0;
};

// Grey level of a pixel (mean of the three channels).
int grey(const Picture& p, int x, int y) {
  const auto c = p.at(x, y);
  return (c[0] + c[1] + c[2]) / 3;
}

TEST_F(Bubbles, DarkCentreShowsTheBackgroundAndTheRimIsBright) {
  clearTo(kBg, kBg, kBg);
  const std::array<Bubble, 1> one{Bubble{{0, 0, 0}, 1.0f}};
  bubbles::buborekok(cube_, Pair{-1, -1}, kLight, kColour, std::span<const Bubble>(one));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const Picture pic = readPicture();
  pic.writeIfAsked("MODULARIS_BUBBLES_PNG");

  // The sphere (radius 1 seen from 5 with a 50 degree opening) spans about 56 pixels
  // around the window centre.
  const int c = kSize / 2;
  EXPECT_NEAR(grey(pic, c, c), kBgByte, 12) << "the centre lets the background through";
  EXPECT_LE(grey(pic, c, c), kBgByte + 2);
  EXPECT_LT(std::abs(pic.at(c, c)[2] - pic.at(c, c)[0]), 15) << "hardly any reflection at the centre";
  int rim = 0, rimAt = 0;
  for (int r = 30; r < 70; ++r)
    if (pic.at(c + r, c)[2] > rim) rim = pic.at(c + r, c)[2], rimAt = r;
  EXPECT_GT(rim, kBgByte + 80) << "bright rim reflecting the sky";
  EXPECT_GT(rimAt, 45);
  EXPECT_LT(rimAt, 60);
  // Outside the sphere, inside its quad and beyond it, the background stays as it was.
  for (auto [x, y] : {std::pair{c + 70, c}, std::pair{c + 42, c + 42}, std::pair{5, 5}})
    EXPECT_EQ(grey(pic, x, y), kBgByte) << x << "," << y;
  // Symmetric about the centre lines (light aside changes only the tint, not the outline).
  for (int r : {20, 50})
    EXPECT_NEAR(grey(pic, c + r, c), grey(pic, c - r - 1, c), 25) << r;

  // State left behind: blending and depth test off, the bubble program current.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(static_cast<GLuint>(current()), program("buborek"));
}

TEST_F(Bubbles, MetalPairPicksTheProgramByIndex) {
  clearTo(kBg, kBg, kBg);
  const std::array<Bubble, 2> two{Bubble{{-1.2f, 0, 0}, 0.8f}, Bubble{{1.2f, 0, 0}, 0.8f}};
  bubbles::buborekok(cube_, Pair{1, 1}, kLight, kColour, std::span<const Bubble>(two));
  const Picture pic = readPicture();
  const int c = kSize / 2, off = 62;  // the centres' pixels
  // The metal ball reflects the sky over its whole face; the soap bubble's centre stays clear.
  const auto soap = pic.at(c - off, c), metal = pic.at(c + off, c);
  EXPECT_NEAR(grey(pic, c - off, c), kBgByte, 14);
  EXPECT_LT(std::abs(soap[2] - soap[0]), 15);
  EXPECT_GT(metal[2] - metal[0], 35);
  EXPECT_EQ(static_cast<GLuint>(current()), program("buborek_metal"));

  // An empty list draws nothing and keeps the program current before it.
  clearTo(kBg, kBg, kBg);
  gl::setShader("refmap");
  bubbles::buborekok(cube_, Pair{0, 0}, kLight, kColour, std::span<const Bubble>());
  EXPECT_EQ(grey(readPicture(), c, c), kBgByte);
  EXPECT_EQ(static_cast<GLuint>(current()), program("refmap"));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(Bubbles, KaleidoscopeMirrorsEveryBubbleIntoFourPanes) {
  // Centre x and y of the same sign and of opposite signs, each straddling both axes so
  // that it reaches the top-left pane: both appear mirrored in all four panes (the quad
  // faces the eye whatever the signs, so the mirror-matched culling keeps it).
  for (const Bubble& b : {Bubble{{0.3f, 0.4f, 0}, 1.0f}, Bubble{{-0.3f, 0.4f, 0}, 1.0f}}) {
    glDisable(GL_SCISSOR_TEST);
    clearTo(kBg, kBg, kBg);
    const std::array<Bubble, 1> one{b};
    bubbles::buborekok_fasz(cube_, Pair{0, 0}, kLight, kColour, std::span<const Bubble>(one));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDisable(GL_SCISSOR_TEST);
    const Picture pic = readPicture();
    int changed = 0, asymmetric = 0;
    for (int y = 0; y < kSize; y += 2)
      for (int x = 0; x < kSize; x += 2) {
        const int g = grey(pic, x, y);
        changed += g != kBgByte;
        asymmetric += std::abs(g - grey(pic, kSize - 1 - x, y)) > 8;
        asymmetric += std::abs(g - grey(pic, x, kSize - 1 - y)) > 8;
      }
    EXPECT_GT(changed, 400) << b.first.x;
    EXPECT_LT(asymmetric, changed / 50) << "four mirrored panes, centre x " << b.first.x;
  }
  // State left behind: blending off, culling on with the last pane's choice, depth test
  // on, the scissor test on with the bottom-right box.
  clearTo(kBg, kBg, kBg);
  const std::array<Bubble, 1> same{Bubble{{0.3f, 0.4f, 0}, 1.0f}};
  bubbles::buborekok_fasz(cube_, Pair{0, 0}, kLight, kColour, std::span<const Bubble>(same));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint cull = 0, box[4] = {};
  glGetIntegerv(GL_CULL_FACE_MODE, &cull);
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(cull, GL_BACK);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ((std::array<GLint, 4>{box[0], box[1], box[2], box[3]}), (std::array<GLint, 4>{128, 0, 128, 128}));
}

TEST_F(Bubbles, PrePassesRunLargestScaleFirstAndOpenTheColourMaskAfter) {
  // Every control value 0: the force factor is to01(0) = 0.5.
  std::vector<float> scales;
  auto camera = [&](fx::PreAction pre) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    pre();
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    scales.push_back(m[0]);
    glMatrixMode(GL_MODELVIEW);
  };
  int draws = 0;
  std::vector<GLint> programsSeen;
  bubbles::kurd_ki_olajjal(3, camera, [&] {
    ++draws;
    programsSeen.push_back(current());
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ((std::array<GLboolean, 4>{mask[0], mask[1], mask[2], mask[3]}),
              (std::array<GLboolean, 4>{GL_TRUE, GL_FALSE, GL_FALSE, GL_FALSE}));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
  });
  EXPECT_EQ(scales, (std::vector<float>{0.25f, 0.5f, 1.0f}));
  EXPECT_EQ(draws, 3);
  for (GLint p : programsSeen) EXPECT_EQ(static_cast<GLuint>(p), program("firstpass"));
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]) << "the full colour mask is back";

  scales.clear();
  bubbles::kurd_ki_olajjal(0, camera, [&] { ++draws; });
  bubbles::kurd_ki_olajjal(-2, camera, [&] { ++draws; });
  EXPECT_TRUE(scales.empty());
  EXPECT_EQ(draws, 3);
}

TEST_F(Bubbles, HoleBubblesWriteRedAndDepthAndNoForeignLocations) {
  clearTo(kBg, kBg, kBg);
  while (glGetError() != GL_NO_ERROR) {
  }
  const std::array<Bubble, 1> one{Bubble{{0, 0, 0}, 1.0f}};
  bubbles::buborekok_lyuk(cube_, Pair{0, 0}, kLight, kColour, std::span<const Bubble>(one));
  // "firstpass" has none of the bubble uniforms: nothing was uploaded into it.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(static_cast<GLuint>(current()), program("firstpass"));
  const Picture pic = readPicture();
  const int c = kSize / 2;
  const auto mid = pic.at(c, c);
  EXPECT_EQ(mid[0], 255) << "red written inside the quad";
  EXPECT_EQ(mid[1], kBgByte);
  EXPECT_EQ(mid[2], kBgByte);
  EXPECT_EQ(pic.at(5, 5), (std::array<int, 3>{kBgByte, kBgByte, kBgByte}));
  float depth = 1.0f;
  glReadPixels(c, c, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_LT(depth, 1.0f);
  // What comes after writes every channel again.
  glDisable(GL_SCISSOR_TEST);
  clearTo(0.0f, 1.0f, 0.0f);
  EXPECT_EQ(readPicture().at(c, c), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(Bubbles, HoleBubblesUploadIntoTheCallersProgram) {
  clearTo(kBg, kBg, kBg);
  GLPROC(PFNGLACTIVETEXTUREPROC, glActiveTexture)(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
  gl::setShader("buborek_lyuk");
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
  const std::array<Bubble, 1> one{Bubble{{0.3f, 0.4f, 0}, 0.75f}};
  bubbles::buborekok_kaleid(0u, Pair{0, 0}, kLight, kColour, std::span<const Bubble>(one));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const GLuint p = program("buborek_lyuk");
  EXPECT_EQ(static_cast<GLuint>(current()), p);
  GLfloat rr = 0, centre[3] = {};
  const auto& uniforms = gl::linkedPrograms()->at("buborek_lyuk").uniforms;
  GLPROC(PFNGLGETUNIFORMFVPROC, glGetUniformfv)(p, uniforms.at("radiussquare").location, &rr);
  GLPROC(PFNGLGETUNIFORMFVPROC, glGetUniformfv)(p, uniforms.at("center").location, centre);
  EXPECT_EQ(rr, 0.75f * 0.75f);
  EXPECT_EQ((std::array<float, 3>{centre[0], centre[1], centre[2]}), (std::array<float, 3>{0.3f, 0.4f, 0.0f}));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  glDisable(GL_SCISSOR_TEST);
  int changed = 0;
  const Picture pic = readPicture();
  for (int y = 0; y < kSize; y += 2)
    for (int x = 0; x < kSize; x += 2) changed += grey(pic, x, y) != kBgByte;
  EXPECT_GT(changed, 200);
}

}  // namespace

namespace {

// Group 0 slots 7..15 (horizon, turn, tilt, distance, field of view, target x, y, z, roll)
// held at values that are all non-zero, from music time 1000 ms on.
constexpr std::array<float, 9> kCameraSlots{0.9f, 0.3f, -0.2f, 0.4f, 0.1f, 0.2f, -0.1f, 0.3f, 0.15f};
void holdCameraSlots() {
  fx_test::useRandomTableNoise();  // the clips' noise reads them
  std::vector<fx_test::Control> held;
  for (int i = 0; i < 9; ++i) held.push_back({0, 7 + i, kCameraSlots[static_cast<std::size_t>(i)]});
  fx_test::holdControls(held, 1000.0f);
}

// The projection the toolkit camera loads for these nine values, planes and, in the
// kaleidoscope, the last pane's pre-action.
std::array<float, 16> cameraProjection(const std::array<float, 9>& v, float nearZ, float farZ, bool kaleidoscope) {
  platform::setDefaultState();
  if (kaleidoscope)
    fx::caleidoscope4([&](fx::PreAction pre, Vec3) { fx::camera_pp(v, pre, {nearZ, farZ}); });
  else
    fx::camera_pp(v, fx::PreAction{}, {nearZ, farZ});
  glDisable(GL_SCISSOR_TEST);
  return testgl::matrix(GL_PROJECTION_MATRIX);
}

}  // namespace

// Each renderer's camera with every camera value non-zero: the plain renderer and the two
// hole renderers force horizon, turn and tilt to 0 and pass the other six on with near 0.5
// and far 30; the kaleidoscope variant passes all eight of slots 8..15 on with near 1 and
// far 20. The eye of the shaders sits at (0, 0, (distance + 1) * 5) = (0, 0, 7).
TEST_F(Bubbles, EachRendererLoadsItsCameraOfTheControlValues) {
  holdCameraSlots();
  ASSERT_EQ(fx::Values<9>(0, 7).v, kCameraSlots);
  const std::array<float, 9> flat{0, 0, 0, 0.4f, 0.1f, 0.2f, -0.1f, 0.3f, 0.15f};
  const std::array<float, 9> turning{0, 0.3f, -0.2f, 0.4f, 0.1f, 0.2f, -0.1f, 0.3f, 0.15f};
  const std::array<Bubble, 1> one{Bubble{{0.3f, 0.4f, 0}, 1.0f}};
  const std::span<const Bubble> list(one);
  const Pair noMetal{5, 5};
  struct {
    const char* name;
    std::function<void()> draw;
    const std::array<float, 9>& values;
    float nearZ, farZ;
    bool kaleidoscope, eye;
  } cases[] = {
      {"buborekok", [&] { bubbles::buborekok(cube_, noMetal, kLight, kColour, list); }, flat, 0.5f, 30.0f, false, true},
      {"buborekok_fasz", [&] { bubbles::buborekok_fasz(cube_, noMetal, kLight, kColour, list); }, turning, 1.0f,
       20.0f, true, true},
      {"buborekok_lyuk", [&] { bubbles::buborekok_lyuk(cube_, noMetal, kLight, kColour, list); }, flat, 0.5f, 30.0f,
       false, false},
      {"buborekok_kaleid", [&] { bubbles::buborekok_kaleid(cube_, noMetal, kLight, kColour, list); }, flat, 0.5f,
       30.0f, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::setDefaultState();
    clearTo(kBg, kBg, kBg);
    c.draw();
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const std::array<float, 16> got = testgl::matrix(GL_PROJECTION_MATRIX);
    if (c.eye) {
      std::array<float, 4> eye{};
      const GLuint p = program("buborek");
      ASSERT_EQ(static_cast<GLuint>(current()), p);
      GLPROC(PFNGLGETUNIFORMFVPROC, glGetUniformfv)(p, gl::getUniformLoc("buborek", "eyevec").get(), eye.data());
      EXPECT_EQ(eye[0], 0.0f);
      EXPECT_EQ(eye[1], 0.0f);
      EXPECT_FLOAT_EQ(eye[2], 7.0f);
    }
    const std::array<float, 16> want = cameraProjection(c.values, c.nearZ, c.farZ, c.kaleidoscope);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "element " << i;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  platform::setDefaultState();
}
