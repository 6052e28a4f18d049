// Cubic Bezier curves.
#include <gtest/gtest.h>

#include "math/bezier.hpp"
#include "math_test_util.hpp"

using mt::same;

TEST(MathBezier, FloatCurve) {
  const struct {
    const char* what;
    float got, want;
  } cases[] = {
      {"start", bezier(0.3f, 7, -2, 9.5f, 0), 0.3f},
      {"end", bezier(0.3f, 7, -2, 9.5f, 1), 9.5f},
      {"midpoint weights 1/8 3/8 3/8 1/8", bezier(0, 1, 2, 3, 0.5f), 1.5f},
      {"extrapolation", bezier(0, 0, 0, 1, 2), 8},
      {"infinite end at t = 0", bezier(1, 2, 3, mt::inf, 0), mt::NaN},
      {"easing start", bezier(0, 0.9f, -0.4f, 1, 0), 0},
      {"easing end", bezier(0, 0.9f, -0.4f, 1, 1), 1},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.got, c.want)) << c.what;
}

TEST(MathBezier, VectorMatrixPairAndTupleCurves) {
  const Vec3 a{0, 1, -2}, b{3, 0.5f, 4}, c{-1, 2, 8}, d{6, 7, 1};
  const float t = 0.37f;
  EXPECT_TRUE(same(bezier(a, b, c, d, t), Vec3{bezier(a.x, b.x, c.x, d.x, t),
                                              bezier(a.y, b.y, c.y, d.y, t),
                                              bezier(a.z, b.z, c.z, d.z, t)}));
  EXPECT_TRUE(same(bezier(Vec4{0, 0, 0, 0}, Vec4{1, 1, 1, 1}, Vec4{2, 2, 2, 2},
                          Vec4{3, 3, 3, 3}, 0.5f),
                   Vec4{1.5f, 1.5f, 1.5f, 1.5f}));
  const Mat3 m0 = idmtx<Mat3>(), m3 = 2.0f * idmtx<Mat3>();
  EXPECT_TRUE(same(bezier(m0, m0, m3, m3, 0), m0));
  EXPECT_TRUE(same(bezier(m0, m0, m3, m3, 1), m3));
  EXPECT_TRUE(same(bezier(m0, m0, m3, m3, 0.5f), 1.5f * idmtx<Mat3>()));
  EXPECT_TRUE(same(bezierv(m4_translate({0, 0, 0}), idmtx<Mat4>(), idmtx<Mat4>(),
                           m4_translate({8, 0, 0}), 0.5f),
                   m4_translate({1, 0, 0})));
  using P = std::pair<float, Vec2>;
  const P p0{0, {1, 2}}, p1{1, {3, 4}}, p2{2, {5, 6}}, p3{3, {7, 8}};
  const P got = bezier(p0, p1, p2, p3, t);
  EXPECT_TRUE(same(got.first, bezier(0.0f, 1, 2, 3, t)));
  EXPECT_TRUE(same(got.second, bezier(p0.second, p1.second, p2.second, p3.second, t)));
  using T3 = std::tuple<float, Vec3, Mat2>;
  const T3 q{1, a, idmtx<Mat2>()};
  EXPECT_TRUE(same(std::get<1>(bezier(q, q, q, T3{2, d, idmtx<Mat2>()}, 1)), d));
}

TEST(MathBezier, ParametersAndLists) {
  EXPECT_TRUE(zeroToOneInNSteps(0).empty());
  EXPECT_TRUE(zeroToOneInNSteps(-5).empty());
  EXPECT_EQ(zeroToOneInNSteps(1), (std::vector<float>{0}));
  EXPECT_EQ(zeroToOneInNSteps(2), (std::vector<float>{0, 1}));
  EXPECT_EQ(zeroToOneInNSteps(3), (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(zeroToOneInNSteps(5), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(zeroToOneInNSteps(11)[9], 0.90000004f);
  EXPECT_NE(zeroToOneInNSteps(11)[9], 0.9f);
  EXPECT_EQ(zeroToOneInNSteps(42).back(), mt::nextDown(1.0f));
  EXPECT_TRUE(bezierList(0, 0.0f, 1.0f, 2.0f, 3.0f).empty());
  EXPECT_EQ(bezierList(3, 0.0f, 1.0f, 2.0f, 3.0f), (std::vector<float>{0, 1.5f, 3}));
}
