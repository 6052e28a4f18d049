// What the scenes choose by beat and clock: backgrounds, objects, cameras, kaleidoscopes,
// hole uniforms, bubbles and flashes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "bubbles/geometry.hpp"
#include "failure_of.hpp"
#include "scenes/backgrounds.hpp"
#include "scenes/bubble_exhibit.hpp"
#include "scenes/crusher.hpp"
#include "scenes/cymbals.hpp"
#include "scenes/fractal_exhibit.hpp"
#include "scenes/objects.hpp"
#include "scenes/refraction.hpp"

using namespace scenes;

namespace {
// Milliseconds per beat at 105 beats a minute, about 571.43; times in these tests are beat counts
// times this.
const float kBeat = 60000.0f / 105.0f;
// The exact text that failureOf is expected to return for every out-of-range standard_hatter
// argument below.
const std::string kHatterFail = "Effects/Demo:(397,24)-(405,26): Non-exhaustive patterns in function standard_hatter";

// True when the object holds the Cso alternative with index i; isAlien does the same check for the
// doubled flag.
bool isCso(const Ojjekt& o, int32_t i) { return std::holds_alternative<Cso>(o) && std::get<Cso>(o).index == i; }
bool isAlien(const Ojjekt& o, bool d) { return std::holds_alternative<Alien>(o) && std::get<Alien>(o).doubled == d; }
}  // namespace

