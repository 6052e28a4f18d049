// What the overlays, the background, the atlases, the kaleidoscope panes and the wire
// helpers compute before any GL call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "failure_of.hpp"
#include "fx/atlas.hpp"
#include "fx/background.hpp"
#include "fx/kaleidoscope.hpp"
#include "fx/overlays.hpp"
#include "fx/wire.hpp"
#include "fx_fixture.hpp"

namespace {

using fx_test::FxTest;

// szorpacaCoord uses a 4×4 grid. The column is cell mod 4 and the row is cell/4 floored, then u =
// (column + x)/4 + offset and v = (row + y)/4 + offset. Cell 5 at (1, 0) is column 1, row 1,
// giving (0.5, 0.25). Cell -5 is column 3, row -2, giving (0.75, -0.5).
TEST(FxAtlas, Cells) {
  struct Case {
    float offset;
    int64_t cell;
    float x, y;
    Vec2 uv;
  };
  const Case cases[] = {
      {0.0f, 0, 0, 0, {0, 0}},          {0.0f, 0, 1, 1, {0.25f, 0.25f}},   {0.0f, 5, 1, 0, {0.5f, 0.25f}},
      {0.0f, 7, 1, 1, {1.0f, 0.5f}},    {0.5f, 0, 0, 0, {0.5f, 0.5f}},     {0.5f, 3, 1, 1, {1.5f, 0.75f}},
      {0.0f, -1, 0, 0, {0.75f, -0.25f}}, {0.25f, 0, 0, 0, {0.25f, 0.25f}}, {0.0f, -5, 0, 0, {0.75f, -0.5f}},
  };
  for (const Case& c : cases) EXPECT_EQ(fx::szorpacaCoord(c.offset, c.cell, c.x, c.y), c.uv) << c.cell;
  // u = (cell mod 8 + x)/8 and v = y. Cell 9 is column 1, giving 0.125. Cell -1 is column 7 and
  // reaches 1.0 with x = 1. INT64_MIN is a multiple of 8, so it lands in column 0.
  EXPECT_EQ(fx::csiktexCoord(9, 0.0f, 0.3f), (Vec2{0.125f, 0.3f}));
  EXPECT_EQ(fx::csiktexCoord(-1, 1.0f, 0.7f), (Vec2{1.0f, 0.7f}));
  EXPECT_EQ(fx::csiktexCoord(INT64_MIN, 0.0f, 0.0f), (Vec2{0.0f, 0.0f}));
}

TEST_F(FxTest, SpriteLayerFromTheTable) {
  const float aspect = 16.0f / 9.0f;
  const int32_t T = 4321, c = 123;
  // chance 1: every try is drawn; tries 1: eleven of them.
  const std::vector<float> v{1.0f, 1.0f, 0.5f, 0.8f, 0.25f};
  const fx::SpriteLayer l = fx::spriteLayer(v, c, T, aspect);
  ASSERT_EQ(l.count, 11u);
  for (std::size_t i = 0; i < l.count; ++i) {
    // Sprite i reads its keys at T + 9i + c + 137 + k, masked to 16 bits, so successive sprites'
    // keys lie nine entries apart.
    const auto r = [&](int k) { return R()[(static_cast<uint32_t>(T) + 9u * i + static_cast<uint32_t>(k + c + 137)) & 0xFFFFu]; };
    const fx::Sprite& s = l.sprites[i];
    EXPECT_EQ(s.cell, base::fixRandomI(8, static_cast<int32_t>(T + 9 * static_cast<int32_t>(i) + c + 213)));
    EXPECT_EQ(s.grey, 0.8f);
    // The expected half side repeats the code's order of float operations so the comparison can be
    // exact. th is a full-turn angle from key 4, and the centre's y is divided by the aspect.
    const float h = ((((r(5) * 3.0f) * 3.0f) + 0.3f) + 0.25f) * 0.04f;
    const float th = (r(4) * 2.0f) * 3.1415927f;
    const float cx = 2.0f * r(2) - 1.0f, cy = (2.0f * r(3) - 1.0f) / aspect;
    // Corner (-1, -1) first, with the cell point (0, 1).
    EXPECT_EQ(s.corners[0], (Vec2{cx + h * (-std::cos(th) - std::sin(th)), cy + h * (-std::cos(th) + std::sin(th))}));
    EXPECT_EQ(s.cellUV[0], (Vec2{0, 1}));
    EXPECT_EQ(s.cellUV[3], (Vec2{0, 0}));
    // The sprite is a square of side 2h about its centre.
    const float dx = s.corners[2].x - s.corners[0].x, dy = s.corners[2].y - s.corners[0].y;
    // Corners 0 and 2 are opposite, so their distance is the diagonal 2√2·h.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 2.0f * std::sqrt(2.0f) * h, 1e-5f);
  }
  // chance 0 draws nothing; tries 0 tries one sprite; a tie with the draw skips it.
  EXPECT_EQ(fx::spriteLayer(std::vector<float>{0, 1, 0, 1, 0}, c, T, aspect).count, 0u);
  EXPECT_EQ(fx::spriteLayer(std::vector<float>{1, 0, 0, 1, 0}, c, T, aspect).count, 1u);
  const float r1 = R()[static_cast<uint32_t>(T + c + 138) & 0xFFFFu];
  // r1 is sprite 0's draw. A chance equal to it gives no sprite, so the draw must lie strictly
  // below the chance.
  EXPECT_EQ(fx::spriteLayer(std::vector<float>{r1, 0, 0, 1, 0}, c, T, aspect).count, 0u);
  // Spread and bias 0: half side 0.012.
  const fx::SpriteLayer small = fx::spriteLayer(std::vector<float>{1, 0, 0, 1, 0}, 275, 0, 1.0f);
  const fx::Sprite& s = small.sprites[0];
  EXPECT_NEAR(std::hypot(s.corners[2].x - s.corners[0].x, s.corners[2].y - s.corners[0].y),
              2.0f * std::sqrt(2.0f) * 0.012f, 1e-6f);
  // Out-of-range tries stay within the eleven.
  EXPECT_EQ(fx::spriteLayer(std::vector<float>{1, 50, 0, 1, 0}, c, T, aspect).count, 11u);
  EXPECT_EQ(fx::spriteLayer(std::vector<float>{1, -1, 0, 1, 0}, c, T, aspect).count, 0u);
  EXPECT_EQ(fx::spriteLayer(std::vector<float>{1, std::nanf(""), 0, 1, 0}, c, T, aspect).count, 1u);
  const char* msg = "Effects/Common:(465,6)-(471,97): Non-exhaustive patterns in function hellobaby";
  EXPECT_EQ(failureOf([&] { fx::spriteLayer(std::vector<float>{1, 1, 1, 1}, c, T, aspect); }), msg);
}

TEST_F(FxTest, NoiseFlashValues) {
  struct Case {
    float fadeControl, offsetControl, fade;
  };
  for (Case k : {Case{0, 0, 0.5f}, {-1, -0.5f, 0}, {1, 0.25f, 1}, {3, 0, 2}}) {
    // The fade is (control + 1)/2, unclamped, so 3 gives 2.
    const fx::NoiseFlash n = fx::noiseFlash(std::vector<float>{k.fadeControl, k.offsetControl}, 100.5f);
    EXPECT_EQ(n.fade, k.fade);
    EXPECT_EQ(n.offset, k.offsetControl);
  }
  const auto tex = [](float t) { return fx::noiseFlash(std::vector<float>{0, 0}, t).texoffset; };
  // x comes from entry floor(t) + 2 and y from floor(t) + 1, masked to 16 bits. 65534.9 wraps x to
  // entry 0, and -0.5 floors to -1, giving entries 1 and 0. Times within one whole millisecond
  // therefore agree.
  EXPECT_EQ(tex(65534.9f), (Vec2{R()[0], R()[65535]}));
  EXPECT_EQ(tex(700.0f), tex(700.99f));
  EXPECT_EQ(tex(701.0f).y, tex(700.0f).x);
  EXPECT_EQ(tex(-0.5f), (Vec2{R()[1], R()[0]}));
  EXPECT_EQ(failureOf([] { fx::noiseFlash(std::vector<float>{0}, 0); }),
            "user error (Pattern match failure in do expression at Effects/Common:538:2-14)");
}

TEST_F(FxTest, WhiteFlashIntensity) {
  // r at t = 0 is entry 64399 (key -1137).
  const float r0 = R()[64399];
  // The key is floor(t) - 1137 masked to 16 bits, so t = 0 reads entry 64399 and t = 5000.7 reads
  // entry 3863. The expectations repeat the code's order of operations, including +1 then -1. A
  // second value of 1 gives the first value times 0.7 with no random factor.
  EXPECT_EQ(fx::whiteFlashIntensity(std::vector<float>{1.0f, 0.5f}, 0.0f), (((r0 + 1.0f) - 1.0f) * 1.0f) * 0.7f);
  EXPECT_EQ(fx::whiteFlashIntensity(std::vector<float>{0.5f, 1.0f}, 0.0f), 0.5f * 0.7f);  // steady
  EXPECT_EQ(fx::whiteFlashIntensity(std::vector<float>{1.0f, 0.0f}, 0.0f), 0.0f);        // never
  EXPECT_EQ(fx::whiteFlashIntensity(std::vector<float>{0.0f, 0.5f}, 5000.0f), 0.0f);
  const float r = R()[5000 - 1137];
  EXPECT_EQ(fx::whiteFlashIntensity(std::vector<float>{0.6f, 0.5f}, 5000.7f), (((r + 1.0f) - 1.0f) * 0.6f) * 0.7f);
  EXPECT_EQ(failureOf([] { fx::whiteFlashIntensity(std::vector<float>{1, 1, 1}, 0); }),
            "user error (Pattern match failure in do expression at Effects/Common:342:2-16)");
}

TEST(FxBackground, QuadCorners) {
  // y spans ±height/width, so 1920×1080 gives ±0.5625. Texture coordinates are 0.5 + (corner −
  // 0.5)·zoom: zoom 0 collapses to the centre, zoom 2 reaches (-0.5, 1.5), and zoom -1 turns a
  // half turn.
  const fx::BackgroundQuad q = fx::backgroundQuad({1920, 1080}, 1.0f);
  EXPECT_EQ(q.vertices, (std::array<Vec2, 4>{{{-1, -0.5625f}, {1, -0.5625f}, {1, 0.5625f}, {-1, 0.5625f}}}));
  EXPECT_EQ(q.texCoords, (std::array<Vec2, 4>{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}));  // first row at the top
  const fx::BackgroundQuad z0 = fx::backgroundQuad({512, 512}, 0.0f);
  for (const Vec2& t : z0.texCoords) EXPECT_EQ(t, (Vec2{0.5f, 0.5f}));
  const fx::BackgroundQuad z2 = fx::backgroundQuad({512, 1024}, 2.0f);
  EXPECT_EQ(z2.texCoords[0], (Vec2{-0.5f, 1.5f}));
  EXPECT_EQ(z2.vertices[2], (Vec2{1, 2}));
  const fx::BackgroundQuad neg = fx::backgroundQuad({4, 4}, -1.0f);
  EXPECT_EQ(neg.texCoords[0], (Vec2{1, 0}));  // half a turn
}

TEST(FxKaleidoscope, RegionsAndPanes) {
  using B = fx::ScissorBox;
  // Boxes count y from the bottom, so the y = 360 boxes form the top row. The mirror flips x for
  // the right column and y for the bottom row.
  const auto p4 = fx::panes4(1280, 720);
  EXPECT_EQ(p4[0], (fx::Pane{B{0, 360, 640, 360}, {1, 1, 1}}));
  EXPECT_EQ(p4[1], (fx::Pane{B{640, 360, 640, 360}, {-1, 1, 1}}));
  EXPECT_EQ(p4[2], (fx::Pane{B{0, 0, 640, 360}, {1, -1, 1}}));
  EXPECT_EQ(p4[3], (fx::Pane{B{640, 0, 640, 360}, {-1, -1, 1}}));
  const auto h2 = fx::panes2horiz(1280, 720);
  EXPECT_EQ(h2[0], (fx::Pane{B{0, 360, 1280, 360}, {1, 1, 1}}));
  EXPECT_EQ(h2[1], (fx::Pane{B{0, 0, 1280, 360}, {1, -1, 1}}));
  const auto v2 = fx::panes2vert(1280, 720);
  EXPECT_EQ(v2[0], (fx::Pane{B{0, 0, 640, 720}, {1, 1, 1}}));
  EXPECT_EQ(v2[1], (fx::Pane{B{640, 0, 640, 720}, {-1, 1, 1}}));
  // Odd sizes: the last column and the top row lie in no pane.
  const auto odd = fx::panes4(1281, 721);
  EXPECT_EQ(odd[1].box, (B{640, 360, 640, 360}));
  EXPECT_EQ(odd[1].box.x + odd[1].box.width, 1280);
  EXPECT_EQ(odd[0].box.y + odd[0].box.height, 720);
  EXPECT_EQ(fx::panes2horiz(7, 5)[0].box, (B{0, 2, 7, 2}));
  EXPECT_EQ(fx::panes2vert(1, 1)[1].box, (B{0, 0, 0, 1}));
  // Setter boxes for a pane size; sizes are taken as 32-bit values.
  EXPECT_EQ(fx::regionBox(fx::Region::TopRight, 10, 20), (B{10, 20, 10, 20}));
  // Only the low 32 bits of 2^32 + 3 remain, so the width wraps to 3 instead of failing.
  EXPECT_EQ(fx::regionBox(fx::Region::BottomLeft, (int64_t{1} << 32) + 3, 4), (B{0, 0, 3, 4}));
}

TEST(FxKaleidoscope, BeatParityAndWrappersCallTheScene) {
  // x = 1: beats 0, 2, 4 mirror; 1, 3 do not. One beat is 60000 / 105 ms.
  EXPECT_TRUE(fx::kaleidoscopeBeat(10.0f, 1.0f));
  EXPECT_FALSE(fx::kaleidoscopeBeat(600.0f, 1.0f));
  EXPECT_TRUE(fx::kaleidoscopeBeat(1200.0f, 1.0f));
  EXPECT_FALSE(fx::kaleidoscopeBeat(-10.0f, 1.0f));  // beat -1
  EXPECT_FALSE(fx::kaleidoscopeBeat(std::nanf(""), 1.0f));
  EXPECT_TRUE(fx::kaleidoscopeBeat(1e38f, 1.0f));
  EXPECT_TRUE(fx::kaleidoscopeBeat(-0.0f, 1.0f));
  EXPECT_FALSE(fx::kaleidoscopeBeat(std::numeric_limits<float>::infinity(), 1.0f));
  // Parity of whole beats beyond every built-in integer; none counts as odd.
  EXPECT_TRUE(fx::evenBeat(999999961690316245365415600208216064.0));
  // 9007199254740991 is 2^53 − 1, an odd number that a double still holds exactly.
  EXPECT_FALSE(fx::evenBeat(-9007199254740991.0));
  EXPECT_FALSE(fx::evenBeat(-3.0));
  EXPECT_FALSE(fx::evenBeat(std::nullopt));

  int calls = 0;
  Vec3 got{};
  // nocaleidoscope calls the scene once, with an empty pre-action and the mirror (1, 1, 1), and
  // returns the scene's result.
  const int r = fx::nocaleidoscope([&](fx::PreAction pre, Vec3 m) {
    ++calls;
    got = m;
    EXPECT_TRUE(pre.empty());
    return 42;
  });
  EXPECT_EQ(r, 42);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, (Vec3{1, 1, 1}));
}

