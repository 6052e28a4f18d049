// Vectors and matrices: sums, products, conversions, stored form, rotations, transforms.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "math/vec.hpp"
#include "math_test_util.hpp"

using mt::inf;
using mt::NaN;
using mt::p2;
using mt::same;

namespace {

// Vector and matrix cases compared bit for bit, in stored form.
struct Case4 {
  const char* what;
  Vec4 got, want;
};
struct CaseF {
  const char* what;
  float got, want;
};
void check(const std::vector<Case4>& cases) {
  for (const auto& c : cases) EXPECT_TRUE(same(c.got, c.want)) << c.what;
}
void checkF(const std::vector<CaseF>& cases) {
  for (const auto& c : cases) EXPECT_TRUE(same(c.got, c.want)) << c.what;
}
Vec4 w(Vec2 v) { return {v.x, v.y, 0, 0}; }
Vec4 w(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 w(Normal3 v) { return {v.x, v.y, v.z, 0}; }

}  // namespace

TEST(MathVec, AdditionGroupAndScalingOfVectors) {
  const Vec3 v{-1.0f, 0.0f, 2.5f};
  check({
      {"neg zero is all -0", -zero<Vec4>(), Vec4{-0.0f, -0.0f, -0.0f, -0.0f}},
      {"neg twice", w(neg(neg(v))), w(v)},
      {"zero - v gives +0 where neg gives -0", w(zero<Vec3>() - Vec3{0, 0, 0}), Vec4{0, 0, 0, 0}},
      {"neg of +0", w(neg(Vec3{0, 0, 0})), Vec4{-0.0f, -0.0f, -0.0f, 0}},
      {"v - v", Vec4{1, -0.0f, inf, NaN} - Vec4{1, -0.0f, inf, NaN}, Vec4{0, 0, NaN, NaN}},
      {"v + neg v", Vec4{1, 0, inf, 3} + -Vec4{1, 0, inf, 3}, Vec4{0, 0, NaN, 0}},
      {"left minus right", w(Vec2{1, 2} - Vec2{3, 5}), Vec4{-2, -3, 0, 0}},
      {"right minus left", w(Vec2{3, 5} - Vec2{1, 2}), Vec4{2, 3, 0, 0}},
      {"tie to even", w(Vec3{1, 0, 0} + Vec3{p2(-24), 0, 0}), Vec4{1, 0, 0, 0}},
      {"above the tie", w(Vec3{1, 0, 0} + Vec3{3 * p2(-25), 0, 0}), Vec4{mt::nextUp(1), 0, 0, 0}},
      {"overflow", Vec4{p2(127), 0, 0, 0} + Vec4{p2(127), 0, 0, 0}, Vec4{inf, 0, 0, 0}},
      {"overflow by scaling", 2.0f * Vec4{p2(127), 0, 0, 0}, Vec4{inf, 0, 0, 0}},
      {"scaling by 0", scalarmul(0.0f, Vec4{-1, 1, inf, -0.0f}), Vec4{-0.0f, 0, NaN, -0.0f}},
      {"scaling by -1 is neg", scalarmul(-1.0f, Vec4{1, 0, -2, inf}), -Vec4{1, 0, -2, inf}},
      {"scalar on either side", Vec4{1.1f, 2, 3, 4} * 0.3f, 0.3f * Vec4{1.1f, 2, 3, 4}},
      {"normals are not renormalised (sum)",
       w(Normal3{1, 0, 0} + Normal3{0, 1, 0}), Vec4{1, 1, 0, 0}},
      {"normals are not renormalised (scale)", w(3.0f * Normal3{1, 0, 0}), Vec4{3, 0, 0, 0}},
      {"neg of a normal", w(-Normal3{1, 0, 0}), Vec4{-1, -0.0f, -0.0f, 0}},
      {"Normal3 zero is Vec3 zero", w(zero<Normal3>()), w(zero<Vec3>())},
  });
  // mapVec visits x, y, z, w once each, in order, and keeps positions.
  std::vector<float> seen;
  const Vec4 m = mapVec(
      [&](float c) {
        seen.push_back(c);
        return c * 10;
      },
      Vec4{1, 2, 3, 4});
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_TRUE(same(m, Vec4{10, 20, 30, 40}));
}

TEST(MathVec, AdditionGroupAndScalingOfMatrices) {
  const Mat2 a{{1, -0.0f}, {inf, 2}};
  EXPECT_TRUE(same(-zero<Mat4>(), mapVec([](float) { return -0.0f; }, zero<Mat4>())));
  EXPECT_TRUE(same(neg(neg(a)), a));
  EXPECT_TRUE(same(zero<Mat2>() - Mat2{{0, 0}, {0, 0}}, Mat2{{0, 0}, {0, 0}}));
  EXPECT_TRUE(same(-Mat2{{0, 0}, {0, 0}}, Mat2{{-0.0f, -0.0f}, {-0.0f, -0.0f}}));
  EXPECT_TRUE(same(a - a, Mat2{{0, 0}, {NaN, 0}}));
  EXPECT_TRUE(same(a + -a, Mat2{{0, 0}, {NaN, 0}}));
  EXPECT_TRUE(same(Mat2{{1, 0}, {0, 0}} + Mat2{{p2(-24), 0}, {0, 0}}, Mat2{{1, 0}, {0, 0}}));
  EXPECT_TRUE(same(Mat2{{1, 0}, {0, 0}} + Mat2{{3 * p2(-25), 0}, {0, 0}},
                   Mat2{{mt::nextUp(1), 0}, {0, 0}}));
  Mat4 big = zero<Mat4>();
  big.z.y = p2(127);
  Mat4 bigSum = zero<Mat4>();
  bigSum.z.y = inf;
  EXPECT_TRUE(same(big + big, bigSum));
  EXPECT_TRUE(same(scalarmul(2.0f, big), bigSum));
  EXPECT_TRUE(same(scalarmul(0.0f, a), Mat2{{0, -0.0f}, {NaN, 0}}));
  EXPECT_TRUE(same(scalarmul(-1.0f, Mat2{{1, 0}, {-3, 2}}), -Mat2{{1, 0}, {-3, 2}}));
  const Mat3 b{{1.1f, 2, 3}, {4, 5, 6}, {7, 8, 9.7f}};
  EXPECT_TRUE(same(0.7f * b, b * 0.7f));
  std::vector<float> seen;
  const Mat3 mb = mapVec(
      [&](float c) {
        seen.push_back(c);
        return -c;
      },
      b);
  EXPECT_EQ(seen, (std::vector<float>{1.1f, 2, 3, 4, 5, 6, 7, 8, 9.7f}));
  EXPECT_TRUE(same(mb, -b));
}

TEST(MathVec, CoordinatesConversionsListsAndStoredForm) {
  check({
      {"vec4to3 drops w", w(vec4to3(Vec4{2, 4, 6, 2})), Vec4{2, 4, 6, 0}},
      {"vec3to4'", vec3to4_p(5, Vec3{1, 2, 3}), Vec4{1, 2, 3, 5}},
      {"vec3to4_1", vec3to4_1(Vec3{1, 2, 3}), Vec4{1, 2, 3, 1}},
      {"vec3to4_0", vec3to4_0(Vec3{1, 2, 3}), Vec4{1, 2, 3, 0}},
      {"vec2to3'", w(vec2to3_p(7, Vec2{1, 2})), Vec4{1, 2, 7, 0}},
      {"vec2to3 new z is +0", w(vec2to3(Vec2{1, 2})), Vec4{1, 2, 0, 0}},
      {"vec3to2", w(vec3to2(Vec3{1, 2, 3})), Vec4{1, 2, 0, 0}},
      {"xtransl2 ties to even", w(xtransl2(1, Vec2{p2(24), 0})), Vec4{p2(24), 0, 0, 0}},
      {"ytransl3 sums one component",
       w(ytransl3(0, Vec3{-0.0f, -0.0f, -0.0f})), Vec4{-0.0f, 0, -0.0f, 0}},
      {"v2nv keeps the length", w(v2nv(Vec3{3, 0, 4})), Vec4{3, 0, 4, 0}},
      {"nv2v . v2nv, NaN kept", w(nv2v(v2nv(Vec3{NaN, -0.0f, 1}))), Vec4{NaN, -0.0f, 1, 0}},
      {"vsum of nothing", w(vsum(std::vector<Vec3>{})), Vec4{0, 0, 0, 0}},
      {"vsum of no normals", w(vsum(std::vector<Normal3>{})), Vec4{0, 0, 0, 0}},
      {"vsum of -0 is +0", w(vsum(std::vector<Vec3>{{-0.0f, 1, 2}})), Vec4{0, 1, 2, 0}},
      {"vsum left to right", w(vsum(std::vector<Vec2>{{1, 0}, {1e8f, 0}, {-1e8f, 0}})),
       Vec4{0, 0, 0, 0}},
      {"vsum other order", w(vsum(std::vector<Vec2>{{1e8f, 0}, {-1e8f, 0}, {1, 0}})),
       Vec4{1, 0, 0, 0}},
      {"mkVec4", mkVec4({1, 2, 3, 4}), Vec4{1, 2, 3, 4}},
      {"_1 of Mat3", w(Mat3{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}._1()), Vec4{1, 2, 3, 0}},
      {"_4 of Vec4", Vec4{0, 0, 0, Vec4{1, 2, 3, 4}._4()}, Vec4{0, 0, 0, 4}},
  });
  EXPECT_TRUE(same(rproduct(std::vector<Mat4>{}), idmtx<Mat4>()));
  const Mat2 a = rotm2D(0.3f), b{{2, 0}, {0, 1}};
  EXPECT_TRUE(same(rproduct(std::vector<Mat2>{a, b}), (idmtx<Mat2>() * a) * b));

  // Lists of floats and vectors.
  EXPECT_TRUE(structVec2({}).empty());
  const auto pairs = structVec2({1, 2, 3, 4});
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_TRUE(same(w(pairs[1]), Vec4{3, 4, 0, 0}));
  EXPECT_EQ(destructVec3({{1, 2, 3}, {4, 5, 6}}), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(destructVec2(structVec2({1, 2, 3, 4})), (std::vector<float>{1, 2, 3, 4}));

  // Stops, with the exact texts.
  const struct {
    std::string got, want;
  } stops[] = {
      {mt::failureText([] { structVec2({1, 2, 3}); }),
       "Vectors:(14,0)-(15,47): Non-exhaustive patterns in function structVec2"},
      {mt::failureText([] { structVec3({1, 2, 3, 4, 5}); }),
       "Vectors:(22,0)-(23,51): Non-exhaustive patterns in function structVec3"},
      {mt::failureText([] { Vec2{}._3(); }),
       "Vectors:204:0: No instance nor default method for class operation Vectors._3"},
      {mt::failureText([] { Vec2{}._4(); }),
       "Vectors:204:0: No instance nor default method for class operation Vectors._4"},
      {mt::failureText([] { Mat2{}._3(); }),
       "Vectors:253:0: No instance nor default method for class operation Vectors._3"},
      {mt::failureText([] { Mat2{}._4(); }),
       "Vectors:253:0: No instance nor default method for class operation Vectors._4"},
      {mt::failureText([] { Vec3{}._4(); }),
       "Vectors:319:0: No instance nor default method for class operation Vectors._4"},
      {mt::failureText([] { Mat3{}._4(); }),
       "Vectors:378:0: No instance nor default method for class operation Vectors._4"},
  };
  for (const auto& s : stops) EXPECT_EQ(s.got, s.want);
}

TEST(MathVec, StoredBytes) {
  EXPECT_EQ(sizeOf<Vec2>(), 8u);
  EXPECT_EQ(sizeOf<Vec3>(), 12u);
  EXPECT_EQ(sizeOf<Normal3>(), 12u);
  EXPECT_EQ(sizeOf<Vec4>(), 16u);
  EXPECT_EQ(sizeOf<Mat2>(), 16u);
  EXPECT_EQ(sizeOf(Mat3{}), 36u);
  EXPECT_EQ(alignment(Mat3{}), 4u);
  EXPECT_EQ(sizeOf<Mat4>(), 64u);

  // Every type writes exactly its floats in order and reads them back bit for bit.
  auto roundTrip = [](const auto& v, std::vector<float> floats) {
    using T = std::decay_t<decltype(v)>;
    unsigned char buf[80];
    std::memset(buf, 0xAB, sizeof buf);
    pokeByteOff(buf, 4, v);
    std::vector<float> got(floats.size());
    std::memcpy(got.data(), buf + 4, floats.size() * 4);
    for (std::size_t i = 0; i < floats.size(); ++i) EXPECT_TRUE(same(got[i], floats[i]));
    EXPECT_EQ(buf[3], 0xAB);
    EXPECT_EQ(buf[4 + sizeof(T)], 0xAB);
    EXPECT_TRUE(same(peekByteOff<T>(buf, 4), v));
  };
  roundTrip(Vec2{1, 2}, {1, 2});
  roundTrip(Vec3{1, 2, 3}, {1, 2, 3});
  roundTrip(Normal3{0, 0, 2}, {0, 0, 2});
  roundTrip(Vec4{1, -0.0f, NaN, 4}, {1, -0.0f, NaN, 4});
  roundTrip(Mat2{{1, 2}, {3, 4}}, {1, 2, 3, 4});
  roundTrip(Mat3{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  roundTrip(m4_translate({5, 6, 7}), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});

  // The GL array of a translation: the offsets in floats 12..14, 1 in float 15.
  const auto gl = glMatrix(m4_translate({5, 6, 7}));
  EXPECT_EQ(gl[12], 5);
  EXPECT_EQ(gl[13], 6);
  EXPECT_EQ(gl[14], 7);
  EXPECT_EQ(gl[15], 1);

  // Element offsets: a Mat4 at index 2 fills bytes 128..191 only; a Normal3 at byte 12.
  std::vector<unsigned char> buf(256, 0);
  pokeElemOff(buf.data(), 2, m4_translate({1, 1, 1}));
  for (std::size_t i = 0; i < buf.size(); ++i)
    if (i < 128 || i >= 192) {
      EXPECT_EQ(buf[i], 0) << i;
    }
  EXPECT_TRUE(same(peekElemOff<Mat4>(buf.data(), 2), m4_translate({1, 1, 1})));
  std::vector<unsigned char> nb(48, 0);
  pokeByteOff(nb.data(), 12, Normal3{0.6f, -0.8f, -0.0f});
  for (std::size_t i = 0; i < nb.size(); ++i)
    if (i < 12 || i >= 24) {
      EXPECT_EQ(nb[i], 0) << i;
    }
  EXPECT_TRUE(same(w(peekByteOff<Normal3>(nb.data(), 12)), Vec4{0.6f, -0.8f, -0.0f, 0}));
  // A byte offset of 4 in a packed Vec2 array straddles two elements.
  const float arr[4] = {1, 2, 3, 4};
  EXPECT_TRUE(same(w(peekByteOff<Vec2>(arr, 4)), Vec4{2, 3, 0, 0}));
  EXPECT_TRUE(same(w(peekElemOff<Vec2>(arr, 1)), Vec4{3, 4, 0, 0}));
}

TEST(MathVec, DotCrossNormsAndNormalisation) {
  const float a = p2(12) + 1, b = p2(12) - 1;
  const Vec3 n0 = normalize(Vec3{0, 0, 0});
  checkF({
      {"dot products are not rounded before the sum", dot(Vec2{a, a}, Vec2{a, -b}),
       p2(13) + 2},
      {"norm 3 4", norm(Vec2{3, 4}), 5},
      {"norm from the unrounded sum", norm(Vec2{p2(12) + 3, 38}), 4099.17626953125f},
      {"norm of Vec4 ones", norm(Vec4{1, 1, 1, 1}), 2},
      {"lensqr is normsqr", lensqr(Vec3{1, 2, 3}), 14},
      {"det3 of the basis", det3(vecx, vecy, vecz), 1},
      {"det3 swapped", det3(vecy, vecx, vecz), -1},
      {"det of a triple", det(std::tuple{Vec3{1, 2, 3}, Vec3{4, 5, 6}, Vec3{7, 8, 10}}), -3},
      {"norm of the cross of equal normals",
       norm(cross(Normal3{0.6f, 0.8f, 0}, Normal3{0.6f, 0.8f, 0})), 0},
  });
  check({
      {"normalize zero", w(n0), Vec4{NaN, NaN, NaN, 0}},
      {"normalize zero Vec2", w(normalize(Vec2{0, 0})), Vec4{NaN, NaN, 0, 0}},
      {"normalize zero Vec4", normalize(Vec4{0, 0, 0, 0}), Vec4{NaN, NaN, NaN, NaN}},
      {"normalize tiny", w(normalize(Vec3{1e-30f, 0, 0})), Vec4{1, 0, 0, 0}},
      {"normalize huge", w(normalize(Vec3{1e30f, 0, 0})), Vec4{1, 0, 0, 0}},
      {"normalize infinite", w(normalize(Vec3{inf, 1, 0})), Vec4{NaN, 0, 0, 0}},
      {"mkNormal3", w(mkNormal3(Vec3{0, 3, 4})), Vec4{0, 0.6f, 0.8f, 0}},
      {"x cross y", w(cross(vecx, vecy)), w(vecz)},
      {"y cross x", w(cross(vecy, vecx)), Vec4{0, 0, -1, 0}},
      {"a cross a", w(cross(Vec3{1.5f, -2, 7}, Vec3{1.5f, -2, 7})), Vec4{0, 0, 0, 0}},
      {"pointwise", pointwise(Vec4{1, 2, 3, 4}, Vec4{2, 3, -4, 0}), Vec4{2, 6, -12, 0}},
  });
}

TEST(MathVec, TranspositionAndMatrixProduct) {
  // Left operand first: a quarter turn then a stretch, and the other way round.
  const Mat2 turn{{0, 1}, {-1, 0}}, stretch{{2, 0}, {0, 1}};
  EXPECT_TRUE(same(turn * stretch, Mat2{{0, 1}, {-2, 0}}));
  EXPECT_TRUE(same(stretch * turn, Mat2{{0, 2}, {-1, 0}}));
  // A rotation composed both ways: (v .* a) .* b == v .* (a .*. b), and 0.3 + 0.5 = 0.8.
  const Mat4 ra = m4_rotate(0.3f, vecz), rb = m4_rotate(0.5f, vecz);
  const Vec4 v{1, 0, 0, 1};
  const Vec4 stepwise = (v * ra) * rb, composed = v * (ra * rb);
  EXPECT_NEAR(stepwise.x, std::cos(0.8), 1e-6);
  EXPECT_NEAR(stepwise.y, std::sin(0.8), 1e-6);
  EXPECT_NEAR(composed.x, stepwise.x, 1e-6);
  EXPECT_NEAR(composed.y, stepwise.y, 1e-6);
  // Rotation and translation: rotate first, then move.
  const Vec4 p = Vec4{1, 0, 0, 1} * (m4_rotate(1.5707964f, vecz) * m4_translate({10, 0, 0}));
  EXPECT_NEAR(p.x, 10, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);

  const Mat3 m{{1, -0.0f, NaN}, {inf, 5, 6}, {7, 8, 9}};
  EXPECT_TRUE(same(transpose(transpose(m)), m));
  EXPECT_TRUE(same(transpose(idmtx<Mat4>()), idmtx<Mat4>()));
  const Mat3 f{{1, 2, 3}, {-0.5f, 5, 6}, {7, 8, -9}};
  EXPECT_TRUE(same(f * idmtx<Mat3>(), f));
  EXPECT_TRUE(same(idmtx<Mat3>() * f, f));
  EXPECT_TRUE(same(idmtx<Mat2>() * Mat2{{-0.0f, 1}, {2, 3}}, Mat2{{0, 1}, {2, 3}}));
  // 0 * infinity: the identity spreads NaN along the infinity's column or row.
  const Mat2 hasInf{{inf, 1}, {2, 3}};
  EXPECT_TRUE(same(idmtx<Mat2>() * hasInf, Mat2{{inf, 1}, {NaN, 3}}));
  EXPECT_TRUE(same(hasInf * idmtx<Mat2>(), Mat2{{inf, NaN}, {2, 3}}));

  const float F = 1e30f;
  const Mat3 ones{{1, 1, 1}, {0, 0, 0}, {0, 0, 0}};
  EXPECT_TRUE(same((ones * Mat3{{F, 0, 0}, {-F, 0, 0}, {1, 0, 0}}).x.x, 1.0f));
  EXPECT_TRUE(same((ones * Mat3{{1, 0, 0}, {p2(-24), 0, 0}, {p2(-24), 0, 0}}).x.x,
                   mt::nextUp(1)));
  EXPECT_TRUE(same((Mat2{{p2(100), p2(100)}, {0, 0}} * Mat2{{p2(100), 0}, {-p2(100), 0}}).x.x,
                   0.0f));
  // NaN in row i of a: row i of the product; NaN in b_k[j]: column j.
  const Mat3 withNanRow = Mat3{{1, 2, 3}, {NaN, 0, 0}, {4, 5, 6}} * f;
  const Mat3 withNanCol = f * Mat3{{1, 0, 0}, {0, 1, NaN}, {0, 0, 1}};
  EXPECT_TRUE(same(withNanRow.y, Vec3{NaN, NaN, NaN}));
  EXPECT_TRUE(same(Vec3{withNanCol.x.z, withNanCol.y.z, withNanCol.z.z}, Vec3{NaN, NaN, NaN}));
  EXPECT_FALSE(std::isnan(withNanCol.x.x));
}

TEST(MathVec, MatrixVectorProducts) {
  const Mat2 quarter{{0, 1}, {-1, 0}};
  check({
      {"(1,0) .* m", w(Vec2{1, 0} * quarter), Vec4{0, 1, 0, 0}},
      {"(0,1) .* m", w(Vec2{0, 1} * quarter), Vec4{-1, 0, 0, 0}},
      {"m *. (1,0)", w(quarter * Vec2{1, 0}), Vec4{0, -1, 0, 0}},
      {"identity: -0 plus +0 terms", w(Vec2{-0.0f, 1} * idmtx<Mat2>()), Vec4{0, 1, 0, 0}},
      {"identity keeps -0 with -1", w(Vec2{-0.0f, -1} * idmtx<Mat2>()), Vec4{-0.0f, -1, 0, 0}},
      {"identity *. v", w(idmtx<Mat2>() * Vec2{-0.0f, -1}), Vec4{-0.0f, -1, 0, 0}},
      {"infinity through the identity", w(Vec2{inf, 1} * idmtx<Mat2>()), Vec4{inf, NaN, 0, 0}},
      {"order of summation", w(Vec3{1, 1, 1} * Mat3{{1e30f, 0, 0}, {-1e30f, 0, 0}, {1, 0, 0}}),
       Vec4{1, 0, 0, 0}},
      {"order of summation, lmul",
       w(Mat3{{1e30f, -1e30f, 1}, {0, 0, 0}, {0, 0, 0}} * Vec3{1, 1, 1}), Vec4{1, 0, 0, 0}},
      {"extended precision",
       w(Vec3{1, 1, 1} * Mat3{{1, 0, 0}, {p2(-24), 0, 0}, {p2(-24), 0, 0}}),
       Vec4{mt::nextUp(1), 0, 0, 0}},
      {"extended range", w(Vec2{p2(100), p2(100)} * Mat2{{p2(100), 0}, {-p2(100), 0}}),
       Vec4{0, 0, 0, 0}},
      {"translation row", Vec4{1, 2, 3, 1} * m4_translate({5, 6, 7}), Vec4{6, 8, 10, 1}},
  });
  // rmul v m == lmul (transpose m) v for every size.
  const Mat4 m{{1.1f, 2.3f, -3.7f, 4}, {5, 6.1f, 7, 8.9f}, {-9, 10, 11.3f, 12}, {13, 14, 15, 16.5f}};
  const Vec4 v{0.3f, -1.7f, 2.9f, 1};
  EXPECT_TRUE(same(v * m, lmul(transpose(m), v)));
  EXPECT_TRUE(same(m * v, rmul(v, transpose(m))));
  const Mat3 m3{{1.1f, 2.3f, -3.7f}, {5, 6.1f, 7}, {-9, 10, 11.3f}};
  EXPECT_TRUE(same(Vec3{0.3f, -1.7f, 2.9f} * m3, transpose(m3) * Vec3{0.3f, -1.7f, 2.9f}));
}

TEST(MathVec, DeterminantsDiagonalsAndOuterProducts) {
  checkF({
      {"det Mat2", det(Mat2{{1, 2}, {3, 4}}), -2},
      {"det Mat2 swapped", det(Mat2{{3, 4}, {1, 2}}), 2},
      {"det identities", det(idmtx<Mat2>()) + det(idmtx<Mat3>()), 2},
      {"det Mat3", det(Mat3{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}), -3},
      {"equal rows", det(Mat3{{1.3f, 2, 3}, {4, 5.7f, 6}, {4, 5.7f, 6}}), 0},
      {"det precision",
       det(Mat2{{1 + p2(-23), 1}, {1, 1 - p2(-24)}}), static_cast<float>(std::ldexp(1.0, -24) -
                                                                           std::ldexp(1.0, -47))},
  });
  EXPECT_TRUE(same(diag(Vec3{2, -0.0f, NaN}), Mat3{{2, 0, 0}, {0, -0.0f, 0}, {0, 0, NaN}}));
  EXPECT_TRUE(same(outer(Vec2{1, 2}, Vec2{3, 4}), Mat2{{3, 4}, {6, 8}}));
  EXPECT_TRUE(same(outerProd3({1, 2, 3}, {1, 0, -1}), Mat3{{1, 0, -1}, {2, 0, -2}, {3, 0, -3}}));
  EXPECT_TRUE(same(outer(Vec3{1, 2, 3}, Vec3{4, 5, 6}), outerProd3({1, 2, 3}, {4, 5, 6})));
  EXPECT_TRUE(same(outer(Vec3{inf, 1, 1}, Vec3{1, 1, 1}),
                   Mat3{{NaN, NaN, NaN}, {1, 1, 1}, {1, 1, 1}}));
  EXPECT_TRUE(same(outerProd3({inf, 1, 1}, {1, 1, 1}), Mat3{{inf, inf, inf}, {1, 1, 1}, {1, 1, 1}}));
  EXPECT_TRUE(same(outer(Vec3{1, 1, 1}, Vec3{-0.0f, 1, 1}).x.x, 0.0f));
  EXPECT_TRUE(same(outerProd3({1, 1, 1}, {-0.0f, 1, 1}).x.x, -0.0f));
  EXPECT_TRUE(same(outer(Vec3{-1, 1, 1}, Vec3{0, 1, 1}).x.x, -0.0f));
  EXPECT_TRUE(same(outerProd3({-1, 1, 1}, {0, 1, 1}).x.x, -0.0f));
  EXPECT_EQ(bivec4({1, 2, 3, 4}, {5, 6, 7, 8}), (std::array<float, 6>{-4, -8, -12, -4, 8, -4}));
  EXPECT_EQ(bivec4({5, 6, 7, 8}, {1, 2, 3, 4}), (std::array<float, 6>{4, 8, 12, 4, -8, 4}));
  EXPECT_EQ(bivec4({0, 1, 0, 0}, {0, 0, 0, 1}), (std::array<float, 6>{0, 0, 0, 0, -1, 0}));
  EXPECT_EQ(bivec4({1, 2, 3, 4}, {1, 2, 3, 4}), (std::array<float, 6>{}));
}

TEST(MathVec, PlaneAndAxisRotations) {
  const float a = 1.5707964f, c = -4.371139e-08f;
  check({
      {"rotCW", w(rotCW({1, 2})), Vec4{2, -1, 0, 0}},
      {"rotCCW", w(rotCCW({1, 2})), Vec4{-2, 1, 0, 0}},
      {"rotCW negates a zero", w(rotCW({0, 1})), Vec4{1, -0.0f, 0, 0}},
      {"four rotCW", w(rotCW(rotCW(rotCW(rotCW({-0.0f, 3}))))), Vec4{-0.0f, 3, 0, 0}},
      {"rotCW after rotCCW", w(rotCW(rotCCW({0, -3}))), Vec4{0, -3, 0, 0}},
      {"sincosv 0", w(sincosv(0)), Vec4{1, 0, 0, 0}},
      {"sincosvr 0 r", w(sincosvr(0, -2)), Vec4{-2, -0.0f, 0, 0}},
      {"rot2D a quarter", w(rot2D(a, {1, 0})), Vec4{c, 1, 0, 0}},
      {"rotCCW exact", w(rotCCW({1, 0})), Vec4{-0.0f, 1, 0, 0}},
      {"rotmZ turns x toward y", w(rotmZ(a).x), Vec4{c, 1, 0, 0}},
      {"rotmX turns y toward z", w(rotmX(a).y), Vec4{0, c, 1, 0}},
      {"rotmY turns z toward x", w(rotmY(a).z), Vec4{1, 0, c, 0}},
  });
  EXPECT_TRUE(same(rotm3d(vecz, a), Mat3{{c, 1, 0}, {-1, c, 0}, {0, 0, 0.99999994f}}));
  EXPECT_EQ(rotmZ(a).z.z, 1.0f);
  EXPECT_TRUE(same(rotm3d({0, 0, 2}, a), Mat3{{c, 2, 0}, {-2, c, 0}, {0, 0, 4}}));
  const float c1 = static_cast<float>(std::cos(1.0L));
  EXPECT_TRUE(same(rotm3d({0, 0, 0}, 1), Mat3{{c1, 0, 0}, {0, c1, 0}, {0, 0, c1}}));
  EXPECT_EQ(c1, 0.5403023f);
  EXPECT_TRUE(same(rotm3d({1, -1, 1}, 0),
                   Mat3{{1, 0, 0}, {-0.0f, 1, 0}, {0, -0.0f, 1}}));
  // m4_rotate and rotm4d: the same 16 entries, w column zero, w row (0, 0, 0, 1).
  const Mat4 r1 = m4_rotate(0.7f, {0.3f, -0.5f, 0.8f}), r2 = rotm4d({0.3f, -0.5f, 0.8f}, 0.7f);
  EXPECT_TRUE(same(r1, r2));
  EXPECT_TRUE(same(r1, mat3to4(rotm3d({0.3f, -0.5f, 0.8f}, 0.7f))));
  const Mat4 rn = m4_rotate(NaN, {1, 0, 0});
  EXPECT_TRUE(same(Vec4{rn.x.w, rn.y.w, rn.z.w, 0}, Vec4{0, 0, 0, 0}));
  EXPECT_TRUE(same(rn.w, Vec4{0, 0, 0, 1}));
  EXPECT_TRUE(std::isnan(rn.x.x));
  // Application equals the product with the built matrix.
  const Vec3 v{0.25f, -3, 7.5f};
  EXPECT_TRUE(same(rot3d(0.7f, {0.3f, -0.5f, 0.8f}, v), v * rotm3d({0.3f, -0.5f, 0.8f}, 0.7f)));
  EXPECT_TRUE(same(rot2D(0.7f, {0.25f, -3}), Vec2{0.25f, -3} * rotm2D(0.7f)));
  // The right-hand rule about every axis: x -> y about z, y -> z about x, z -> x about y.
  const struct {
    Vec3 axis, from, to;
  } turns[] = {{vecz, vecx, vecy}, {vecx, vecy, vecz}, {vecy, vecz, vecx}};
  for (const auto& t : turns) {
    const Vec3 got = t.from * rotm3d(t.axis, 1.5707964f);
    EXPECT_NEAR(dot(got, t.to), 1, 1e-6);
  }
  // glRotate agreement for a unit axis (the degrees form of the same rotation).
  const Vec3 k = normalize(Vec3{1, 2, 3});
  const Mat4 R = m4_rotate(0.9f, k);
  const double C = std::cos(0.9), S = std::sin(0.9);
  EXPECT_NEAR(R.x.x, k.x * k.x * (1 - C) + C, 1e-6);
  EXPECT_NEAR(R.x.y, k.x * k.y * (1 - C) + k.z * S, 1e-6);
  EXPECT_NEAR(R.y.x, k.x * k.y * (1 - C) - k.z * S, 1e-6);
}

TEST(MathVec, PointsAndNormalsThroughA4x4Transform) {
  const Normal3 n = mkNormal3({1, 2, 2});
  EXPECT_TRUE(same(act4(idmtx<Mat4>(), Vec3{1, -2, 3.5f}), Vec3{1, -2, 3.5f}));
  EXPECT_NEAR(act4(idmtx<Mat4>(), n).y, n.y, 1e-7);
  EXPECT_TRUE(same(act4(m4_translate({1, 2, 3}), Vec3{1, -2, 3.5f}), Vec3{2, 0, 6.5f}));
  EXPECT_NEAR(act4(m4_translate({1, 2, 3}), n).z, n.z, 1e-7);
  // w components (as in a projection) change neither result.
  Mat4 proj = m4_rotate(0.4f, vecy) * m4_translate({1, 2, 3});
  Mat4 projW = proj;
  projW.x.w = 3, projW.y.w = -1, projW.z.w = 0.5f, projW.w.w = 9;
  EXPECT_TRUE(same(act4(proj, Vec3{1, 2, 3}), act4(projW, Vec3{1, 2, 3})));
  EXPECT_TRUE(same(act4(proj, n), act4(projW, n)));
  // Uniform scales: the point scales, the normal stays (or reverses for k < 0).
  EXPECT_TRUE(same(act4(m4_scale({2, 2, 2}), Vec3{1, 2, 3}), Vec3{2, 4, 6}));
  EXPECT_TRUE(same(act4(m4_scale({-2, -2, -2}), Normal3{0, 0, 1}), Normal3{0, 0, -1}));
  // Non-uniform scale: the matrix itself, renormalised, not the inverse transpose.
  const Normal3 d = act4(m4_scale({2, 1, 1}), mkNormal3({1, 1, 0}));
  EXPECT_NEAR(d.x, 2 / std::sqrt(5.0), 1e-7);
  EXPECT_NEAR(d.y, 1 / std::sqrt(5.0), 1e-7);
  EXPECT_EQ(d.z, 0);
  EXPECT_TRUE(same(act4(m4_scale({2, 1, 1}), Vec3{1, 1, 0}), Vec3{2, 1, 0}));
  // A singular matrix: NaN, no error.
  const Normal3 z = act4(zero<Mat4>(), n);
  EXPECT_TRUE(std::isnan(z.x) && std::isnan(z.y) && std::isnan(z.z));
  // Two unit normals added and sent through the identity are unit again.
  EXPECT_NEAR(norm(act4(idmtx<Mat4>(), Normal3{1, 0, 0} + Normal3{0, 1, 0})), 1, 1e-7);
}

TEST(MathVec, HomogeneousBuildersAnd4DPlaneRotation) {
  const Vec3 v{1.5f, -2, 0.25f}, d{10, 20, -30};
  EXPECT_TRUE(same(m4_act(v, m4_translate(d)), v + d));
  EXPECT_TRUE(same(m4_act_0(v, m4_translate(d)), v));
  EXPECT_TRUE(same(m4_act(v, idmtx<Mat4>()), v));
  EXPECT_TRUE(same(m4_act_0(v, idmtx<Mat4>()), v));
  Mat4 proj = idmtx<Mat4>();
  proj.z.w = -1, proj.w.w = 0;
  EXPECT_TRUE(same(m4_act(v, proj), v));
  Mat4 infW = idmtx<Mat4>();
  infW.w.y = inf;
  EXPECT_TRUE(same(m4_act_0(v, infW), Vec3{1.5f, NaN, 0.25f}));
  EXPECT_TRUE(same(m4_scale({1, 1, 1}), idmtx<Mat4>()));
  EXPECT_TRUE(same(sclm4d_p({1, 1, 1}), idmtx<Mat4>()));
  EXPECT_TRUE(same(sclm4d(1), idmtx<Mat4>()));
  EXPECT_TRUE(same(m4_translate({0, 0, 0}), idmtx<Mat4>()));
  EXPECT_TRUE(same(sclm4d(0), diag(Vec4{0, 0, 0, 1})));
  EXPECT_TRUE(same(m4_scale({-0.0f, NaN, 3}), diag(Vec4{-0.0f, NaN, 3, 1})));
  EXPECT_TRUE(same(m4_translate({-0.0f, NaN, 3}).w, Vec4{-0.0f, NaN, 3, 1}));
  EXPECT_TRUE(same(trlm4d({4, 5, 6}), m4_translate({4, 5, 6})));

  const Vec4 ex{1, 0, 0, 0}, ey{0, 1, 0, 0}, ez{0, 0, 1, 0}, ew{0, 0, 0, 1};
  EXPECT_TRUE(same(rotmat4d({0.3f, -1.5f, 2, 7}, {1, 2, 3, 4}, 0.0f), idmtx<Mat4>()));
  // e_x, e_y fixed: the z-w plane turns, e_z toward e_w.
  const float t = 0.6f;
  const float ct = static_cast<float>(std::cos(static_cast<long double>(t)));
  const float st = static_cast<float>(std::sin(static_cast<long double>(t)));
  EXPECT_TRUE(same(rotmat4d(ex, ey, t),
                   Mat4{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, ct, st}, {0, 0, -st, ct}}));
  EXPECT_TRUE(same(rot4d(t, ex, ey, ez), Vec4{0, 0, ct, st}));
  EXPECT_TRUE(same(rot4d(t, ex, ey, ex), ex));
  // e_z, e_w fixed: the x-y plane turns, e_x toward e_y.
  EXPECT_TRUE(same(ex * rotmat4d(ez, ew, t), Vec4{ct, st, 0, 0}));
  // A quarter turn: entry (0, 0) is 1 - c rounded (1.0) plus c, the float below 1.
  EXPECT_TRUE(same(rotmat4d(ex, ey, 1.5707964f).x.x, mt::nextDown(1.0f)));
  EXPECT_TRUE(same(rotmat4d(ez, ew, 1.5707964f).z.z, mt::nextDown(1.0f)));
  EXPECT_TRUE(same(rotmat4d(ez, ew, 1.5707964f).x.x, -4.371139e-08f));
  // a = b = e_x is no rotation: diagonal (2 - c, c, c, c) up to rounding.
  const Mat4 same2 = rotmat4d(ex, ex, t);
  EXPECT_NEAR(same2.x.x, 2 - std::cos(0.6), 1e-6);
  EXPECT_NEAR(same2.y.y, std::cos(0.6), 1e-6);
  // Swapping a and b negates the angle; rot4d equals v .* R bit for bit.
  const Vec4 a{0.5f, 0.5f, 0.5f, 0.5f}, b{0.5f, -0.5f, 0.5f, -0.5f};
  const Mat4 swapped = rotmat4d(b, a, t), negated = rotmat4d(a, b, -t);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(stored(swapped)[i], stored(negated)[i], 1e-6);
  const Vec4 q{1.25f, -3, 0.5f, 2};
  EXPECT_TRUE(same(rot4d(t, a, b, q), q * rotmat4d(a, b, t)));
  // The plane of a and b stays fixed.
  const Vec4 af = a * rotmat4d(a, b, t);
  EXPECT_NEAR(af.x, 0.5, 1e-6);
  EXPECT_NEAR(af.w, 0.5, 1e-6);
}
