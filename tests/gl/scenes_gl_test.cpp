// The scene script under a GL context: the start-up materials, the refraction pass and
// the alien cube's windings.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../unit/failure_of.hpp"
#include "../unit/fx_fixture.hpp"
#include "fx_support.hpp"
#include "fx/camera.hpp"
#include "gl/misc.hpp"
#include "gl/procs.hpp"
#include "glres_support.hpp"
#include "mesh/render.hpp"
#include "offscreen.hpp"
#include "platform/window.hpp"
#include "gl/shaders.hpp"
#include "scenes/crusher.hpp"
#include "scenes/director.hpp"
#include "scenes/holes.hpp"
#include "timeline/engine.hpp"
#include "scenes/materials.hpp"
#include "scenes/objects.hpp"
#include "scenes/refraction.hpp"
#include "scenes/scenes.hpp"
#include "scenes/services.hpp"

namespace {

// A colour and depth framebuffer of w x h, bound while it lives; the window size reports it.
class Target {
 public:
  Target(int w, int h) : fb_(w, h), w_(w), h_(h) {
    platform::setWindowResolution(w, h);
    platform::setDefaultState();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  ~Target() {
    fb_.release();
    // Leave the context as the other tests expect it.
    platform::setWindowResolution(256, 256);
    platform::setDefaultState();
    GLPROC(PFNGLUSEPROGRAMPROC, glUseProgram)(0);
    glCullFace(GL_BACK);
  }
  // The RGBA pixel at the flat position (x, y) of the orthoX projection.
  std::array<uint8_t, 4> at(float x, float y) const {
    const float a = static_cast<float>(w_) / static_cast<float>(h_);
    const int px = std::clamp(static_cast<int>((x + 1.0f) * 0.5f * static_cast<float>(w_)), 0, w_ - 1);
    const int py = std::clamp(static_cast<int>((y * a + 1.0f) * 0.5f * static_cast<float>(h_)), 0, h_ - 1);
    std::array<uint8_t, 4> p{};
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
  }
  std::vector<float> depth() const {
    std::vector<float> d(static_cast<std::size_t>(w_ * h_));
    glReadPixels(0, 0, w_, h_, GL_DEPTH_COMPONENT, GL_FLOAT, d.data());
    return d;
  }

 private:
  testgl::Offscreen fb_;
  int w_, h_;
};

// The pictures precalc reads, generated into Data/ of a scratch demo directory.
class ScenesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> face(8 * 8 * 3, 90), bump(16 * 16);
    for (std::size_t i = 0; i < bump.size(); ++i) bump[i] = static_cast<uint8_t>((i * 37) % 251);
    for (int f = 0; f < 6; ++f) glres::writeDataPng("kavics" + std::to_string(f) + ".png", 8, 8, 3, face);
    glres::writeDataPng("bumptextura01.png", 16, 16, 1, bump);
    glres::writeDataPng("bumptextura02.png", 16, 16, 1, bump);
    scenes::precalc();
  }
  glres::ScratchDemoDir dir;
};

