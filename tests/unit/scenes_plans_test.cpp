// The per-frame camera, light and colour values of the scenes, checked against numbers
// worked out by hand: the alien cube opening, the second crusher's camera sets and the
// director's two coloured points with hue steps.
#include <gtest/gtest.h>

#include <array>

#include "math/color.hpp"
#include "scenes/crusher.hpp"
#include "scenes/director.hpp"
#include "scenes/fractal_exhibit.hpp"
#include "scenes/opening.hpp"

using namespace scenes;

namespace {

void expectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-6f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-6f) << what;
}

}  // namespace

// The director's points as they come on the alien cube's beats: the second light at
// (3 x1, -5 y1, 2.5), the third at (3 x2, -5 y2, 2.5), in front of the cube (z > 0); the
// colours scaled by (custom + 1) / 2 without clamping; the turn 0.07 on per drum hit.
TEST(AlienOpening, CameraAndLightsOverDrumsAndControls) {
  const std::array<float, 9> cam{0.5f, 0.2f, -0.3f, 0.4f, 0.1f, 0.6f, -0.7f, 0.8f, 0.9f};
  const Vec4 c1{0.8f, 0.4f, 0.2f, 0.0f}, c2{0.1f, 0.2f, 1.0f, 1.0f};
  struct {
    int32_t drums;
    float x1, x2;
    std::array<float, 3> custom;
    float turn;
    Vec3 p2, p3, col2, col3;
    float falloff;
  } cases[] = {
      {1, -0.75f, -0.25f, {1, 1, 1}, 0.27f, {-2.25f, 1.25f, 2.5f}, {-0.75f, -1.25f, 2.5f}, {0.8f, 0.4f, 0.2f},
       {0.1f, 0.2f, 1.0f}, 1.0f},
      {7, 0.75f, 0.25f, {0.5f, -0.5f, 0}, 0.69f, {2.25f, 1.25f, 2.5f}, {0.75f, -1.25f, 2.5f}, {0.6f, 0.3f, 0.15f},
       {0.025f, 0.05f, 0.25f}, 0.5f},
      {48, 0.25f, 0.75f, {-1, 3, -1}, 3.56f, {0.75f, 1.25f, 2.5f}, {2.25f, -1.25f, 2.5f}, {0, 0, 0},
       {0.2f, 0.4f, 2.0f}, 0.0f},
      {0, -0.25f, -0.75f, {-3, 0, 2}, 0.2f, {-0.75f, 1.25f, 2.5f}, {-2.25f, -1.25f, 2.5f}, {-0.8f, -0.4f, -0.2f},
       {0.05f, 0.1f, 0.5f}, 1.5f},
  };
  for (const auto& c : cases) {
    const AlienPlan p = alienPlan(c.drums, cam, c.custom, c.x1, -0.25f, c1, c.x2, 0.25f, c2);
    SCOPED_TRACE(c.drums);
    EXPECT_NEAR(p.camera[1], c.turn, 2e-6f);
    for (int i : {0, 2, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(p.camera[i], cam[i]) << "camera value " << i;
    EXPECT_EQ(p.nearFar, (std::pair{1.0f, 30.0f}));
    expectNear(p.position2, c.p2, "second light");
    expectNear(p.position3, c.p3, "third light");
    expectNear(p.colour2, c.col2, "second colour");
    expectNear(p.colour3, c.col3, "third colour");
    EXPECT_EQ(p.falloff, c.falloff);
  }
}

// The fractal cube exhibit: the camera 3 further away than the control values put it, far
// plane 30; the third light in front of the cube at (x, 0, 7), x = -9, -3, 3, 9 on the
// four beats of a bar, its colour the base colour times the swell (before beat 160) or
// the per-beat fall (from 160), falloff 2.
TEST(FractalExhibit, CameraAndThirdLightOverBeats) {
  const float beat = 60000.0f / 105.0f;
  const std::array<float, 9> cam{0.5f, 0.2f, -0.3f, 0.4f, 0.1f, 0.6f, -0.7f, 0.8f, 0.9f};
  const Vec4 base{0.5f, 0.25f, 1.0f, 0.3f};
  struct {
    float at;  // beat position
    float x, k;
  } cases[] = {
      {136.5f, -9.0f, 1.0071068f},  // pair position 68.25: sin(pi / 4) + 0.3
      {137.0f, -9.0f, 1.3f},        // the swell's peak
      {138.5f, 3.0f, 1.0071068f},
      {143.5f, 9.0f, 1.0071068f},   // pair position 71.75: sin(3 pi / 4) + 0.3
      {165.5f, -3.0f, 0.65f},       // from 160: 1.3 (1 - 0.5)
      {170.25f, 3.0f, 0.975f},      // 1.3 (1 - 0.25)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    const ExhibitPlan p = exhibitPlan(c.at * beat, static_cast<int32_t>(c.at), cam, base);
    EXPECT_NEAR(p.camera[3], 3.4f, 1e-6f);
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8}) EXPECT_EQ(p.camera[i], cam[i]) << "camera value " << i;
    EXPECT_EQ(p.farZ, 30.0f);
    EXPECT_EQ(p.light.pos, (Vec3{c.x, 0.0f, 7.0f}));
    EXPECT_NEAR(p.light.colour.x, 0.5f * c.k, 2e-3f);
    EXPECT_NEAR(p.light.colour.y, 0.25f * c.k, 2e-3f);
    EXPECT_NEAR(p.light.colour.z, 1.0f * c.k, 2e-3f);
    EXPECT_EQ(p.light.falloff, 2.0f);
  }
}