TEST(FxWire, CuboidAndLattice) {
  // The box has half extents 1, 2, 3, and its 24 points pair into 12 edges: edge 0 runs along x,
  // edge 4 along y and edge 11 along z.
  const auto v = fx::wireCuboidVertices(1, 2, 3);
  EXPECT_EQ(v[0], (Vec3{-1, -2, -3}));
  EXPECT_EQ(v[1], (Vec3{1, -2, -3}));
  EXPECT_EQ(v[8], (Vec3{-1, -2, -3}));
  EXPECT_EQ(v[9], (Vec3{-1, 2, -3}));
  EXPECT_EQ(v[22], (Vec3{1, 2, -3}));
  EXPECT_EQ(v[23], (Vec3{1, 2, 3}));
  for (std::size_t e = 0; e < 12; ++e) {  // every edge is parallel to one axis, negative end first
    const Vec3 d = v[2 * e + 1] - v[2 * e];
    const int nonzero = (d.x != 0) + (d.y != 0) + (d.z != 0);
    EXPECT_EQ(nonzero, 1) << e;
    EXPECT_GT(d.x + d.y + d.z, 0) << e;
  }
  // With size 2 and n = 2, each direction has lines at -2, -1, 0, 1 and 2, spaced size/n apart,
  // with two endpoints per line in the y = 0 plane. An n of 0 or below gives no lines.
  const fx::Lattice l = fx::horizonLatticeLines(2.0f, 2);
  ASSERT_EQ(l.alongX.size() + l.alongZ.size(), 20u);
  EXPECT_EQ(l.alongX[0], (Vec3{-2, 0, -2}));
  EXPECT_EQ(l.alongX[1], (Vec3{2, 0, -2}));
  EXPECT_EQ(l.alongX[9], (Vec3{2, 0, 2}));
  EXPECT_EQ(l.alongZ[2], (Vec3{-1, 0, -2}));
  EXPECT_EQ(l.alongZ[3], (Vec3{-1, 0, 2}));
  EXPECT_TRUE(fx::horizonLatticeLines(1.0f, 0).alongX.empty());
  EXPECT_TRUE(fx::horizonLatticeLines(1.0f, -3).alongZ.empty());
}

}  // namespace