std::vector<uint8_t> cubeFace(GLuint tex, GLenum face) {
  glBindTexture(GL_TEXTURE_CUBE_MAP, tex);
  std::vector<uint8_t> px(128 * 128 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(face, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return px;
}

}  // namespace

TEST_F(ScenesGl, PrecalcFillsItsCells) {
  const scenes::Materials& m = scenes::materials();
  for (const auto* c : {&m.refmaptex, &m.lightmap, &m.normalmap1, &m.normalmap2}) {
    EXPECT_TRUE(c->filled()) << c->name();
    EXPECT_TRUE(glIsTexture(c->get())) << c->name();
  }
  EXPECT_EQ(m.doublealien.get().nvtx, 124416);
  EXPECT_EQ(m.singlealien.get().nvtx, 62208);
  EXPECT_NE(m.doublealien.get().bytes(), m.singlealien.get().bytes());
  EXPECT_FALSE(m.normalmap.filled());
  EXPECT_EQ(failureOf([&] { m.normalmap.get(); }), "scene material 'normalmap' read before it was built");

  // The light map: light from straight above.
  const auto top = cubeFace(m.lightmap.get(), GL_TEXTURE_CUBE_MAP_POSITIVE_Z);
  EXPECT_EQ(top[(64 * 128 + 64) * 3], 255);
  EXPECT_EQ(top[0], 112);  // a corner texel
  const auto bottom = cubeFace(m.lightmap.get(), GL_TEXTURE_CUBE_MAP_NEGATIVE_Z);
  EXPECT_TRUE(std::all_of(bottom.begin(), bottom.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScenesGl, RefractionPanesAndGaps) {
  ASSERT_NO_FATAL_FAILURE(glres::linkDemoPrograms());
  scenes::FrameInputs in;
  in.hsl1 = Vec3{0.5f, 0.5f, 0.5f};
  in.hsl2 = Vec3{0.1f, 0.5f, 0.5f};
  auto lit = [](std::array<uint8_t, 4> p) { return p[0] + p[1] + p[2] > 30; };
  {
    Target t(200, 100);
    in.db = 62;  // beat 31: four tall panes
    scenes::beginRefraction();
    scenes::finishRefraction(scenes::frameValues(in), scenes::materials());
    for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
      EXPECT_TRUE(lit(t.at(x, 0.0f))) << x;
      EXPECT_TRUE(lit(t.at(x, 0.4f))) << x;
      EXPECT_FALSE(lit(t.at(x, 0.47f))) << x;  // above the panes
    }
    for (float x : {-0.99f, -0.5f, 0.0f, 0.5f, 0.99f}) EXPECT_FALSE(lit(t.at(x, 0.0f))) << x;  // the gaps
    // After the pass the light map wraps with repeat again.
    GLPROC(PFNGLACTIVETEXTUREPROC, glActiveTexture)(GL_TEXTURE1);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    GLPROC(PFNGLACTIVETEXTUREPROC, glActiveTexture)(GL_TEXTURE0);
  }
  {
    Target t(200, 100);
    in.db = 80;  // beat 40: two rows of four
    scenes::beginRefraction();
    scenes::finishRefraction(scenes::frameValues(in), scenes::materials());
    for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
      EXPECT_TRUE(lit(t.at(x, 0.25f))) << x;
      EXPECT_TRUE(lit(t.at(x, -0.25f))) << x;
      EXPECT_FALSE(lit(t.at(x, 0.0f))) << x;  // between the rows
    }
    EXPECT_FALSE(lit(t.at(0.0f, 0.25f)));
    GLint prog = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &prog);
    EXPECT_EQ(prog, 0);
  }
  {
    Target t(200, 100);
    in.db = 272;  // beat 136: nothing drawn
    scenes::beginRefraction();
    scenes::finishRefraction(scenes::frameValues(in), scenes::materials());
    EXPECT_FALSE(lit(t.at(-0.75f, 0.25f)));
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Culling back faces keeps every outside face: the depth picture is that of no culling,
// while culling front faces leaves only the farther inside faces.
TEST_F(ScenesGl, SingleAlienOutsideSurvivesBackFaceCulling) {
  const mesh::VtxAr cube = scenes::materials().singlealien.get();
  auto draw = [&](int cull) {
    Target t(160, 160);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -4.5f);
    glRotatef(30, 1, 0, 0);
    glRotatef(40, 0, 1, 0);
    if (cull) {
      glEnable(GL_CULL_FACE);
      glCullFace(static_cast<GLenum>(cull));
    }
    mesh::vaRender(cube);
    return t.depth();
  };
  const auto none = draw(0), back = draw(GL_BACK), front = draw(GL_FRONT);
  int covered = 0, same = 0, farther = 0;
  for (std::size_t i = 0; i < none.size(); ++i) {
    if (none[i] >= 1.0f) continue;
    ++covered;
    if (back[i] == none[i]) ++same;
    if (front[i] > none[i]) ++farther;
  }
  EXPECT_GT(covered, 2000);
  EXPECT_GT(same, covered * 99 / 100);
  EXPECT_GT(farther, covered * 9 / 10);
}

// One hole pass uploads the ring of its copy to the hole program and leaves the second
// pass's state behind.
TEST_F(ScenesGl, HolePassUploadsItsRing) {
  ASSERT_NO_FATAL_FAILURE(glres::linkDemoPrograms());
  timeline::resetForTesting();  // no clips: every control value 0, so a = b = 0.5
  timeline::advance(0);
  Target t(200, 100);
  int views = 0;
  const scenes::ViewAction view = [&views](const scenes::PreAction& pre) {
    ++views;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    pre();
    glMatrixMode(GL_MODELVIEW);
  };
  scenes::holePass("flatshading_lyuk", view, scenes::materials().singlealien.get(), 0.5f, 1);
  EXPECT_EQ(views, 1);
  GLint prog = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &prog);
  EXPECT_EQ(static_cast<GLuint>(prog), gl::getProgram1("flatshading_lyuk"));
  auto uniform = [&](const char* name, int n) {
    std::array<float, 2> v{};
    GLPROC(PFNGLGETUNIFORMFVPROC, glGetUniformfv)(static_cast<GLuint>(prog),
                                                  gl::getUniformLoc("flatshading_lyuk", name).get(), v.data());
    return n == 1 ? v[0] : v[1];
  };
  EXPECT_EQ(uniform("screencenter", 1), 100.0f);
  EXPECT_EQ(uniform("screencenter", 2), 50.0f);
  EXPECT_EQ(uniform("minalpha", 1), 0.0f);
  EXPECT_EQ(uniform("radius1", 1), 12.5f);
  EXPECT_FLOAT_EQ(uniform("radius2", 1), 13.75f);
  EXPECT_NEAR(uniform("oneoverradiusdifference", 1), 0.8f, 1e-4f);
  // The projection carries the copy's scale.
  GLfloat proj[16];
  glGetFloatv(GL_PROJECTION_MATRIX, proj);
  EXPECT_EQ(proj[0], 0.5f);
  GLint depthFunc = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  EXPECT_EQ(depthFunc, GL_EQUAL);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDepthFunc(GL_LESS);
  timeline::resetForTesting();
}

