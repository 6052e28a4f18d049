// Marching squares: the 16 cell cases, the walk order, sharing of contour points, the
// level itself, and the failures.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "blob/marching.hpp"
#include "blob/mobius.hpp"
#include "failure_of.hpp"

using namespace blob;

namespace {

// Named points of the unit cell with corner values +-1 at level 0: every crossing lies
// at the middle of its edge.
const std::map<char, Vec2> kPt = {{'0', {0, 0}},   {'1', {1, 0}},   {'2', {0, 1}},   {'3', {1, 1}},
                                  {'B', {0.5f, 0}}, {'L', {0, 0.5f}}, {'T', {0.5f, 1}}, {'R', {1, 0.5f}}};

// "0LB 3TR" -> triangles; "LB RT" -> edges (start, end).
std::vector<FillTriangle> tris(const std::string& s) {
  std::vector<FillTriangle> out;
  for (std::size_t i = 0; i + 2 < s.size(); i += 4) out.push_back({kPt.at(s[i]), kPt.at(s[i + 1]), kPt.at(s[i + 2])});
  return out;
}
std::vector<std::pair<Vec2, Vec2>> edges(const std::string& s) {
  std::vector<std::pair<Vec2, Vec2>> out;
  for (std::size_t i = 0; i + 1 < s.size(); i += 3) out.push_back({kPt.at(s[i]), kPt.at(s[i + 1])});
  return out;
}

float signedArea(const FillTriangle& t) {
  return 0.5f * ((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y));
}

SampleArray cell(int caseIndex) {
  SampleArray v({0, 0}, {1, 1});
  v.set(0, 0, caseIndex & 1 ? 1.f : -1.f);
  v.set(1, 0, caseIndex & 2 ? 1.f : -1.f);
  v.set(0, 1, caseIndex & 4 ? 1.f : -1.f);
  v.set(1, 1, caseIndex & 8 ? 1.f : -1.f);
  return v;
}

const NormalField kUp = [](Vec2) { return Vec2{3, 4}; };

}  // namespace