// The kaleidoscope sub-scene's camera: 0, then slots 8..15, 16..23 or 24..31; the mixed
// set adds the second set to the first while (db div 2) mod 8 is even, subtracts it while
// odd.
TEST(SecondCrusher, CameraSetsAndTheMixedCamera) {
  std::array<float, 24> sets{};
  for (int i = 0; i < 8; ++i) {
    sets[i] = 1.0f + static_cast<float>(i);             // first set: 1 .. 8
    sets[8 + i] = 0.25f * static_cast<float>(i + 1);    // second: 0.25 .. 2
    sets[16 + i] = -10.0f - static_cast<float>(i);      // third: -10 .. -17
  }
  const std::array<float, 9> first{0, 1, 2, 3, 4, 5, 6, 7, 8}, second{0, 0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2},
      third{0, -10, -11, -12, -13, -14, -15, -16, -17}, sum{0, 1.25f, 2.5f, 3.75f, 5, 6.25f, 7.5f, 8.75f, 10},
      difference{0, 0.75f, 1.5f, 2.25f, 3, 3.75f, 4.5f, 5.25f, 6};
  EXPECT_EQ(zuzda2ACamera(CameraSet::First, 801, sets), first);
  EXPECT_EQ(zuzda2ACamera(CameraSet::Second, 801, sets), second);
  EXPECT_EQ(zuzda2ACamera(CameraSet::Third, 801, sets), third);
  struct {
    int32_t db;
    bool add;
  } mixed[] = {{800, true}, {801, true}, {802, false}, {805, true}, {815, false}, {816, true}, {17, true}, {-1, false}};
  for (auto m : mixed) EXPECT_EQ(zuzda2ACamera(CameraSet::Mixed, m.db, sets), m.add ? sum : difference) << m.db;
}

// Every frame value with hue steps w1 and w2 on beats where the quarter q and the second
// index k differ: c1 steps with q, c2 with k, and the background colour takes the first
// colour on a plain beat and the second colour set stepped by q (not k) on an accented one.
TEST(Director, FrameColoursStepWithTheirOwnIndex) {
  const float beat = 60000.0f / 105.0f;
  FrameInputs in;
  in.hsl1 = Vec3{0.5f, 0.6f, 0.5f};
  in.hsl2 = Vec3{0.05f, 1.0f, 0.4f};
  in.w1 = 0.1f;
  in.w2 = 0.15f;
  struct {
    float t;
    int32_t db;
    int32_t q;
    float k;
    bool accent;
  } cases[] = {
      {8.9f * beat, 17, 3, 1.0f, true},          // beat 8: accented, 13 drum hits
      {600.0f, 2, 0, 2.0f, false},               // beat 1: two drum hits
      {129.6f * beat, 259, 2, 3.0f, false},      // from beat 128 the half-tempo quarter
      {136.3f * beat, 272, 1, 0.0f, true},       // beat 136 (136 mod 64 = 8): accented
  };
  for (const auto& c : cases) {
    in.t = c.t;
    in.db = c.db;
    const FrameValues v = frameValues(in);
    SCOPED_TRACE(c.db);
    ASSERT_EQ(v.q, c.q);
    ASSERT_EQ(v.k, c.k);
    ASSERT_EQ(v.accent, c.accent ? 1.0f : 0.0f);
    const float q = static_cast<float>(c.q);
    const Vec3 rgb1 = hsl2rgb(0.5f + 0.1f * q, 0.6f, 0.5f);
    const Vec3 rgb2 = hsl2rgb(0.05f + 0.15f * c.k, 1.0f, 0.4f);
    EXPECT_EQ(v.c1, (Vec4{rgb1.x, rgb1.y, rgb1.z, 1.0f}));
    EXPECT_EQ(v.c2, (Vec4{rgb2.x, rgb2.y, rgb2.z, 1.0f}));
    EXPECT_EQ(v.cb, c.accent ? hsl2rgb(0.05f + 0.15f * q, 1.0f, 0.4f) : rgb1);
    EXPECT_EQ(v.x1, 0.5f * q - 0.75f);
    EXPECT_EQ(v.x2, 0.5f * c.k - 0.75f);
  }
}
