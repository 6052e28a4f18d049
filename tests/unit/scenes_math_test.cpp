// The scene script's numeric helpers, camera mixing and frame values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "failure_of.hpp"
#include "math/color.hpp"
#include "scenes/camera_mix.hpp"
#include "scenes/director.hpp"
#include "gl/pixel_format.hpp"
#include "scenes/drums.hpp"
#include "scenes/materials.hpp"
#include "scenes/scene_math.hpp"

using namespace scenes;

// floorRem keeps the sign of the divisor: -1 rem 4 is 3, 1 rem -4 is -3, and 5.5 rem 4 is 1.5.
TEST(SceneMath, FlooredModuloAndDivision) {
  struct {
    float x, y, r;
  } fm[] = {{5.5f, 4, 1.5f}, {-1, 4, 3}, {1, -4, -3}, {8, 4, 0}, {-8, 4, 0}};
  for (auto c : fm) EXPECT_EQ(scenes::floorRem(c.x, c.y), c.r) << c.x << " " << c.y;
  // A NaN dividend comes back as NaN.
  EXPECT_TRUE(std::isnan(scenes::floorRem(std::numeric_limits<float>::quiet_NaN(), 4)));
  // A quotient that is not finite has no floor: an infinite x, y = 0 and an overflow alike.
  const float inf = std::numeric_limits<float>::infinity();
  for (auto [x, y] : {std::pair{inf, 4.0f}, {1.0f, 0.0f}, {1e30f, 1e-30f}})
    EXPECT_TRUE(std::isnan(scenes::floorRem(x, y))) << x << " " << y;
  // floorDiv rounds toward minus infinity, so -1 / 2 is -1 where C++ truncation gives 0. The
  // minimum int32 divided by -1 is expected to return the minimum itself.
  EXPECT_EQ(floorDiv(-1, 2), -1);
  EXPECT_EQ(floorDiv(7, 2), 3);
  EXPECT_EQ(floorDiv(-7, -2), 3);
  EXPECT_EQ(floorDiv(std::numeric_limits<int32_t>::min(), -1), std::numeric_limits<int32_t>::min());
  // floorMod takes the divisor's sign: -1 mod 64 is 63 and 1 mod -4 is -3. A zero divisor in
  // either function ends with the divide-by-zero failure.
  EXPECT_EQ(floorMod(-1, 64), 63);
  EXPECT_EQ(floorMod(1, -4), -3);
  EXPECT_EQ(failureOf([] { floorDiv(1, 0); }), "divide by zero");
  EXPECT_EQ(failureOf([] { floorMod(1, 0); }), "divide by zero");
  // floorWholeMod floors first: floor(-0.5) = -1, which is 7 mod 8. 1e30 floors to a multiple of
  // 8, giving 0, and infinity gives no value.
  EXPECT_EQ(floorWholeMod(-0.5f, 8), 7);
  EXPECT_EQ(floorWholeMod(1e30f, 8), 0);
  EXPECT_FALSE(floorWholeMod(std::numeric_limits<float>::infinity(), 8));
}