TEST(Marching, SixteenCasesFillAndContour) {
  struct Row {
    int c;
    const char* fill;
    const char* contour;
    float area;
  };
  const Row rows[] = {
      {0, "", "", 0},
      {1, "0LB", "LB", 0.125f},
      {2, "BR1", "BR", 0.125f},
      {3, "0LR 0R1", "LR", 0.5f},
      {4, "L2T", "TL", 0.125f},
      {5, "02T 0TB", "TB", 0.5f},
      {6, "BR1 L2T", "TL BR", 0.25f},
      {7, "02T 0TR 0R1", "TR", 0.875f},
      {8, "T3R", "RT", 0.125f},
      {9, "T3R 0LB", "LT RB", 0.25f},  // the outline keeps the centre, the fill does not
      {10, "BT3 B31", "BT", 0.5f},
      {11, "0L1 LT1 T31", "LT", 0.875f},
      {12, "L23 L3R", "RL", 0.5f},
      {13, "02B B2R R23", "RB", 0.875f},
      {14, "L23 BL3 1B3", "BL", 0.875f},
      {15, "023 031", "", 1.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("case " + std::to_string(r.c));
    const auto [fill, contour] = bolb2D_p({0, 0}, {1, 1}, cell(r.c), kUp, 0.0f);
    EXPECT_EQ(fill, tris(r.fill));
    float area = 0;
    for (const auto& t : fill) {
      EXPECT_LT(signedArea(t), 0.0f);  // clockwise
      area -= signedArea(t);
    }
    EXPECT_FLOAT_EQ(area, r.area);
    const auto want = edges(r.contour);
    ASSERT_EQ(contour.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(contour[k].start.pos, want[k].first);
      EXPECT_EQ(contour[k].end.pos, want[k].second);
      EXPECT_EQ(contour[k].start.normal, (Vec2{0.6f, 0.8f}));
      EXPECT_EQ(contour[k].end.normal, (Vec2{0.6f, 0.8f}));
    }
    EXPECT_EQ(bolbQuadLookup(r.c).size(), fill.size());
    EXPECT_EQ(bolbQuadEdgeLookup(r.c).size(), contour.size());
  }
}

TEST(Marching, CaseOutsideTheTablesFails) {
  EXPECT_NE(failureOf([] { bolbQuadLookup(16); }).find("bolbQuadLookup"), std::string::npos);
  EXPECT_NE(failureOf([] { bolbQuadEdgeLookup(-1); }).find("bolbQuadEdgeLookup"), std::string::npos);
}

TEST(Marching, InterpolatesAndSamplesOnce) {
  // One cell, field 1 at (0, 0) and -1 elsewhere at level 0, but the corners weighted so
  // that the crossings are not at the middle: 3 at the origin gives t = 3/4.
  int fieldCalls = 0, normalCalls = 0;
  const Field f = [&](Vec2 p) {
    ++fieldCalls;
    return p.x == 0 && p.y == 0 ? 3.0f : -1.0f;
  };
  const NormalField n = [&](Vec2 p) {
    ++normalCalls;
    return Vec2{p.x, p.y};
  };
  const auto [fill, contour] = bolb2D({0, 1}, {0, 1}, f, n, 0.0f);
  EXPECT_EQ(fieldCalls, 4);
  EXPECT_EQ(fill, (std::vector<FillTriangle>{{{0, 0}, {0, 0.75f}, {0.75f, 0}}}));
  ASSERT_EQ(contour.size(), 1u);
  EXPECT_EQ(contour[0].start, (ContourVertex{{0, 0.75f}, {0, 1}}));
  EXPECT_EQ(contour[0].end, (ContourVertex{{0.75f, 0}, {1, 0}}));
  EXPECT_EQ(normalCalls, 2);
}

TEST(Marching, FillOnlyRegionCallsNoNormal) {
  bool called = false;
  const auto [fill, contour] = bolb2D({0, 2}, {0, 1}, [](Vec2) { return 1.0f; },
                                      [&](Vec2) {
                                        called = true;
                                        return Vec2{1, 0};
                                      },
                                      0.0f);
  EXPECT_EQ(fill, (std::vector<FillTriangle>{{{0, 0}, {0, 1}, {1, 1}},
                                             {{0, 0}, {1, 1}, {1, 0}},
                                             {{1, 0}, {1, 1}, {2, 1}},
                                             {{1, 0}, {2, 1}, {2, 0}}}));
  EXPECT_TRUE(contour.empty());
  EXPECT_FALSE(called);
  // Nothing above the level, or no cells at all: nothing.
  const auto below = bolb2D({0, 3}, {0, 3}, [](Vec2) { return 0.0f; }, kUp, 0.0f);
  EXPECT_TRUE(below.first.empty() && below.second.empty());
  for (auto [xr, yr] : {std::pair<IntPair, IntPair>{{0, 0}, {0, 5}}, {{3, 1}, {0, 5}}, {{0, 5}, {2, 2}}}) {
    const auto none = bolb2D(xr, yr, [](Vec2) { return 1.0f; }, kUp, 0.0f);
    EXPECT_TRUE(none.first.empty() && none.second.empty());
  }
}

TEST(Marching, WalkOrderAndSharedContourPoints) {
  // Only the centre of a 3 x 3 grid is above: the cells (0,0), (0,1), (1,0), (1,1) have the
  // cases 8, 2, 4, 1, and the outline is a closed clockwise diamond whose four points are
  // each computed once for the two cells that share them.
  int normalCalls = 0;
  const auto [fill, contour] = bolb2D({0, 2}, {0, 2}, [](Vec2 p) { return p.x == 1 && p.y == 1 ? 1.0f : -1.0f; },
                                      [&](Vec2) {
                                        ++normalCalls;
                                        return Vec2{0, 2};
                                      },
                                      0.0f);
  EXPECT_EQ(fill, (std::vector<FillTriangle>{{{0.5f, 1}, {1, 1}, {1, 0.5f}},
                                             {{0.5f, 1}, {1, 1.5f}, {1, 1}},
                                             {{1, 0.5f}, {1, 1}, {1.5f, 1}},
                                             {{1, 1}, {1, 1.5f}, {1.5f, 1}}}));
  const Vec2 bottom{1, 0.5f}, left{0.5f, 1}, topp{1, 1.5f}, right{1.5f, 1};
  const std::vector<std::pair<Vec2, Vec2>> want = {{bottom, left}, {left, topp}, {right, bottom}, {topp, right}};
  ASSERT_EQ(contour.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(contour[k].start.pos, want[k].first) << k;
    EXPECT_EQ(contour[k].end.pos, want[k].second) << k;
  }
  EXPECT_EQ(normalCalls, 4);
}

TEST(Marching, SamplesAtTheLevelAndNaN) {
  // The plate's cross-section: the four grid points on the circle count as outside and
  // leave zero-area triangles and zero-length edges, which stay.
  const auto [fill, contour] = bolb2D({-5, 5}, {-5, 5}, mobius_bf, mobius_bdf, 16.0f);
  ASSERT_EQ(fill.size(), 140u);
  ASSERT_EQ(contour.size(), 36u);
  int flat = 0, point = 0;
  for (const auto& t : fill) flat += signedArea(t) == 0.0f;
  std::map<std::pair<float, float>, int> at;
  for (const auto& e : contour) {
    EXPECT_TRUE(std::isfinite(e.start.normal.x) && std::isfinite(e.end.normal.y));  // centre never asked
    if (e.start.pos == e.end.pos) ++point, ++at[{e.start.pos.x, e.start.pos.y}];
  }
  EXPECT_EQ(flat, 8);
  EXPECT_EQ(point, 8);
  EXPECT_EQ(at, (std::map<std::pair<float, float>, int>{{{-4, 0}, 2}, {{4, 0}, 2}, {{0, -4}, 2}, {{0, 4}, 2}}));

  // A sample that is not a number is never above; a crossing next to it is not a number.
  SampleArray v({0, 0}, {1, 1});
  v.set(0, 0, 1), v.set(1, 0, NAN), v.set(0, 1, -1), v.set(1, 1, -1);
  const auto nan = bolb2D_p({0, 0}, {1, 1}, v, kUp, 0.0f);
  ASSERT_EQ(nan.first.size(), 1u);  // case 1
  EXPECT_TRUE(std::isnan(nan.first[0].c.x));
}

TEST(Marching, SampleArrayBounds) {
  // A larger array gives the same result as one of exactly the grid's bounds.
  SampleArray exact({1, 1}, {3, 2}), larger({0, 0}, {5, 5});
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 2; ++y) {
      const float s = static_cast<float>((x * 7 + y * 3) % 5) - 2.0f;
      exact.set(x, y, s);
      larger.set(x, y, s);
    }
  EXPECT_EQ(bolb2D_p({1, 1}, {3, 2}, exact, kUp, 0.0f), bolb2D_p({1, 1}, {3, 2}, larger, kUp, 0.0f));
  // An array that does not cover the grid, an access outside it.
  EXPECT_EQ(failureOf([&] { bolb2D_p({1, 1}, {4, 2}, exact, kUp, 0.0f); }), "Error in array index");
  EXPECT_EQ(failureOf([&] { exact.at(0, 1); }), "Error in array index");
}

TEST(Marching, GridAtTheEdgesOfThe32BitRange) {
  // One cell at the largest x and the smallest y: no wrap-around in the walk.
  const auto [fill, contour] =
      bolb2D({INT32_MAX - 1, INT32_MAX}, {INT32_MIN, INT32_MIN + 1}, [](Vec2) { return 1.0f; }, kUp, 0.0f);
  EXPECT_EQ(fill.size(), 2u);
  EXPECT_TRUE(contour.empty());
  // A grid whose point count does not fit in 32 bits fails before anything is allocated.
  EXPECT_EQ(failureOf([] { bolb2D({INT32_MIN, INT32_MAX}, {0, 1}, [](Vec2) { return 1.0f; }, kUp, 0.0f); }),
            "Negative range size");
  EXPECT_EQ(failureOf([] { bolb2D({0, 65535}, {0, 65535}, [](Vec2) { return 1.0f; }, kUp, 0.0f); }),
            "Negative range size");
}
