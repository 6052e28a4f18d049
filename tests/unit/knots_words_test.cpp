// Knot words and matrices, the list and vector helpers of the knot builder, and the
// fixed layouts of the arrays handed to the knot kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "failure_of.hpp"
#include "knots/records.hpp"
#include "knots/words.hpp"

using namespace knots;

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(KnotWords, WordsBecomeTheirMatrices) {
  struct Case {
    std::vector<int32_t> word;
    Mat2 want;
  };
  const Case cases[] = {
      {{1, 20}, {{1, 20}, {1, 21}}},
      {{2, 1, 1, 4, 1, 15}, {{11, 174}, {28, 443}}},
      {{9, 1, 3, 5, 5, 1}, {{109, 130}, {1064, 1269}}},
      {{9, 1, 4, 1, 1, 1}, {{11, 17}, {108, 167}}},
      {{8, 6, 4, 2}, {{25, 56}, {204, 457}}},
      {{}, {{1, 0}, {0, 1}}},
      {{2, 0, 3}, {{1, 0}, {5, 1}}},  // the zero run uses up letter 1: L^5
      {{2, -4, 3}, {{1, 0}, {5, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(mkMat(c.word), c.want) << ::testing::PrintToString(c.word);
}

TEST(KnotWords, GeneratorProducts) {
  EXPECT_EQ(mkMat_p({}), (Mat2{{1, 0}, {0, 1}}));
  EXPECT_EQ(mkMat_p({0}), (Mat2{{1, 0}, {1, 1}}));
  EXPECT_EQ(mkMat_p({1}), (Mat2{{1, 1}, {0, 1}}));
  EXPECT_EQ(mkMat_p({0, 1}), (Mat2{{1, 1}, {1, 2}}));
  EXPECT_EQ(mkMat_p({2}), (Mat2{{1, 2}, {-1, 1}}));  // not unimodular, still accepted
  EXPECT_EQ(matUV(0), mkMat_p({0}));
  // The first generator acts first on row vectors.
  const Vec2 v{3, -2};
  EXPECT_EQ(v * mkMat_p({0, 1, 1}), ((v * matUV(0)) * matUV(1)) * matUV(1));
}

TEST(KnotWords, RunsExpand) {
  EXPECT_EQ(mk01({2, 1, 3}), (std::vector<int32_t>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(mk01({1, 0, 2}), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(mk01({1, 20}).size(), 21u);
  EXPECT_TRUE((expandRuns<char>({{0, 'a'}, {-2, 'b'}}).empty()));
  EXPECT_EQ((expandRuns<char>({{2, 'a'}, {0, 'b'}, {1, 'c'}})), (std::vector<char>{'a', 'a', 'c'}));
}

TEST(KnotWords, SampleGrid) {
  EXPECT_TRUE(uniformList(0).empty());
  EXPECT_TRUE(uniformList(-3).empty());
  EXPECT_EQ(uniformList(1), (std::vector<float>{0.5f}));
  EXPECT_EQ(uniformList(4), (std::vector<float>{0.125f, 0.375f, 0.625f, 0.875f}));
  const auto& l = uniformList150();
  ASSERT_EQ(l.size(), 150u);
  for (int i = 0; i < 150; ++i) EXPECT_EQ(l[i], float(2 * i + 1) / 300.0f) << i;
}

TEST(KnotWords, MatrixHandedOverAsDoubles) {
  const auto got = withDoubleMat2(Mat2{{1, 2}, {3, 0.1f}}, [](std::span<const double, 4> d) {
    return std::vector<double>(d.begin(), d.end());
  });
  EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 0.100000001490116119384765625}));
}

TEST(KnotWords, ListShapes) {
  EXPECT_EQ(struct2(std::vector<int>{1, 2, 3, 4, 5, 6}).size(), 3u);
  EXPECT_EQ(struct2(std::vector<int>{1, 2})[0], std::make_pair(1, 2));
  EXPECT_NE(failureOf([] { struct2(std::vector<int>{1, 2, 3, 4, 5}); }).find("function struct"), std::string::npos);
  EXPECT_EQ(struct4(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})[1], std::make_tuple(5, 6, 7, 8));
  EXPECT_NE(failureOf([] { struct4(std::vector<int>{1, 2, 3, 4, 5, 6}); }).find("function struct4"),
            std::string::npos);

  EXPECT_EQ(cyclic3(std::vector<int>{7}), (std::vector<std::tuple<int, int, int>>{{7, 7, 7}}));
  EXPECT_EQ(cyclic(std::vector<int>{1, 2}), (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
  EXPECT_EQ(cyclic3(std::vector<int>{1, 2, 3}),
            (std::vector<std::tuple<int, int, int>>{{3, 1, 2}, {1, 2, 3}, {2, 3, 1}}));
  EXPECT_EQ(cyclic4(std::vector<int>{1, 2, 3}),
            (std::vector<std::tuple<int, int, int, int>>{{3, 1, 2, 3}, {1, 2, 3, 1}, {2, 3, 1, 2}}));
  EXPECT_TRUE(cyclic3(std::vector<int>{}).empty());
}

TEST(KnotWords, MedianAndAverage) {
  EXPECT_EQ(median({3, 1, 2, 4}), 3.0f);
  EXPECT_EQ(median({5, 9, 1, 7, 3}), 5.0f);
  EXPECT_EQ(median({NaN, 2, NaN, 1, 0}), 2.0f);  // NaNs sort last
  EXPECT_EQ(failureOf([] { median({}); }), "Prelude.(!!): index too large");
  EXPECT_EQ(average(std::vector<float>{1, 2, 6}), 3.0f);
  EXPECT_TRUE(std::isnan(average(std::vector<float>{})));
}

TEST(KnotWords, AnglesAndUnitVectors) {
  EXPECT_FLOAT_EQ(angle(Vec4{1, 0, 0, 0}, Vec4{0, 1, 0, 0}), std::numbers::pi_v<float> / 2);
  EXPECT_FLOAT_EQ(angle(Vec4{0, 0, 2, 0}, Vec4{0, 0, -3, 0}), std::numbers::pi_v<float>);
  EXPECT_TRUE(std::isnan(angle(Vec4{}, Vec4{1, 0, 0, 0})));
  EXPECT_EQ(normalize4(Vec4{0, 3, 0, 4}), (Vec4{0, 0.6f, 0, 0.8f}));
  const auto t = trefoil(4);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0], (Vec4{0.9822911620140076f, 0, 0.18736068904399872f, 0}));
}

TEST(KnotWords, GramSchmidtRemovesTheChordComponent) {
  const OrbitSample q{{0, 0, 0, 0}, {}}, r{{2, 0, 0, 0}, {}};
  EXPECT_EQ(gramschmidtStep4(q, {{1, 0, 0, 0}, {1.5f, 0.5f, 0, 0}}, r), (OrbitSample{{1, 0, 0, 0}, {1, 0.5f, 0, 0}}));
  const OrbitSample perpendicular{{1, 0, 0, 0}, {1, 0.25f, -3, 0.5f}};
  EXPECT_EQ(gramschmidtStep4(q, perpendicular, r), perpendicular);
  using P3 = std::pair<Vec3, Vec3>;
  EXPECT_EQ(gramschmidtStep3(P3{{0, 0, 0}, {}}, P3{{0, 1, 0}, {2, 1.5f, 0.5f}}, P3{{0, 0, 4}, {}}),
            (P3{{0, 1, 0}, {2, 1.5f, 0}}));

  // Over a closed list: the generic form and the Vec4 form agree, and every offset ends
  // up perpendicular to its chord.
  std::vector<OrbitSample> ring;
  for (int i = 0; i < 7; ++i) {
    const float a = 0.9f * i;
    const Vec4 p{std::cos(a), std::sin(a), 0.1f * i, 0};
    ring.push_back({p, p + Vec4{0.3f, 0.1f * i, 0.2f, 0.05f}});
  }
  std::vector<std::pair<Vec4, Vec4>> pairs;
  for (const auto& s : ring) pairs.emplace_back(s.point, s.second);
  const auto a = gramschmidt2cyc1(ring);
  const auto b = gramschmidt2cyc(pairs);
  ASSERT_EQ(a.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(a[i].point, ring[i].point);
    const Vec4 chord = ring[(i + 1) % 7].point - ring[(i + 6) % 7].point;
    EXPECT_NEAR(dot(a[i].second - a[i].point, chord), 0.0f, 1e-6f) << i;
    EXPECT_NEAR(norm(a[i].second - b[i].second), 0.0f, 1e-6f) << i;
  }
}

TEST(KnotRecords, LayoutsAndStorage) {
  EXPECT_EQ(sizeof(OrbitSample), 32u);
  EXPECT_EQ(sizeof(Frame4D), 64u);
  EXPECT_EQ(sizeof(Frame3D), 36u);

  // Writing element 2 of a Frame3D array touches bytes 72 to 107 only.
  unsigned char bytes[36 * 4];
  std::memset(bytes, 0xAB, sizeof bytes);
  pokeElem(bytes, 2, Frame3D{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  for (int b = 0; b < 36 * 4; ++b) {
    if (b < 72 || b >= 108) {
      EXPECT_EQ(bytes[b], 0xAB) << b;
    }
  }
  float f;
  std::memcpy(&f, bytes + 72 + 32, 4);
  EXPECT_EQ(f, 9.0f);
  EXPECT_EQ(peekElem<Frame3D>(bytes, 2).binormal, (Vec3{7, 8, 9}));

  // The binormal's w of Frame4D element 1 lies at byte 64 + 60.
  unsigned char fr[128] = {};
  pokeElem(fr, 1, Frame4D{{}, {}, {}, {0, 0, 0, -2.5f}});
  std::memcpy(&f, fr + 124, 4);
  EXPECT_EQ(f, -2.5f);

  // Samples read as 2n Vec4 and paired, or as n samples: the same values.
  const std::vector<OrbitSample> s = {{{1, 2, 3, 4}, {5, 6, 7, 8}}, {{9, 10, 11, 12}, {13, 14, 15, 16}}};
  unsigned char buf[64];
  pokeArray(buf, s);
  const auto vs = peekArray<Vec4>(4, buf);
  const auto pairs = struct2(vs);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ((OrbitSample{pairs[i].first, pairs[i].second}), s[i]);
  EXPECT_EQ(peekArray<OrbitSample>(2, buf), s);

  EXPECT_EQ(withArray(std::vector<Frame3D>{}, [](std::span<const Frame3D> a) { return a.size(); }), 0u);
  EXPECT_EQ(allocaArray<Frame4D>(3, [](std::span<Frame4D> a) { return a.size(); }), 3u);
}

}  // namespace