TEST(SceneMath, EaseCurvesAndPaths) {
  // For every tested s, megjavitombazdmeg keeps the endpoints 0 and 1 fixed.
  for (float s : {-0.5f, -0.3f, 0.0f, 0.5f}) {
    EXPECT_EQ(megjavitombazdmeg(s, 0.0f), 0.0f);
    EXPECT_EQ(megjavitombazdmeg(s, 1.0f), 1.0f);
  }
  // s = -0.5 matches cubicSigmoid, where 3 t^2 - 2 t^3 at t = 0.25 is 0.1875 - 0.03125 = 0.15625;
  // s = 0.5 matches cubicInvSigmoid, 0.4375.
  EXPECT_FLOAT_EQ(megjavitombazdmeg(-0.5f, 0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(cubicSigmoid(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(megjavitombazdmeg(0.5f, 0.25f), 0.4375f);
  EXPECT_FLOAT_EQ(cubicInvSigmoid(0.25f), 0.4375f);
  EXPECT_NEAR(power(1.0f, 0.0f), 0.0001f, 1e-9f);

  // mozgas0 at its midpoint is about (8.001, 0).
  const Vec2 mid = mozgas0(0.5f);
  EXPECT_NEAR(mid.x, 8.00104f, 1e-4f);
  EXPECT_NEAR(mid.y, 0.0f, 1e-5f);
  const EasePair pq{-0.3f, 0.0f};
  // With this pair, mozgas1 starts near (0, 4), is at y 2 when w = 1, and is near x -8 when w =
  // 1.5.
  EXPECT_NEAR(mozgas1(pq, 0.0f).x, 0.0f, 0.01f);
  EXPECT_NEAR(mozgas1(pq, 0.0f).y, 4.0f, 1e-5f);
  EXPECT_NEAR(mozgas1(pq, 1.0f).y, 2.0f, 1e-5f);
  EXPECT_NEAR(mozgas1(pq, 1.5f).x, -8.0f, 0.01f);
  // w = -0.5 lies on segment -1: mirrored, and 5 higher.
  EXPECT_LT(mozgas1(pq, -0.5f).x, -7.9f);
  EXPECT_NEAR(mozgas1(pq, -0.5f).y, mozgas0(megjavitombazdmeg(0.0f, megjavitombazdmeg(-0.3f, 0.5f))).y + 5.0f, 1e-5f);
  // mozgas2's second value is 0.225 at w = 3 and 0.425 at w = 3.5, and its point is mozgas1's
  // point scaled by 0.2.
  EXPECT_FLOAT_EQ(mozgas2(pq, 3.0f).second, 0.225f);
  EXPECT_FLOAT_EQ(mozgas2(pq, 3.5f).second, 0.425f);
  EXPECT_FLOAT_EQ(mozgas2(pq, 3.5f).first.x, 0.2f * mozgas1(pq, 3.5f).x);

  // gimmeTempoOf divides with floor and then takes the floored modulo: floorDiv(-1, 2) = -1 and -1
  // mod 8 = 7; 17 div 2 = 8 and 8 mod 8 = 0.
  EXPECT_EQ(gimmeTempoOf(-1, 2, 8), 7);
  EXPECT_EQ(gimmeTempoOf(17, 2, 8), 0);
}

TEST(SceneMath, LightFalloff) {
  // pow15 is x^1.5 on [0, 1], so 0.5^1.5 = 0.35355 and 0.25^1.5 = 0.125; a negative input gives 0.
  EXPECT_EQ(pow15(1.0f), 1.0f);
  EXPECT_NEAR(pow15(0.5f), 0.35355f, 1e-5f);
  EXPECT_FLOAT_EQ(pow15(0.25f), 0.125f);
  EXPECT_EQ(pow15(0.0f), 0.0f);
  EXPECT_EQ(pow15(-0.5f), 0.0f);
}

TEST(CameraMixing, ModesAndCounter) {
  std::array<float, 8> c1{}, c2{};
  // Slot i of the result draws on element i - 1 of each list (c1 = 1..8, c2 = 0.5..4), and slot 0
  // is 0 in every case.
  for (int i = 0; i < 8; ++i) c1[i] = 1.0f + i, c2[i] = 0.5f * (i + 1);
  auto at = [&](Campari m, int32_t k, int i) { return campariCameraOf(m, k, c1, c2)[i]; };
  struct {
    Campari m;
    int32_t k;
    float v1;  // value of slot 1 (c1[0] = 1, c2[0] = 0.5)
  } cases[] = {{Campari::Independent, 0, 1.0f},          {Campari::Independent, 3, 0.5f},
               {Campari::FirstPlusMinusSecond, 0, 1.5f}, {Campari::FirstPlusMinusSecond, 7, 0.5f},
               {Campari::FirstOrFirstPlusSecond, 2, 1.0f}, {Campari::FirstOrFirstPlusSecond, 1, 1.5f},
               {Campari::FirstPlusLoopTimesSecond, 0, 1.0f}, {Campari::FirstPlusLoopTimesSecond, 3, 2.5f}};
  // The cases trace each mode. Independent gives c1 at k = 0 and c2 at k = 3. FirstPlusMinusSecond
  // adds at k = 0 (1.5) and subtracts at k = 7 (0.5). FirstOrFirstPlusSecond gives c1 at k = 2 and
  // the sum at k = 1. FirstPlusLoopTimesSecond gives c1 + k c2, so 1 + 3 x 0.5 = 2.5 at k = 3.
  for (auto c : cases) {
    EXPECT_EQ(at(c.m, c.k, 1), c.v1) << static_cast<int>(c.m) << " k=" << c.k;
    EXPECT_EQ(at(c.m, c.k, 0), 0.0f);
  }
  // Slot 8 at k = 1 subtracts the last elements: 8 - 4.
  EXPECT_EQ(at(Campari::FirstPlusMinusSecond, 1, 8), 8.0f - 4.0f);
  // The counter: floor division of the half-beat counter, then the modulo.
  EXPECT_EQ(campariIndex(-1, 2, 8), 7);
  // floorDiv(-1, 4) = -1, and -1 mod 2 = 1.
  EXPECT_EQ(campariIndex(-1, 4, 2), 1);
  EXPECT_EQ(campariIndex(17, 2, 8), 0);
  EXPECT_EQ(campariIndex(17, 4, 2), 0);
  EXPECT_EQ(campariIndex(5, 1, 1), 0);
  // Lists of different length mix up to the shorter one; Independent hands one back whole.
  const float a[3] = {1, 2, 3}, b[2] = {10, 20};
  float out[3] = {-1, -1, -1};
  // Two elements are mixed, and at k = 0 they add, so out[1] = 2 + 20 = 22.
  EXPECT_EQ(campariMix(Campari::FirstPlusMinusSecond, 0, a, b, out), 2u);
  EXPECT_EQ(out[1], 22.0f);
  EXPECT_EQ(campariMix(Campari::Independent, 0, a, b, out), 3u);

  struct {
    float x;
    Campari m;
  } sel[] = {{-1.0f, Campari::Independent},          {-0.5f, Campari::FirstPlusMinusSecond},
             {0.0f, Campari::FirstOrFirstPlusSecond}, {0.5f, Campari::FirstPlusLoopTimesSecond},
             {1.0f, Campari::Independent},           {4.0f, Campari::Independent},
             {-0.0f, Campari::FirstOrFirstPlusSecond}, {-0.75f, Campari::Independent},
             {0.99999988f, Campari::FirstPlusLoopTimesSecond}, {-1.0000001f, Campari::Independent},
             // floor(2 (x + 1)) far beyond 64 bits is still neither 1, 2 nor 3.
             {1e36f, Campari::Independent},         {-1e36f, Campari::Independent},
             {std::numeric_limits<float>::max(), Campari::Independent},
             {-std::numeric_limits<float>::infinity(), Campari::Independent},
             {std::numeric_limits<float>::quiet_NaN(), Campari::Independent}};
  // Traced: x = -0.5 gives floor(2 x 0.5) = 1, FirstPlusMinusSecond. x = -0.75 gives floor(0.5) =
  // 0 and x = 1 gives 4, both Independent. 0.99999988 gives floor(3.9999998) = 3.
  for (auto s : sel) EXPECT_EQ(toCampari(s.x), s.m) << s.x;
}

TEST(Director, Schedule) {
  struct {
    int32_t b;
    Scene s;
  } cases[] = {{-1, Scene::None},           {0, Scene::None},           {63, Scene::None},
               {64, Scene::AlienOpening},   {95, Scene::AlienOpening},  {96, Scene::KnotOpening},
               {127, Scene::KnotOpening},   {128, Scene::None},         {135, Scene::None},
               {136, Scene::FractalExhibit}, {175, Scene::FractalExhibit}, {176, Scene::TubeExhibit},
               {207, Scene::TubeExhibit},   {208, Scene::FirstCrusher}, {271, Scene::FirstCrusher},
               {272, Scene::BubbleExhibit}, {331, Scene::BubbleExhibit}, {332, Scene::None},
               {335, Scene::None},          {336, Scene::SecondCrusher}, {439, Scene::SecondCrusher},
               {440, Scene::EndTitle},      {455, Scene::EndTitle},     {456, Scene::None}};
  // Scenes cover beats 64 to 127, 136 to 331 and 336 to 455; beats 128 to 135, 332 to 335 and from
  // 456 on have none.
  for (auto c : cases) EXPECT_EQ(sceneAt(c.b), c.s) << c.b;
  // Negative and NaN times run no frame; time 0 does.
  EXPECT_FALSE(frameRuns(-1.0f));
  EXPECT_FALSE(frameRuns(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(frameRuns(0.0f));
}

TEST(Director, AccentAndDrums) {
  // Accents fall on beats 8 to 11, 20 to 23, 36 to 39 and 52 to 55, and again at 72.
  for (int32_t b : {-1, 7, 12, 24, 56, 63}) EXPECT_EQ(accentOf(b), 0.0f) << b;
  for (int32_t b : {8, 11, 20, 23, 36, 39, 52, 55, 72}) EXPECT_EQ(accentOf(b), 1.0f) << b;
  // drumCount counts hits in the time floored mod ustdob_period_2: 0 ms has one hit, 600 two, 2300
  // seven, and just before the period 48.
  EXPECT_EQ(drumCount(0.0f), 1);
  EXPECT_EQ(drumCount(600.0f), 2);
  EXPECT_EQ(drumCount(2300.0f), 7);
  EXPECT_EQ(drumCount(ustdob_period_2 - 1.0f), 48);
  // At the period boundary the floored modulo is 0 again: only the hit at 0 counts.
  EXPECT_EQ(drumCount(ustdob_period_2), 1);
  EXPECT_EQ(drumCount(2.0f * ustdob_period_2 + 600.0f), 2);
}

TEST(Director, FrameValues) {
  const float beat = 60000.0f / 105.0f;
  FrameInputs in;
  in.hsl1 = Vec3{0.5f, 0.5f, 0.5f};
  in.hsl2 = Vec3{0.0f, 1.0f, 0.5f};
  struct {
    float t;
    int32_t db;
    int32_t b, q;
    float k, accent;
  } cases[] = {
      {0.0f, -1, -1, 0, 1.0f, 0.0f},                    // before the first half-beat, one drum hit
      {600.0f, 2, 1, 0, 2.0f, 0.0f},                    // two hits
      {2300.0f, 8, 4, 0, 3.0f, 0.0f},                   // seven hits
      {8.9f * beat, 17, 8, 3, 1.0f, 1.0f},                // accent beat, last quarter; 13 hits
      {128 * beat + 0.3f * beat, 256, 128, 1, 0.0f, 0.0f},  // from 128 on, half-tempo quarters
      {129 * beat + 0.6f * beat, 259, 129, 2, 3.0f, 0.0f},
  };
  // Every case must place x1 at 0.5 q - 0.75 and x2 at 0.5 k - 0.75, so q = 0 gives -0.75 and q =
  // 3 gives 0.75, with both colours opaque.
  for (auto c : cases) {
    in.t = c.t;
    in.db = c.db;
    const FrameValues v = frameValues(in);
    EXPECT_EQ(v.b, c.b) << c.t;
    EXPECT_EQ(v.q, c.q) << c.t;
    EXPECT_EQ(v.k, c.k) << c.t;
    EXPECT_EQ(v.accent, c.accent) << c.t;
    EXPECT_EQ(v.x1, 0.5f * c.q - 0.75f);
    EXPECT_EQ(v.x2, 0.5f * c.k - 0.75f);
    EXPECT_EQ(v.c1.w, 1.0f);
    EXPECT_EQ(v.c2.w, 1.0f);
  }
  // Colours: hue steps with w * q; the accent takes the second colour set for cb.
  in.t = 8 * beat + 0.3f * beat;  // q = 1, accent
  in.db = 16;
  in.w1 = 0.25f;
  const FrameValues v = frameValues(in);
  // With q = 1 and w1 = 0.25, the hue steps from 0.5 to 0.75.
  const Vec3 c1 = hsl2rgb(0.5f + 0.25f * 1.0f, 0.5f, 0.5f);
  EXPECT_EQ(v.c1, (Vec4{c1.x, c1.y, c1.z, 1.0f}));
  EXPECT_EQ(v.cb, hsl2rgb(0.0f + 0.0f * 1.0f, 1.0f, 0.5f));
  in.db = 24;  // beat 12: no accent, cb is the first colour
  EXPECT_EQ(frameValues(in).cb, c1);
}

TEST(Materials, LightAndTestColourBytes) {
  auto bytes = [](Vec3 c) {
    const gl::ByteTriple b = gl::toRawData(gl::rgb_u8, c);
    return std::array<int, 3>{b.r, b.g, b.b};
  };
  // The bytes fit 255 z^1.5 rounded: z = 0.5 gives 90.2, so 90, and z = 0.25 gives 31.9, so 32. A
  // z of 0 or below gives 0.
  EXPECT_EQ(bytes(light(Vec3{0, 0, 1})), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(bytes(light(Vec3{0, 0, 0.5f}))[0], 90);
  EXPECT_EQ(bytes(light(Vec3{0, 0, 0.25f}))[0], 32);
  EXPECT_EQ(bytes(light(Vec3{0.6f, 0.8f, 0})), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(bytes(light(Vec3{0, 0.6f, -0.8f}))[0], 0);
  // The bytes fit 0.5 + 0.4 x per channel: x = 1 gives 0.9, and 229.5 rounds to 230; x = -1 gives
  // 0.1, and 25.5 rounds to 26; 0 gives 127.5, which rounds to 128.
  EXPECT_EQ(bytes(testCubeColour(Vec3{1, 0, 0})), (std::array<int, 3>{230, 128, 128}));
  EXPECT_EQ(bytes(testCubeColour(Vec3{-1, 0, 0})), (std::array<int, 3>{26, 128, 128}));
}
