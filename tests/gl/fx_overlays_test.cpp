// The toolkit's start-up, the overlays and the background drawn into a small framebuffer:
// the pixels they cover, how they blend, and the GL state they leave. With
// MODULARIS_TEST_PNG_DIR set, some of the pictures are written there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/random.hpp"
#include "../unit/failure_of.hpp"
#include "fx/background.hpp"
#include "fx/kaleidoscope.hpp"
#include "fx/overlays.hpp"
#include "fx/toolkit.hpp"
#include "fx_support.hpp"
#include "gl/misc.hpp"

namespace {

using fxgl::geti;
using fxgl::on;
using fxgl::Surface;

class FxOverlaysGL : public fx_test::FxTest {
 protected:
  static void SetUpTestSuite() { glres::linkDemoPrograms(); }
  void SetUp() override {
    FxTest::SetUp();
    white_ = fxgl::greyTexture(4, 4, std::vector<uint8_t>(16, 255));
    gl::fillTextureTable({{"filmfx02.png", white_}, {"vonalak.png", white_}});
  }
  void TearDown() override {
    platform::setDefaultState();
    GLPROC(PFNGLUSEPROGRAMPROC, glUseProgram)(0);
    glDeleteTextures(1, &white_.name);
    gl::resetTextureTableForTesting();
    FxTest::TearDown();
  }
  gl::Tex white_;
};

int redAt(const std::vector<uint8_t>& px, const Surface& s, int x, int y) {
  return Surface::red(px, s.width(), x, y);
}

TEST_F(FxOverlaysGL, CommoninitMakesTheNoiseTextureAndChainsTheRestart) {
  EXPECT_EQ(failureOf([] { fx::noiztextura(); }), "the noise texture is read before commoninit made it");
  // Before commoninit a restart leaves the stripes alone.
  fx::toolkit().withStripes([](fx::StripeList& l) { l.update(0, fx::Csik{1e9f, 0, true, 1}); });
  int earlier = 0;
  timeline::addUserRestart([&] {
    ++earlier;
    EXPECT_EQ(fx::toolkit().withStripes([](fx::StripeList& l) { return l.size(); }), 1u);  // not emptied yet
  });
  timeline::userRestart()();
  EXPECT_EQ(fx::toolkit().withStripes([](fx::StripeList& l) { return l.size(); }), 1u);

  fx::commoninit();
  timeline::userRestart()();
  EXPECT_EQ(earlier, 2);  // the earlier hook runs first, then the stripes go
  EXPECT_EQ(fx::toolkit().withStripes([](fx::StripeList& l) { return l.size(); }), 0u);
  EXPECT_EQ(failureOf([] { fx::commoninit(); }), "commoninit runs once, at start-up");

  const GLuint tex = fx::noiztextura();
  EXPECT_EQ(static_cast<GLuint>(geti(GL_TEXTURE_BINDING_2D)), tex);
  GLint w = 0, h = 0, fmt = 0, minf = 0, magf = 0, w1 = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &fmt);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &w1);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minf);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magf);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  EXPECT_EQ(fmt, GL_LUMINANCE8);
  EXPECT_EQ(w1, 0);  // no level 1
  EXPECT_EQ(minf, GL_NEAREST);
  EXPECT_EQ(magf, GL_NEAREST);
  std::vector<uint8_t> texels(65536);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_TRUE(std::equal(texels.begin(), texels.end(), base::getRandomBufferW8()));
}

