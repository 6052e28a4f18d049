// Random vectors and normals.
#include <gtest/gtest.h>

#include "math/random.hpp"
#include "math_test_util.hpp"

using mt::same;

namespace {
// A scripted generator: hands out its values in order, clamped into the bounds.
struct Script {
  std::vector<float> values;
  std::size_t at = 0;
  std::pair<float, Script> uniformR(float lo, float hi) const {
    Script next = *this;
    next.at = at + 1;
    const float v = values[at % values.size()];
    return {v < lo ? lo : (v > hi ? hi : v), next};
  }
};
}  // namespace

TEST(MathRandom, BoxDrawsAndStreams) {
  const StdGen g{42};
  // Equal bounds give the bound; the generator still advances once per component.
  const auto [v, g1] = randomR<Vec3>({{1, -2, 3}, {1, -2, 3}}, g);
  EXPECT_TRUE(same(v, Vec3{1, -2, 3}));
  EXPECT_EQ(g1, g.uniformR(0, 1).second.uniformR(0, 1).second.uniformR(0, 1).second);
  // x from g, y from the generator the x draw returned.
  const auto [v2, g2] = randomR<Vec2>({{0, 10}, {1, 20}}, g);
  const auto [x, gx] = g.uniformR(0, 1);
  const auto [y, gy] = gx.uniformR(10, 20);
  EXPECT_TRUE(same(v2, Vec2{x, y}));
  EXPECT_EQ(g2, gy);
  // The x of a Vec3 draw equals the x of a Vec2 draw with the same bounds.
  EXPECT_EQ(randomR<Vec3>({{0, 0, 0}, {1, 1, 1}}, g).first.x,
            randomR<Vec2>({{0, 0}, {1, 1}}, g).first.x);
  // Unbounded draws stay inside [-1, 1].
  StdGen h{7};
  for (int i = 0; i < 2000; ++i) {
    const auto [r, hn] = random<Vec4>(h);
    h = hn;
    for (float c : stored(r)) ASSERT_TRUE(c >= -1 && c <= 1);
  }
  // Streams: element k + 1 continues from the generator of element k.
  auto s = randoms<Vec2>(g);
  const auto [e0, ge0] = random<Vec2>(g);
  const auto [e1, ge1] = random<Vec2>(ge0);
  EXPECT_TRUE(same(s.next(), e0));
  EXPECT_TRUE(same(s.next(), e1));
  EXPECT_EQ(s.generator(), ge1);
  auto rs = randomRs<Vec4>({{0, 0, 0, 0}, {2, 2, 2, 2}}, g);
  EXPECT_TRUE(same(rs.next(), randomR<Vec4>({{0, 0, 0, 0}, {2, 2, 2, 2}}, g).first));
}

TEST(MathRandom, UnitNormals) {
  // Too-short attempts are discarded (length 0, and exactly the float nearest 0.01), and the
  // next attempt continues from the generator they left.
  const Script script{{0, 0, 0, 0.01f, 0, 0, 0.6f, 0, 0.8f}};
  const auto [n, g] = rndNormal3(script);
  EXPECT_EQ(g.at, 9u);
  EXPECT_NEAR(n.x, 0.6, 1e-7);
  EXPECT_EQ(n.y, 0);
  EXPECT_NEAR(n.z, 0.8, 1e-7);
  EXPECT_NEAR(norm(n), 1, 1e-6);
  // A draw longer than 1 is accepted and scaled down.
  const auto [m, gm] = rndNormal3(Script{{1, 1, 1}});
  EXPECT_EQ(gm.at, 3u);
  EXPECT_NEAR(m.x, 1 / std::sqrt(3.0), 1e-7);
  // Normal3 ignores any range, even one without unit vectors.
  const StdGen g0{99};
  const auto [a, ga] = randomR<Normal3>({{5, 5, 5}, {6, 6, 6}}, g0);
  const auto [b, gb] = random<Normal3>(g0);
  EXPECT_TRUE(same(a, b));
  EXPECT_EQ(ga, gb);
  StdGen h{3};
  for (int i = 0; i < 500; ++i) {
    const auto [r, hn] = random<Normal3>(h);
    h = hn;
    ASSERT_NEAR(norm(r), 1, 2e-7);
  }
}

TEST(MathRandom, ProcessWideGenerator) {
  setGlobalGen(StdGen{1234});
  const Vec3 first = randomGlobal<Vec3>();
  const Vec3 second = randomGlobal<Vec3>();
  const auto [e0, g0] = random<Vec3>(StdGen{1234});
  const auto [e1, g1] = random<Vec3>(g0);
  EXPECT_TRUE(same(first, e0));
  EXPECT_TRUE(same(second, e1));
  EXPECT_EQ(getGlobalGen(), g1);
  const Vec2 bounded = randomRGlobal<Vec2>({{3, 3}, {3, 3}});
  EXPECT_TRUE(same(bounded, Vec2{3, 3}));
  EXPECT_NEAR(norm(randomRGlobal<Normal3>({{9, 9, 9}, {9, 9, 9}})), 1, 2e-7);
}