// The object selector multiplies the current matrix by the object's uniform scale and by
// nothing else: 0.4 for the fractal cubes, 0.9 for the band (w = 0: built with radius 10,
// shrunk by 1), none for the alien cubes and the knot tubes. It never loads or pops.
TEST_F(ScenesGl, SelectorScalesTheCurrentMatrixByTheObjectsFactor) {
  timeline::resetForTesting();  // every control value 0
  timeline::advance(0);
  struct {
    scenes::Ojjekt object;
    float scale;
  } cases[] = {{scenes::Alien{true}, 1.0f},        {scenes::Alien{false}, 1.0f},   {scenes::Cso{2}, 1.0f},
               {scenes::CannedFraktal{}, 0.4f},    {scenes::FraktalKocka{}, 0.4f}, {scenes::Mobius{}, 0.9f}};
  auto expectScaled = [](const std::array<float, 16>& m, float s, const std::string& what) {
    for (std::size_t i = 0; i < 16; ++i) {
      const float want = i == 0 || i == 5 || i == 10 ? s : (i == 12 ? 1.0f : i == 13 ? 2.0f : i == 14 ? 3.0f : i == 15 ? 1.0f : 0.0f);
      EXPECT_NEAR(m[i], want, 1e-6f) << what << ", element " << i;
    }
  };
  for (const auto& c : cases) {
    platform::setDefaultState();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    const mesh::VtxAr va = scenes::ojjektszelektor(c.object, scenes::materials());
    EXPECT_GT(va.nvtx, 0);
    expectScaled(testgl::matrix(GL_MODELVIEW_MATRIX), c.scale, "object kind " + std::to_string(c.object.index()));
  }
  // Two selections without restoring the matrix in between compound: 0.4 * 0.4.
  glLoadIdentity();
  glTranslatef(1, 2, 3);
  scenes::ojjektszelektor(scenes::CannedFraktal{}, scenes::materials());
  scenes::ojjektszelektor(scenes::CannedFraktal{}, scenes::materials());
  expectScaled(testgl::matrix(GL_MODELVIEW_MATRIX), 0.4f * 0.4f, "twice the canned fractal");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  platform::setDefaultState();
  timeline::resetForTesting();
}