TEST_F(FxOverlaysGL, StripesCoverTheirColumns) {
  Surface s(512, 64);
  s.clear(0.5f);
  glEnable(GL_SCISSOR_TEST);  // a kaleidoscope's leftover: the default state clears it
  glScissor(0, 0, 1, 1);
  base::setMilisecs(1000.0f);
  fx::toolkit().withStripes([](fx::StripeList& l) {
    l.update(1000.0f, fx::Csik{2000.0f, 0.5f, false, 0.5f});  // white, half strength, at x = 0.5
    l.update(1000.0f, fx::Csik{2000.0f, 0.0f, true, 1.0f});   // black, full, in the middle
  });
  fx::csikokrender();
  const auto px = s.pixels();
  // x = 0 lies between columns 255 and 256; the stripe is 2 pixels wide.
  for (int y : {0, 31, 63}) {
    EXPECT_EQ(redAt(px, s, 255, y), 0) << y;
    EXPECT_EQ(redAt(px, s, 256, y), 0) << y;
    EXPECT_NEAR(redAt(px, s, 254, y), 128, 1);
    EXPECT_NEAR(redAt(px, s, 257, y), 128, 1);
    // White at half strength: 0.5 + 0.5 * (1 - 0.5).
    EXPECT_NEAR(redAt(px, s, 383, y), 191, 1) << y;
    EXPECT_NEAR(redAt(px, s, 384, y), 191, 1) << y;
  }
  EXPECT_NEAR(redAt(px, s, 100, 10), 128, 1);
  // Left behind: blending on with the pair of the last stripe drawn (the older, white
  // one), depth off, the atlas bound.
  EXPECT_TRUE(on(GL_BLEND));
  EXPECT_EQ(geti(GL_BLEND_SRC), GL_ONE);
  EXPECT_EQ(geti(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
  EXPECT_FALSE(on(GL_DEPTH_TEST));
  EXPECT_EQ(geti(GL_DEPTH_WRITEMASK), GL_FALSE);
  EXPECT_FALSE(on(GL_SCISSOR_TEST));
  EXPECT_TRUE(on(GL_TEXTURE_2D));
  EXPECT_EQ(static_cast<GLuint>(geti(GL_TEXTURE_BINDING_2D)), white_.name);
  s.saveIfAsked("fx_stripes.png");
}

TEST_F(FxOverlaysGL, StripeLayerUpdatesThenDraws) {
  Surface s(512, 64);
  s.clear(0.5f);
  // Black stripes every frame with full strength; white ones never.
  hold({{3, 32, 1.0f}, {3, 34, 1.0f}, {3, 35, 1.0f}, {3, 40, -1.0f}}, 3000.0f);
  fx::csikok();
  ASSERT_EQ(fx::toolkit().withStripes([](fx::StripeList& l) { return l.size(); }), 1u);
  const fx::Csik c = fx::toolkit().withStripes([](fx::StripeList& l) { return l.items()[0]; });
  EXPECT_TRUE(c.csik_isblack);
  const int column = static_cast<int>(std::floor((c.csik_xcoord + 1.0f) * 256.0f));
  const auto px = s.pixels();
  EXPECT_EQ(redAt(px, s, column, 20), 0);
  // A restart after commoninit empties the list.
  fx::commoninit();
  timeline::restartAt(0, 260571);
  EXPECT_EQ(fx::toolkit().withStripes([](fx::StripeList& l) { return l.size(); }), 0u);
}

TEST_F(FxOverlaysGL, OneSpeckAndNoBlot) {
  Surface s(256, 128);
  s.clear(0.5f);
  // Specks: chance 1, one try, no spread, grey 1, bias 1. Blots: chance 0.
  hold({{3, 16, 1.0f}, {3, 17, -1.0f}, {3, 18, -1.0f}, {3, 19, 1.0f}, {3, 20, 1.0f}, {3, 24, -1.0f}}, 2500.0f);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  fx::sokpacak();
  const fx::SpriteLayer l = fx::spriteLayer(std::vector<float>{1, 0, 0, 1, 1}, 123, 2500, 2.0f);
  ASSERT_EQ(l.count, 1u);
  const fx::Sprite& sp = l.sprites[0];
  const float cx = (sp.corners[0].x + sp.corners[2].x) / 2, cy = (sp.corners[0].y + sp.corners[2].y) / 2;
  const int px = static_cast<int>((cx + 1.0f) * 128.0f), py = static_cast<int>((cy * 2.0f + 1.0f) * 64.0f);
  const auto pic = s.pixels();
  ASSERT_TRUE(px >= 0 && px < 256 && py >= 0 && py < 128) << px << "," << py;  // the centre is in the window
  EXPECT_EQ(redAt(pic, s, px, py), 0);  // white texel, grey 1: black
  // Far from the sprite (half side 0.052, 6.7 pixels) the picture is untouched.
  const int fx_ = (px + 128) % 256;
  EXPECT_NEAR(redAt(pic, s, fx_, 5), 128, 1);
  int dark = 0;
  for (std::size_t i = 0; i < pic.size(); i += 4) dark += pic[i] < 10;
  EXPECT_GT(dark, 80);   // about (2 * 6.7)^2 pixels, less where it leaves the window
  EXPECT_LT(dark, 200);
  // Left behind: blending off, depth on with GL_LESS and writes on, 2D texturing off.
  EXPECT_FALSE(on(GL_BLEND));
  EXPECT_EQ(geti(GL_BLEND_SRC), GL_ONE);
  EXPECT_TRUE(on(GL_DEPTH_TEST));
  EXPECT_EQ(geti(GL_DEPTH_FUNC), GL_LESS);
  EXPECT_EQ(geti(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_FALSE(on(GL_TEXTURE_2D));
  EXPECT_FALSE(on(GL_SCISSOR_TEST));
  EXPECT_EQ(geti(GL_CURRENT_PROGRAM), 0);
  s.saveIfAsked("fx_speck.png");
}

TEST_F(FxOverlaysGL, NoiseFlashAddsTheNoise) {
  fx::commoninit();
  Surface s(128, 64);
  s.clear(0.0f);
  // offset 1, fade 1: the shader adds clamp(2 n) of the texel under each pixel.
  hold({{3, 50, 1.0f}, {3, 51, 1.0f}}, 777.0f);
  fx::noiznemvillanas();
  const auto pic = s.pixels();
  const uint8_t* W8 = base::getRandomBufferW8();
  const float tx = R()[779], ty = R()[778];
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / 256.0f + tx, v = (static_cast<float>(y) + 0.5f) / 256.0f + ty;
      const int i = static_cast<int>(std::floor(u * 256.0f)) & 255, j = static_cast<int>(std::floor(v * 256.0f)) & 255;
      const float n = static_cast<float>(W8[j * 256 + i]) / 255.0f;
      const int want = static_cast<int>(std::lround(std::min(1.0f, 2.0f * n) * 255.0f));
      wrong += std::abs(redAt(pic, s, x, y) - want) > 2;
    }
  EXPECT_LT(wrong, 128 * 64 / 100);  // texel edges may round to a neighbour
  EXPECT_EQ(static_cast<GLuint>(geti(GL_CURRENT_PROGRAM)), gl::getProgram1("noiz256"));
  EXPECT_TRUE(on(GL_BLEND));
  EXPECT_EQ(geti(GL_BLEND_SRC), GL_ONE);
  EXPECT_EQ(geti(GL_BLEND_DST), GL_ONE);
  EXPECT_FALSE(on(GL_DEPTH_TEST));
  EXPECT_EQ(geti(GL_DEPTH_WRITEMASK), GL_FALSE);
  EXPECT_FALSE(on(GL_TEXTURE_2D));
  EXPECT_EQ(static_cast<GLuint>(geti(GL_TEXTURE_BINDING_2D)), fx::noiztextura());
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_REPEAT);
  s.saveIfAsked("fx_noise.png");

  // At rest (offset control -1) nothing is added.
  s.clear(0.25f);
  hold({{3, 50, 1.0f}, {3, 51, -1.0f}}, 778.0f);
  fx::noiznemvillanas();
  const auto rest = s.pixels();
  for (std::size_t i = 0; i < rest.size(); i += 4) ASSERT_NEAR(rest[i], 64, 1);
}

TEST_F(FxOverlaysGL, FlashesBlendAndRestore) {
  Surface s(64, 32);
  struct Case {
    fx::BlendPair pair;
    float i, before, after;
  };
  for (Case c : {Case{fx::blendWhiten, 1.0f, 0.25f, 1.0f}, {fx::blendWhiten, 0.5f, 0.5f, 0.75f},
                 {fx::blendAdd, 0.25f, 0.5f, 0.75f}, {fx::blendAdd, 1.0f, 0.5f, 1.0f},
                 {fx::blendAdd, 0.0f, 0.5f, 0.5f}, {fx::blendWhiten, 0.0f, 0.3f, 0.3f}}) {
    s.clear(c.before);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    fx::villan_p(c.pair, c.i);
    const auto px = s.pixels();
    for (int x : {0, 31, 63})
      for (int y : {0, 31}) EXPECT_NEAR(redAt(px, s, x, y), c.after * 255.0f, 1.5f) << c.i;
    EXPECT_FALSE(on(GL_BLEND));
    EXPECT_TRUE(on(GL_DEPTH_TEST));
    EXPECT_EQ(geti(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(geti(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_FALSE(on(GL_TEXTURE_2D));
  }
  // The random flash at offset 1 and fade 1 holds at 0.7.
  s.clear(0.0f);
  hold({{3, 48, 1.0f}, {3, 49, 1.0f}});
  fx::feheradditivek();
  EXPECT_NEAR(redAt(s.pixels(), s, 10, 10), 0.7f * 255.0f, 1.5f);
  EXPECT_EQ(geti(GL_BLEND_DST), GL_ONE);
}

TEST_F(FxOverlaysGL, BackgroundFillsAndDarkens) {
  // 4 x 2 image, window 2:1: it fills the window. Left half red, right half green, the top
  // row brighter than the bottom row.
  const std::vector<uint8_t> rgb = {200, 0, 0, 200, 0, 0, 0, 200, 0, 0, 200, 0,
                                    100, 0, 0, 100, 0, 0, 0, 100, 0, 0, 100, 0};
  const gl::Tex bg = fxgl::rgbTexture(4, 2, rgb);
  gl::fillTextureTable({{"bg.png", bg}});
  Surface s(64, 32);
  s.clear(0.0f);
  glEnable(GL_BLEND);  // the background does not touch blending
  glBlendFunc(GL_ONE, GL_ZERO);
  fx::hatter("bg.png", 1.0f, 0.5f);
  const auto px = s.pixels();
  auto at = [&](int x, int y, int c) { return static_cast<int>(px[static_cast<std::size_t>((y * 64 + x) * 4 + c)]); };
  EXPECT_NEAR(at(5, 28, 0), 100, 1);  // top left: first row, red, halved
  EXPECT_NEAR(at(5, 3, 0), 50, 1);    // bottom left
  EXPECT_NEAR(at(60, 28, 1), 100, 1);  // top right: green
  EXPECT_NEAR(at(60, 28, 0), 0, 1);
  EXPECT_TRUE(on(GL_DEPTH_TEST));
  EXPECT_EQ(geti(GL_DEPTH_FUNC), GL_LESS);
  EXPECT_EQ(geti(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_TRUE(on(GL_TEXTURE_2D));
  EXPECT_TRUE(on(GL_BLEND));
  EXPECT_EQ(geti(GL_CURRENT_PROGRAM), 0);
  // A missing name fails before any state changes.
  EXPECT_EQ(failureOf([] { fx::hatter("nope.png", 1, 1); }), "user error (texture 'nope.png' not found!)");
  glDeleteTextures(1, &bg.name);
}

TEST_F(FxOverlaysGL, KaleidoscopePanesClipAndMirror) {
  Surface s(64, 32);
  s.clear(0.0f);
  // A scene that draws a white quad over the left third of its view, through its camera-like
  // projection set-up with the pre-action.
  int passes = 0;
  auto scene = [&](fx::PreAction pre, Vec3 mirror) {
    ++passes;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    pre();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_EQ(std::abs(mirror.x), 1.0f);
    glDisable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(-0.5f, -1);
    glVertex2f(-0.5f, 1);
    glVertex2f(-1, 1);
    glEnd();
  };
  fx::caleidoscope2vert(scene);
  EXPECT_EQ(passes, 2);
  const auto px = s.pixels();
  // Left pane: the stripe at the left edge; right pane: its mirror at the right edge.
  EXPECT_EQ(redAt(px, s, 2, 10), 255);
  EXPECT_EQ(redAt(px, s, 61, 10), 255);
  EXPECT_EQ(redAt(px, s, 31, 10), 0);
  EXPECT_TRUE(on(GL_SCISSOR_TEST));
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[0], 32);
  EXPECT_EQ(box[2], 32);
  passes = 0;
  fx::caleidoscope4(scene);
  EXPECT_EQ(passes, 4);
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[0], 32);
  EXPECT_EQ(box[1], 0);
  // zuzdafenykaleidoszkop: even beats mirror, odd beats draw once plainly.
  int plain = 0, mirrored = 0;
  auto pick = [&](bool kal, fx::PreAction, Vec3) { ++(kal ? mirrored : plain); };
  base::setMilisecs(100.0f);
  fx::zuzdafenykaleidoszkop(1.0f, true, pick);
  EXPECT_EQ(mirrored, 4);
  base::setMilisecs(700.0f);
  fx::zuzdafenykaleidoszkop(1.0f, true, pick);
  fx::zuzdafenykaleidoszkop(1.0f, false, pick);
  EXPECT_EQ(plain, 2);
}

}  // namespace
