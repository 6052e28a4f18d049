// The bubbles' pure side: eye distance, quads, uniform blocks, metal choice, the culling
// side of mirrored panes, the pre-pass factors and the parallax values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bubbles/geometry.hpp"
#include "bubbles/parallax_values.hpp"

namespace {

using bubbles::Bubble;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(BubbleEye, DistanceFromTheCameraValueWithItsFloor) {
  struct Case {
    float v, d;
  } cases[] = {{0.0f, 5.0f}, {1.0f, 10.0f}, {-0.5f, 2.5f}, {-0.98f, 0.1f},  // just under the floor
               {-1.0f, 0.1f}, {-3.0f, 0.1f}, {kNaN, 0.1f},  {-0.979f, (-0.979f + 1.0f) * 5.0f}};
  for (const auto& c : cases) EXPECT_EQ(bubbles::eyeDistance(c.v), c.d) << c.v;
}

TEST(BubbleCamera, ValuesHandedToTheCamera) {
  const std::array<float, 9> slots{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  EXPECT_EQ(bubbles::flatCameraValues(slots), (std::array<float, 9>{0, 0, 0, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}));
  const std::array<float, 8> from8{0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  EXPECT_EQ(bubbles::turningCameraValues(from8), (std::array<float, 9>{0, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}));
  EXPECT_EQ(bubbles::eyeVector(2.5f), (Vec3{0, 0, 2.5f}));
}

TEST(BubbleQuad, CoversTheOutlineSeenFromTheEye) {
  // Centre (1, 1, 0), radius 1, eye at (0, 0, 5).
  const auto q = bubbles::bubbleQuad(5.0f, Vec3{1, 1, 0}, 1.0f);
  const std::array<Vec3, 4> want{Vec3{0, 0, 0}, Vec3{2.5f, 0, 0}, Vec3{2.5f, 2.5f, 0}, Vec3{0, 2.5f, 0}};
  EXPECT_EQ(q.corners, want);

  // Every quad runs counter-clockwise seen from the eye, whatever the signs of the centre:
  // opposite signs walk the same corners the other way round.
  const auto ccw = [](const bubbles::BubbleQuad& k) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec3 p = k.corners[i], n = k.corners[(i + 1) % 4];
      a += p.x * n.y - n.x * p.y;
    }
    return a > 0;
  };
  for (const Vec3 c : {Vec3{1, 1, 0}, Vec3{-1, 1, 0}, Vec3{1, -1, 0}, Vec3{-1, -1, 0}, Vec3{0.3f, -0.2f, 1}})
    EXPECT_TRUE(ccw(bubbles::bubbleQuad(5.0f, c, 1.0f))) << c.x << "," << c.y;
  const auto flipped = bubbles::bubbleQuad(5.0f, Vec3{-1, 1, 0}, 1.0f);
  const std::array<Vec3, 4> wantFlipped{Vec3{0, 0, 0}, Vec3{0, 2.5f, 0}, Vec3{-2.5f, 2.5f, 0}, Vec3{-2.5f, 0, 0}};
  EXPECT_EQ(flipped.corners, wantFlipped);

  // Seen from the eye, no edge of the quad cuts the sphere's outline, and none lies far
  // from it: the ray from the eye through an edge passes the centre at r .. 1.5 r.
  const float D = 7.0f;
  for (const Bubble& b : {Bubble{{2.0f, -1.5f, -1.0f}, 0.8f}, Bubble{{-3.0f, 2.0f, 1.5f}, 1.2f}}) {
    const auto [lo, hi] = bubbles::quadEdges(b.first.x, b.second, D - b.first.z);
    for (float edge : {lo, hi}) {
      // Distance from the centre to the line through (0, 0, D) and (edge, cy, cz) in the
      // plane y = cy: | (e - 0, cz - D) x (cx - 0, cz - D) | / |(e, cz - D)|.
      const double ex = edge, ez = b.first.z - D, cx = b.first.x;
      const double dist = std::abs(ex * ez - ez * cx) / std::hypot(ex, ez);
      EXPECT_GE(dist, b.second * 0.9999) << b.first.x << " edge " << edge;
      EXPECT_LE(dist, b.second * 1.5) << b.first.x << " edge " << edge;
    }
  }
}

TEST(BubbleQuad, EdgeRulesPerAxis) {
  struct Case {
    float c, r, Dz, lo, hi;
  } cases[] = {
      // c = 0 counts as positive: s = r, and the two edges mirror each other.
      {0.0f, 1.0f, 5.0f, -1.0f * 5.0f / 4.0f, 1.0f * 5.0f / 4.0f},
      // Wholly on the negative side: s = -r, inner edge divided by Dz + r.
      {-2.0f, 0.5f, 4.0f, -1.5f * 4.0f / 4.5f, -2.5f * 4.0f / 3.5f},
      // Straddling the axis (|c| < r): the inner edge too takes Dz - r.
      {0.25f, 1.0f, 5.0f, -0.75f * 5.0f / 4.0f, 1.25f * 5.0f / 4.0f},
      {-0.25f, 1.0f, 5.0f, 0.75f * 5.0f / 4.0f, -1.25f * 5.0f / 4.0f},
  };
  for (const auto& c : cases) {
    const auto [lo, hi] = bubbles::quadEdges(c.c, c.r, c.Dz);
    EXPECT_FLOAT_EQ(lo, c.lo) << c.c;
    EXPECT_FLOAT_EQ(hi, c.hi) << c.c;
  }
  // A centre coordinate that is not a number takes s = r and the Dz - r divisor.
  EXPECT_TRUE(std::isnan(bubbles::quadEdges(kNaN, 1.0f, 5.0f).first));
  // No guard: Dz = r gives infinite edges, r = 0 a quad without area.
  EXPECT_EQ(bubbles::quadEdges(1.0f, 2.0f, 2.0f).second, kInf);
  const auto flat = bubbles::quadEdges(1.0f, 0.0f, 5.0f);
  EXPECT_EQ(flat.first, flat.second);
}

TEST(BubbleUniforms, BlockOfOneBubble) {
  const Vec4 c4 = bubbles::bubbleColour(Vec3{0.1f, 0.2f, 0.3f});
  EXPECT_EQ(c4, (Vec4{0.1f, 0.2f, 0.3f, 0.6f}));
  const auto u = bubbles::bubbleUniforms(c4, Bubble{{1, -2, 0.5f}, 0.4f});
  EXPECT_EQ(u.refmap, 0);
  EXPECT_EQ(u.colors, c4);
  EXPECT_EQ(u.falloff, 8.0f);
  EXPECT_EQ(u.center, (Vec3{1, -2, 0.5f}));
  EXPECT_EQ(u.radiussquare, 0.4f * 0.4f);
  EXPECT_EQ(u.oneoverradius, 1.0f / 0.4f);
  EXPECT_EQ(bubbles::bubbleUniforms(c4, Bubble{{}, 0.0f}).oneoverradius, kInf);
}

// Which bubbles of a list of `n` the pair makes metal.
std::vector<int64_t> metalOf(std::pair<int64_t, int64_t> pair, int64_t n) {
  std::vector<int64_t> out;
  for (int64_t i = 0; i < n; ++i)
    if (std::string(bubbles::bubbleProgramFor(i, pair)) == "buborek_metal") out.push_back(i);
  return out;
}

TEST(BubbleMetal, PairSelectsUpToTwoBubbles) {
  EXPECT_EQ(metalOf({5, 8}, 12), (std::vector<int64_t>{5, 8}));
  EXPECT_EQ(metalOf({2, 2}, 12), (std::vector<int64_t>{2}));
  EXPECT_EQ(metalOf({-1, 7}, 5), (std::vector<int64_t>{}));
  EXPECT_EQ(metalOf({11, 0}, 12), (std::vector<int64_t>{0, 11}));
  EXPECT_STREQ(bubbles::bubbleProgramFor<int64_t>(3, {5, 8}), "buborek");
}

TEST(BubbleKaleidoscope, CulledFaceByMirror) {
  EXPECT_EQ(bubbles::cullFaceFor(Vec3{1, 1, 1}), static_cast<GLenum>(GL_BACK));
  EXPECT_EQ(bubbles::cullFaceFor(Vec3{-1, 1, 1}), static_cast<GLenum>(GL_FRONT));
  EXPECT_EQ(bubbles::cullFaceFor(Vec3{1, -1, 1}), static_cast<GLenum>(GL_FRONT));
  EXPECT_EQ(bubbles::cullFaceFor(Vec3{-1, -1, 1}), static_cast<GLenum>(GL_BACK));
  EXPECT_EQ(bubbles::cullFaceFor(Vec3{kNaN, 1, 1}), static_cast<GLenum>(GL_FRONT));
}

TEST(BubblePrePass, FactorsLargestPowerFirst) {
  auto factors = [](int32_t n, float x) {
    std::vector<float> out;
    for (int32_t j = 0; j < n; ++j) out.push_back(bubbles::passFactor(n, j, x));
    return out;
  };
  EXPECT_EQ(factors(3, 0.5f), (std::vector<float>{0.25f, 0.5f, 1.0f}));
  EXPECT_EQ(factors(2, 0.0f), (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(factors(1, 0.3f), (std::vector<float>{1.0f}));
  // Repeated multiplication, not a power function: ((1 * x) * x) * x.
  const float x = 0.7f;
  EXPECT_EQ(bubbles::passFactor(4, 0, x), ((1.0f * x) * x) * x);
}

TEST(ParallaxValues, AtTimeZero) {
  const auto f = bubbles::parallaxFrame(0.0f, 16.0f / 9.0f);
  const float Z = std::exp(-0.4f);
  EXPECT_EQ(f.hue, 0.5f);
  EXPECT_EQ(f.center, (Vec2{0.0f, 0.5f}));
  EXPECT_EQ(f.scale, (Vec2{0.03125f, 0.5f}));
  EXPECT_EQ(f.asp, 16.0f / 9.0f);
  EXPECT_EQ(f.a, 0.0f);
  EXPECT_EQ(f.angle1, 0.0f);
  EXPECT_EQ(f.angle2, 0.0f);
  EXPECT_EQ(f.Z, Z);
  EXPECT_EQ(f.zoom1, std::exp(std::log(Z) * 0.333333f));
  EXPECT_NEAR(f.zoom1, 0.87517f, 1e-5f);
  EXPECT_NEAR(f.zoom2, 0.76593f, 1e-5f);
  EXPECT_NEAR(f.alpha1, 1.0626585f, 1e-6f);
  EXPECT_NEAR(f.alpha2, 1.1292431f, 1e-6f);
}

TEST(ParallaxValues, LaterTimeAndLayers) {
  const float t = 123456.0f, s = t * 0.001f;
  const auto f = bubbles::parallaxFrame(t, 1.25f);
  const float a = std::sin(s * 0.07123213f) * 1.5f;
  EXPECT_EQ(f.hue, std::sin(s) * 0.4f + 0.5f);
  EXPECT_EQ(f.center, (Vec2{s * 0.01f, std::sin(s * 0.421f) * 0.2f + 0.5f}));
  EXPECT_EQ(f.a, a);
  EXPECT_EQ(f.angle1, 0.33333f * a);
  EXPECT_EQ(f.angle2, a * 0.66666f);
  EXPECT_EQ(f.Z, std::exp(std::sin(s * 0.34234f) * 0.15f + (-0.4f)));

  const float x = 0.8f;
  const auto l0 = bubbles::parallaxLayer(f, 0, x), l1 = bubbles::parallaxLayer(f, 1, x);
  EXPECT_EQ(l0.alpha, x * 0.2f);
  EXPECT_EQ(l0.zoom, 1.0f);
  EXPECT_EQ(l0.angle, 0.0f);
  EXPECT_EQ(l1.alpha, x * (1.2f * 0.2f));
  EXPECT_EQ(l1.zoom, f.Z);
  EXPECT_EQ(l1.angle, a);
  EXPECT_EQ(bubbles::parallaxLayer(f, 3, 0.0f).alpha, 0.0f);
  // Z stays within its band over the whole show.
  for (float ms = 0; ms < 260000; ms += 997) {
    const float z = bubbles::parallaxFrame(ms, 1.0f).Z;
    EXPECT_GE(z, 0.576f);
    EXPECT_LE(z, 0.780f);
  }
}

TEST(ParallaxValues, IntegerPowerBySquaring) {
  EXPECT_EQ(bubbles::intPow(1.2f, 0), 1.0f);
  EXPECT_EQ(bubbles::intPow(1.2f, 1), 1.2f);
  EXPECT_EQ(bubbles::intPow(1.2f, 2), 1.2f * 1.2f);
  EXPECT_EQ(bubbles::intPow(1.2f, 3), (1.2f * 1.2f) * 1.2f);
  const float x2 = 1.1f * 1.1f, x4 = x2 * x2;
  EXPECT_EQ(bubbles::intPow(1.1f, 4), x4);
  EXPECT_EQ(bubbles::intPow(1.1f, 7), x4 * (x2 * 1.1f));  // odd factors carried along
  EXPECT_EQ(bubbles::sq(3), 9);
  EXPECT_EQ(bubbles::sq(-1.5f), 2.25f);
}

}  // namespace