// standard_hatter accepts 0 through 7 here; 8, -1 and an empty optional all end with the same
// failure.
TEST(Backgrounds, TableParamsAndFlicker) {
  EXPECT_EQ(standard_hatter(int64_t{0}), "hatter15.png");
  EXPECT_EQ(standard_hatter(int64_t{7}), "hatter24.png");
  EXPECT_EQ(failureOf([] { standard_hatter(int64_t{8}); }), kHatterFail);
  EXPECT_EQ(failureOf([] { standard_hatter(int64_t{-1}); }), kHatterFail);
  EXPECT_EQ(failureOf([] { standard_hatter(std::optional<int32_t>{}); }), kHatterFail);

  // The rows fit zoom = (hz + 1) / 2 left unclamped (3 gives 2) and fade = (hf + 1) / 2 clamped to
  // [0, 1] (-1.5 gives 0), with a NaN hf giving fade 1.
  struct {
    float hz, hf, zoom, fade;
  } hp[] = {{1, 1, 1, 1}, {-1, -1, 0, 0}, {3, 3, 2, 1}, {0, -1.5f, 0.5f, 0}, {0, std::nanf(""), 0.5f, 1}};
  for (auto c : hp) {
    const ZoomFade z = hatterParams(c.hz, c.hf);
    EXPECT_EQ(z.zoom, c.zoom);
    EXPECT_EQ(z.fade, c.fade);
  }
  // At beat 440 zoom and fade are both 1; by beat 448 zoom is 0.84 and fade 0.5, and fade has
  // reached 0 by beat 460.
  const ZoomFade start = vegevanParams(440.0f * 60000.0f / 105.0f);
  EXPECT_NEAR(start.zoom, 1.0f, 1e-4f);
  EXPECT_NEAR(start.fade, 1.0f, 1e-4f);
  const ZoomFade mid = vegevanParams(448.0f * kBeat);
  EXPECT_NEAR(mid.zoom, 0.84f, 1e-4f);
  EXPECT_NEAR(mid.fade, 0.5f, 1e-4f);
  EXPECT_EQ(vegevanParams(460.0f * kBeat).fade, 0.0f);

  // The expectations fit the floored count of quarter beats since time 0, taken mod 8. Beat 432
  // plus 70 ms is quarter 1728, index 0; one quarter more gives 1; two beats more adds eight
  // quarters and returns to 0.
  const float b432 = 432.0f * 60000.0f / 105.0f;
  EXPECT_EQ(zuzda2vegeIndex(b432 + 70.0f), 0);
  EXPECT_EQ(zuzda2vegeIndex(b432 + 70.0f + kBeat / 4), 1);
  EXPECT_EQ(zuzda2vegeIndex(b432 + 70.0f + 2 * kBeat), 0);
  EXPECT_FALSE(zuzda2vegeIndex(std::numeric_limits<float>::infinity()));
  // Negative times count down from 7; huge ones stay exact (every such floor is a multiple of 8).
  EXPECT_EQ(zuzda2vegeIndex(-1.0f), 7);
  EXPECT_EQ(zuzda2vegeIndex(-0.0f), 0);
  // Just past minus a quarter beat, the quarter count floors to -2, which is 6 mod 8.
  EXPECT_EQ(zuzda2vegeIndex(-kBeat / 4 - 1.0f), 6);
  EXPECT_EQ(zuzda2vegeIndex(1e35f), 0);
  EXPECT_FALSE(zuzda2vegeIndex(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(zuzda2vegeIndex(3e38f));  // four times that overflows to infinity
}

// Positions are the centre (0.25, -0.25) minus and plus the half sizes 0.22, so corner 0 is at
// (0.03, -0.47) and corner 2 at (0.47, -0.03).
TEST(Backgrounds, QuadCorners) {
  const auto q = quadCorners(0.25f, -0.25f, 0.22f, 0.22f, 0.125f, 0.25f);
  EXPECT_FLOAT_EQ(q[0].pos.x, 0.03f);
  EXPECT_FLOAT_EQ(q[0].pos.y, -0.47f);
  EXPECT_EQ(q[0].tex, (Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(q[2].pos.x, 0.47f);
  EXPECT_FLOAT_EQ(q[2].pos.y, -0.03f);
  EXPECT_EQ(q[2].tex, (Vec2{0.75f, 1.0f}));
  // Corner 0's texture y flips between 0 and 1 with the sign of the second argument.
  EXPECT_EQ(quadCorners(0, 0.5f, 1, 1, 0, 0)[0].tex.y, 0.0f);
  EXPECT_EQ(quadCorners(0, -0.5f, 1, 1, 0, 0)[0].tex.y, 1.0f);
}

// With b = -1 one row is planned, and row 0 is placed at x2 (0.75) with y -0.2.
TEST(Refraction, PanePlan) {
  FrameValues v;
  v.x1 = -0.75f;
  v.x2 = 0.75f;
  v.c1 = Vec4{1, 0, 0, 1};
  v.c2 = Vec4{0, 1, 0, 1};
  v.b = -1;
  PanePlan p = panePlan(v);
  EXPECT_EQ(p.rows, 1);
  EXPECT_FALSE(p.secondNormalMap);
  EXPECT_EQ(p.row[0].translate, (Vec3{0.75f, -0.2f, 0.275f}));
  EXPECT_EQ(p.row[0].hh, 0.44f);
  // At b = 31 with accent 1, row 0's y is 0.2 instead of -0.2.
  v.b = 31;
  v.accent = 1;
  EXPECT_FLOAT_EQ(panePlan(v).row[0].translate.y, 0.2f);
  // From b = 32 there are two rows and the second normal map: row 0 at x2 with c1, row 1 at x1, at
  // y -0.25 and 0.25. Beat 135 still has two rows and 136 has none.
  v.b = 32;
  p = panePlan(v);
  EXPECT_EQ(p.rows, 2);
  EXPECT_TRUE(p.secondNormalMap);
  EXPECT_EQ(p.row[0].translate, (Vec3{0.75f, -0.25f, 0.275f}));
  EXPECT_EQ(p.row[1].translate, (Vec3{-0.75f, 0.25f, 0.275f}));
  EXPECT_EQ(p.row[0].colour, v.c1);
  EXPECT_EQ(p.row[1].y, -0.25f);
  v.b = 135;
  EXPECT_EQ(panePlan(v).rows, 2);
  v.b = 136;
  EXPECT_EQ(panePlan(v).rows, 0);
}

// The flash is 0.65 at beat 96 and 0.65 e^-5 at beat 98, which fits 0.65 exp(-2.5 d) for d beats
// into the window. It is absent just outside; a second window ends at beat 430 and is off at 427.
TEST(CymbalFlash, Windows) {
  auto at = [](float beats) { return cymbalFlash(beats * 60000.0f / 105.0f); };
  EXPECT_FALSE(at(95.99f));
  ASSERT_TRUE(at(96.0f));
  EXPECT_NEAR(*at(96.0f), 0.65f, 1e-5f);
  ASSERT_TRUE(at(98.0f));
  EXPECT_NEAR(*at(98.0f), 0.65f * std::exp(-5.0f), 1e-5f);
  EXPECT_FALSE(at(98.01f));
  ASSERT_TRUE(at(430.0f));
  EXPECT_NEAR(*at(430.0f), 0.65f * std::exp(-5.0f), 1e-5f);
  EXPECT_FALSE(at(427.0f));
  EXPECT_FALSE(cymbalFlash(std::nanf("")));
}

// Each row gives a beat and what zuzda1Choice must return for it.
TEST(FirstCrusher, SegmentTable) {
  struct {
    int32_t b;
    const char* bg;
    int32_t tube;  // -1 double alien, -2 fractal
    Kaleido k;
    bool subtract;
  } cases[] = {{208, "hatter15.png", -1, Kaleido::Four, false},      {209, "hatter15.png", 1, Kaleido::Four, true},
               {216, "hatterfin01.png", 1, Kaleido::Plain, false},   {218, "hatterfin01.png", 1, Kaleido::Plain, true},
               {220, "hatterfin01.png", 1, Kaleido::Plain, false},   {223, "hatterfin01.png", 1, Kaleido::Plain, true},
               {225, "hatterfin05.png", 2, Kaleido::Four, true},     {232, "hatterfin12.png", 3, Kaleido::Plain, false},
               {241, "hatterfin13c.png", 4, Kaleido::Four, true},    {248, "hatterfin08.png", -2, Kaleido::Horiz, false},
               {256, "hatterfin06.png", -1, Kaleido::Horiz, false},  {257, "hatterfin06.png", 3, Kaleido::Vert, true},
               {271, "hatter24.png", -2, Kaleido::Vert, true}};
  for (auto c : cases) {
    const Zuzda1Choice z = zuzda1Choice(c.b);
    EXPECT_EQ(*z.background, c.bg) << c.b;
    if (c.tube == -1) EXPECT_TRUE(isAlien(z.object, true)) << c.b;
    else if (c.tube == -2) EXPECT_TRUE(std::holds_alternative<FraktalKocka>(z.object)) << c.b;
    else EXPECT_TRUE(isCso(z.object, c.tube)) << c.b;
    EXPECT_EQ(z.kaleido, c.k) << c.b;
    EXPECT_EQ(z.subtract, c.subtract) << c.b;
  }
  // Outside the table: an even beat of an even segment still gets the alien; odd ones end.
  EXPECT_TRUE(isAlien(zuzda1Choice(272).object, true));
  // Beat 281, and beat 200 before the table's first beat 208, both end with the same
  // non-exhaustive-case failure.
  EXPECT_EQ(failureOf([] { zuzda1Choice(281); }),
            "Effects/Demo:(596,10)-(604,13): Non-exhaustive patterns in case");
  EXPECT_EQ(failureOf([] { zuzda1Choice(200); }), "Effects/Demo:(596,10)-(604,13): Non-exhaustive patterns in case");
}

// zuzda2Part splits beats into 32-beat parts from 336, with 368, 400 and 432 starting parts 1 to
// 3. Part 3 stops after 439, and 440 fails.
TEST(SecondCrusher, SubScenesAndTables) {
  struct {
    int32_t b, part;
  } parts[] = {{336, 0}, {367, 0}, {368, 1}, {399, 1}, {400, 2}, {431, 2}, {432, 3}, {439, 3}};
  for (auto p : parts) EXPECT_EQ(zuzda2Part(p.b), p.part) << p.b;
  EXPECT_EQ(failureOf([] { zuzda2Part(440); }), "Effects/Demo:(412,2)-(416,18): Non-exhaustive patterns in case");

  // Rows are keyed by beat and the second argument n; with n = 2, beat 345 gives a tube and beat
  // 400 the mixed camera set.
  struct {
    int32_t b, n;
    const char* bg;
    int32_t obj;  // 0 double alien, 1 single alien, 2/3 tube, 9 canned fractal
    CameraSet cam;
    Kaleido k;
  } a[] = {{336, 0, "hatter15.png", 0, CameraSet::First, Kaleido::Four},
           {339, 0, "hatterfin12.png", 9, CameraSet::First, Kaleido::Four},
           {338, 0, "hatterfin05.png", 1, CameraSet::First, Kaleido::Four},
           {344, 0, "hatter15.png", 0, CameraSet::Second, Kaleido::Vert},
           {346, 0, "hatterfin05.png", 9, CameraSet::Third, Kaleido::Horiz},
           {347, 0, "hatterfin12.png", 3, CameraSet::First, Kaleido::Four},
           {345, 2, "hatterfin01.png", 2, CameraSet::First, Kaleido::Four},
           {400, 2, "hatter15.png", 0, CameraSet::Mixed, Kaleido::Four},
           {408, 2, "hatter15.png", 0, CameraSet::Second, Kaleido::Vert}};
  for (auto c : a) {
    const Zuzda2AChoice z = zuzda2AChoice(c.b, c.n);
    EXPECT_EQ(*z.background, c.bg) << c.b;
    if (c.obj == 0) EXPECT_TRUE(isAlien(z.object, true)) << c.b;
    else if (c.obj == 1) EXPECT_TRUE(isAlien(z.object, false)) << c.b;
    else if (c.obj == 9) EXPECT_TRUE(std::holds_alternative<CannedFraktal>(z.object)) << c.b;
    else EXPECT_TRUE(isCso(z.object, c.obj)) << c.b;
    EXPECT_EQ(z.camera, c.cam) << c.b;
    EXPECT_EQ(z.kaleido, c.k) << c.b;
  }
  // Scale per object kind: the canned fractal 0.4, Mobius 0.9, the doubled alien 1.
  EXPECT_EQ(ojjektScale(CannedFraktal{}), 0.4f);
  EXPECT_EQ(ojjektScale(Mobius{}), 0.9f);
  EXPECT_EQ(ojjektScale(Alien{true}), 1.0f);

  // zuzda2BObject switches between the single alien and tubes 2 and 4 across beats 368 to 399.
  struct {
    int32_t b, obj;  // 0 single alien, else the tube
  } holes[] = {{368, 0}, {369, 0}, {370, 2}, {371, 2}, {372, 0}, {374, 4}, {375, 4}, {378, 2}, {399, 4}};
  for (auto h : holes) {
    const Ojjekt o = zuzda2BObject(h.b);
    if (h.obj == 0) EXPECT_TRUE(isAlien(o, false)) << h.b;
    else EXPECT_TRUE(isCso(o, h.obj)) << h.b;
  }
}

TEST(SecondCrusher, HolePasses) {
  // Traced at 800x600 with half height 300: radius1 = a f 300 = 0.5 x 1 x 300 = 150, radius2 = (b
  // + 0.05) f 300 = 0.3 x 300 = 90, and the reciprocal is 1 / (90 - 150). The last argument 0
  // gives minalpha 1, and 3 gives 0.
  const HoleUniforms u = holeUniforms(800, 600, 0.5f, 0.25f, 1.0f, 0);
  EXPECT_EQ(u.screencenter, (Vec2{400, 300}));
  EXPECT_EQ(u.minalpha, 1.0f);
  EXPECT_EQ(u.radius1, 150.0f);
  EXPECT_FLOAT_EQ(u.radius2, 90.0f);
  EXPECT_FLOAT_EQ(u.oneoverradiusdifference, 1.0f / (90.0f - 150.0f));
  EXPECT_EQ(holeUniforms(800, 600, 0.5f, 0.25f, 1.0f, 3).minalpha, 0.0f);
  // Equal radii and a zero factor give an infinite reciprocal, uploaded as it is.
  EXPECT_TRUE(std::isinf(holeUniforms(800, 600, 0.3f, 0.25f, 1.0f, 1).oneoverradiusdifference));
  const HoleUniforms z = holeUniforms(800, 600, 0.5f, 0.5f, 0.0f, 1);
  EXPECT_EQ(z.radius1, 0.0f);
  EXPECT_TRUE(std::isinf(z.oneoverradiusdifference));
  // Same a and b: the outer radius exceeds the inner one by 0.05 f H / 2.
  const HoleUniforms same = holeUniforms(800, 600, 0.4f, 0.4f, 0.5f, 1);
  EXPECT_NEAR(same.radius2 - same.radius1, 0.05f * 0.5f * 300.0f, 1e-4f);

  // passFactor(n, i, s) behaves as s to the power n - 1 - i. For s = 0.5, pass 0 gets 0.5^4 =
  // 0.0625 and the last pass 1; for s = 0, every pass but the last is 0 and the last is 1.
  const float expect[] = {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(bubbles::passFactor(5, i, 0.5f), expect[i]);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(bubbles::passFactor(5, i, 0.0f), 0.0f);
  EXPECT_EQ(bubbles::passFactor(5, 4, 0.0f), 1.0f);
  // tubeRadius matches 0.05 e^x: 0.05 e is 0.1359 and 0.05 / e is 0.0184.
  EXPECT_EQ(tubeRadius(0.0f), 0.05f);
  EXPECT_NEAR(tubeRadius(1.0f), 0.1359f, 1e-4f);
  EXPECT_NEAR(tubeRadius(-1.0f), 0.0184f, 1e-4f);
}

TEST(BubbleExhibit, TableAndFrames) {
  const std::pair<int32_t, int32_t> expect[15] = {{5, 8}, {2, 3}, {8, 5},  {11, 11}, {9, 2}, {10, 10}, {7, 0}, {6, 10},
                                                  {8, 1}, {2, 9}, {5, 3}, {3, 11},  {4, 4}, {1, 7},   {0, 6}};
  // The fifteen pairs that bubi_tabla must hold, in order.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(bubi_tabla()[static_cast<std::size_t>(i)], expect[i]) << i;

  // A table of 65536 values in (0, 1) that repeats every 1000 entries, so each index read has a
  // known value.
  std::vector<float> F(65536);
  for (std::size_t i = 0; i < F.size(); ++i) F[i] = (static_cast<float>(i % 1000) + 0.5f) / 1000.0f;
  std::set<int32_t> steps;
  // Sweeping beats 272 to 332 in steps of 0.05 must reach every step n from 0 to 14. Throughout,
  // all bubbles share one second value and the light colour is read from F at n + 133.
  for (float beat = 272.0f; beat < 332.0f; beat += 0.05f) {
    const BubbleFrame f = bubbleFrame(beat * kBeat, F.data());
    ASSERT_GE(f.n, 0);
    ASSERT_LE(f.n, 14);
    steps.insert(f.n);
    for (const Bubble& b : f.bubbles) EXPECT_NEAR(b.second, f.bubbles[0].second, 1e-5f);
    EXPECT_EQ(f.lightPos.z, 3.0f);
    EXPECT_EQ(f.lightColour.x, F[static_cast<std::size_t>(f.n + 133)]);
  }
  EXPECT_EQ(steps.size(), 15u);
  // Bubble k stays on segment k of the path: its y lies within that loop's band.
  const BubbleFrame f = bubbleFrame(280.3f * kBeat, F.data());
  for (int k = 0; k < 12; ++k) {
    EXPECT_LE(f.bubbles[static_cast<std::size_t>(k)].first.y, 0.2f * (4.0f - 2.0f * k) + 0.2f);
    EXPECT_GE(f.bubbles[static_cast<std::size_t>(k)].first.y, 0.2f * (2.0f - 2.0f * k) - 0.2f);
  }
  // An infinite time ends in the list index failure instead of producing a frame.
  EXPECT_EQ(failureOf([&] { bubbleFrame(std::numeric_limits<float>::infinity(), F.data()); }),
            "Prelude.(!!): index too large\n");
}

TEST(FractalExhibit, BackdropAndLight) {
  // Opacity rises 0.05 per beat from 0 at beat 136, reaching 0.4 at 144 and 0.8 at 152, where it
  // stays.
  EXPECT_NEAR(exhibitBackdropOpacity(136.001f * kBeat, 136), 0.0f, 1e-3f);
  EXPECT_NEAR(exhibitBackdropOpacity(144.0f * kBeat, 144), 0.4f, 1e-4f);
  EXPECT_NEAR(exhibitBackdropOpacity(151.999f * kBeat, 151), 0.8f, 1e-3f);
  EXPECT_EQ(exhibitBackdropOpacity(152.0f * kBeat, 152), 0.8f);
  std::set<float> xs;
  // Over beats 136 to 176 the light x takes only the four values -9, -3, 3 and 9.
  for (float beat = 136.0f; beat < 176.0f; beat += 0.01f) xs.insert(exhibitLightX(beat * kBeat));
  EXPECT_EQ(xs, (std::set<float>{-9.0f, -3.0f, 3.0f, 9.0f}));
  EXPECT_NEAR(exhibitLightFactor(137.0f * kBeat, 137), 1.3f, 1e-3f);  // the swell's peak
  EXPECT_NEAR(exhibitLightFactor(160.001f * kBeat, 160), 1.3f, 2e-3f);
  // From beat 160 the factor falls within each beat, so half a beat in gives 1.3 x 0.5 = 0.65.
  EXPECT_NEAR(exhibitLightFactor(160.5f * kBeat, 160), 0.65f, 1e-3f);
}