// The panes of the crushers and the fractal exhibit: the camera of the nine values with
// near plane 1 and the scene's far plane (20 for the crushers, which pass none), then
// "flatshading" with the third light (its falloff uploaded plus 1).
TEST_F(ScenesGl, FlatKaleidoscopePaneLoadsItsCameraAndThirdLight) {
  ASSERT_NO_FATAL_FAILURE(glres::linkDemoPrograms());
  timeline::resetForTesting();  // every control value 0
  timeline::advance(0);
  const std::array<float, 9> cam{0, 0.3f, -0.2f, 0.4f, 0.1f, 0.2f, -0.1f, 0.3f, 0.15f};
  const mesh::VtxAr cube = scenes::materials().singlealien.get();
  struct {
    bool crusher;
    float farZ;
    scenes::FlatLight light;
  } cases[] = {{true, 20.0f, {}}, {false, 30.0f, {Vec3{3, 0, 7}, Vec3{0.5f, 0.25f, 1}, 2.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.farZ);
    Target t(160, 90);
    if (c.crusher)
      scenes::flatKaleido(scenes::Kaleido::Plain, cam, cube);
    else
      scenes::flatKaleido(scenes::Kaleido::Plain, cam, cube, c.farZ, c.light);
    const std::array<float, 16> got = testgl::matrix(GL_PROJECTION_MATRIX);
    EXPECT_EQ(fxgl::uniform1("flatshading", "falloff[2]"), c.light.falloff + 1.0f);
    platform::setDefaultState();
    fx::camera_pp(cam, fx::PreAction{}, {1.0f, c.farZ});
    const std::array<float, 16> want = testgl::matrix(GL_PROJECTION_MATRIX);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "element " << i;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  timeline::resetForTesting();
}

// The two opening scenes under GL, every camera value and the light controls held at
// non-zero values at 600 ms (beat 1, two drum hits into the cycle), the director's points
// (0.75, -0.25) and (-0.25, 0.25). The alien cube: the camera turned 0.3 + 2 * 0.07, near 1,
// far 30, the lights at (3 x, -5 y, 2.5). The knot: the camera as held (no mirroring
// before beat 112), near 1, far 10, the lights at (4 x, -8 y, 2.5). Both carry the lights
// through the camera's turn as lights 1 and 2 of "flatshading", scale their colours by
// (0.5 + 1) / 2 and (-0.5 + 1) / 2, and upload the falloff 0.5 as 1.5.
TEST_F(ScenesGl, OpeningScenesLoadTheirCameraAndLights) {
  ASSERT_NO_FATAL_FAILURE(glres::linkDemoPrograms());
  fx_test::useRandomTableNoise();  // the clips' noise reads them
  const std::array<float, 9> slots{0.9f, 0.3f, -0.2f, 0.4f, 0.1f, 0.2f, -0.1f, 0.3f, 0.15f};
  std::vector<fx_test::Control> held{{0, 60, 0.5f}, {0, 61, -0.5f}, {0, 62, 0.0f}};
  for (int i = 0; i < 9; ++i) held.push_back({0, 7 + i, slots[static_cast<std::size_t>(i)]});
  const Vec4 colour1{0.8f, 0.4f, 0.2f, 0.0f}, colour2{0.1f, 0.2f, 1.0f, 1.0f};
  struct {
    const char* name;
    std::function<void()> scene;
    float turn, farZ;
    Vec3 light1, light2;
  } cases[] = {
      {"alienkocka_az_elejen",
       [&] { scenes::alienkocka_az_elejen(0.75f, -0.25f, colour1, -0.25f, 0.25f, colour2, scenes::materials()); },
       0.44f, 30.0f, {2.25f, 1.25f, 2.5f}, {-0.75f, -1.25f, 2.5f}},
      {"modular_az_elejen", [&] { scenes::modular_az_elejen(0.75f, -0.25f, colour1, -0.25f, 0.25f, colour2); }, 0.3f,
       10.0f, {3.0f, 2.0f, 2.5f}, {-1.0f, -2.0f, 2.5f}},
  };
  auto uniform = [](const char* name) { return fxgl::uniform<4>("flatshading", name); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fx_test::holdControls(held, 600.0f);
    std::array<float, 9> cam = slots;
    cam[1] = c.turn;
    std::array<float, 16> got{}, want{};
    Mat4 turn{};
    {
      Target t(160, 90);
      c.scene();
      got = testgl::matrix(GL_PROJECTION_MATRIX);
      platform::setDefaultState();
      turn = fx::camera_pp(cam, fx::PreAction{}, {1.0f, c.farZ});
      want = testgl::matrix(GL_PROJECTION_MATRIX);
    }
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "projection element " << i;
    const std::array<float, 4> l1 = uniform("lights[1]"), l2 = uniform("lights[2]"), c1 = uniform("colors[1]"),
                               c2 = uniform("colors[2]");
    EXPECT_EQ(uniform("falloff[1]")[0], 1.5f);
    EXPECT_EQ(uniform("falloff[2]")[0], 1.5f);
    const Vec4 p1 = Vec4{c.light1.x, c.light1.y, c.light1.z, 1.0f} * turn;
    const Vec4 p2 = Vec4{c.light2.x, c.light2.y, c.light2.z, 1.0f} * turn;
    const std::array<float, 3> w1{p1.x, p1.y, p1.z}, w2{p2.x, p2.y, p2.z}, k1{0.6f, 0.3f, 0.15f},
        k2{0.025f, 0.05f, 0.25f};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(l1[i], w1[i], 1e-5f) << "light 1, " << i;
      EXPECT_NEAR(l2[i], w2[i], 1e-5f) << "light 2, " << i;
      EXPECT_NEAR(c1[i], k1[i], 1e-6f) << "colour 1, " << i;
      EXPECT_NEAR(c2[i], k2[i], 1e-6f) << "colour 2, " << i;
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  timeline::resetForTesting();
  base::setMilisecs(0.0f);
}
