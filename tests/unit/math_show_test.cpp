// Text form of vectors, matrices and normals.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "math/show.hpp"
#include "math_test_util.hpp"

TEST(MathShow, FloatText) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {1.0f, "1.0"},
      {0.5f, "0.5"},
      {123.456f, "123.456"},
      {9999999.0f, "9999999.0"},
      {1e7f, "1.0e7"},
      {0.05f, "5.0e-2"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "1.6777216e7"},
      {FLT_MAX, "3.4028235e38"},
      {std::ldexp(1.0f, -149), "1.0e-45"},
      {mt::nextUp(1.0f), "1.0000001"},
      {-2.5f, "-2.5"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {mt::NaN, "NaN"},
      {-mt::NaN, "NaN"},
      {mt::inf, "Infinity"},
      {-mt::inf, "-Infinity"},
      {1234567.0f, "1234567.0"},
      {100.0f, "100.0"},
      {0.099999994f, "9.9999994e-2"},
      {1e-10f, "1.0e-10"},
      {2.0e10f, "2.0e10"},
  };
  for (const auto& c : cases) EXPECT_EQ(showFloat(c.x), c.text);
}

TEST(MathShow, ShortestDigitsReadBack) {
  // Every printed float reads back to itself, across binades and denormals.
  float x = std::ldexp(1.0f, -149);
  int checked = 0;
  while (std::isfinite(x)) {
    const std::string s = showFloat(x);
    EXPECT_EQ(std::strtof(s.c_str(), nullptr), x) << s;
    x = x * 1.37f + std::ldexp(1.0f, -149);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

TEST(MathShow, VectorMatrixAndNormalText) {
  const Normal3 nx{1, 0, 0};
  const struct {
    std::string got, want;
  } cases[] = {
      {show(Vec3{1, -2.5f, 0}), "( 1.0 , -2.5 , 0.0 )"},
      {show(Vec3{-0.0f, 1, 2}), "( -0.0 , 1.0 , 2.0 )"},
      {show(Vec2{0.1f, 1.0f / 3.0f}), "( 0.1 , 0.33333334 )"},
      {show(Vec2{-1, 2.5f}), "( -1.0 , 2.5 )"},
      {show(Vec4{mt::NaN, mt::inf, -mt::inf, 0}), "( NaN , Infinity , -Infinity , 0.0 )"},
      {show(idmtx<Mat2>()), "( 1.0 , 0.0 )\n( 0.0 , 1.0 )"},
      {show(idmtx<Mat3>()), "( 1.0 , 0.0 , 0.0 )\n( 0.0 , 1.0 , 0.0 )\n( 0.0 , 0.0 , 1.0 )"},
      {show(m4_translate({5, 6, 7})),
       "( 1.0 , 0.0 , 0.0 , 0.0 )\n( 0.0 , 1.0 , 0.0 , 0.0 )\n( 0.0 , 0.0 , 1.0 , 0.0 )\n"
       "( 5.0 , 6.0 , 7.0 , 1.0 )"},
      {show(nx), "Normal3 ( 1.0 , 0.0 , 0.0 )"},
      {show(mkNormal3(vecz)), "Normal3 ( 0.0 , 0.0 , 1.0 )"},
      {showsPrec(10, nx, "!"), "Normal3 ( 1.0 , 0.0 , 0.0 )!"},
      {showsPrec(11, nx, "!"), "(Normal3 ( 1.0 , 0.0 , 0.0 ))!"},
      {showsPrec(11, Vec2{1, 2}, ""), "( 1.0 , 2.0 )"},
      {showsPrec(11, idmtx<Mat2>(), "x"), show(idmtx<Mat2>()) + "x"},
      {showList(std::vector<Normal3>{nx}, ""), "[Normal3 ( 1.0 , 0.0 , 0.0 )]"},
      {showList(std::vector<Vec2>{{1, 2}, {3, 4}}, ""), "[( 1.0 , 2.0 ),( 3.0 , 4.0 )]"},
      {showList(std::vector<Mat2>{}, "s"), "[]s"},
      {showList(std::vector<Mat2>{idmtx<Mat2>()}, ""), "[( 1.0 , 0.0 )\n( 0.0 , 1.0 )]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(show(idmtx<Mat2>()).find('\n'), 13u);
}
