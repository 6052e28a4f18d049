// Building the knot tubes: the adaptive sampling pass, the gap repair, the five knots of
// the show, and the per-frame tube update.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "failure_of.hpp"
#include "knots/build.hpp"
#include "knots/kernels.hpp"
#include "knots/update.hpp"
#include "knots/words.hpp"

using namespace knots;

namespace {

// n points of a regular polygon in the x-y plane: equal chords and equal corners.
std::vector<Vec4> polygon(int n) {
  std::vector<Vec4> p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    p.push_back({float(std::cos(a)), float(std::sin(a)), 0, 0});
  }
  return p;
}

TEST(KnotAdaptive, EvenPolygonsAreCutByTheBaseCount) {
  const std::vector<float> t = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
  const auto thirds = refineTimes(polygon(5), 3.0f, t);
  ASSERT_EQ(thirds.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_NEAR(thirds[i], i / 15.0f, 1e-6f) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(thirds[3 * i], t[i]);  // every input time comes back unchanged
  EXPECT_EQ(refineTimes(polygon(5), 1.0f, t), t);
  // Two times, base 2: 0, 0.25, 0.5, 0.75 (the second interval runs on through 1).
  EXPECT_EQ(refineTimes(polygon(2), 2.0f, {0.0f, 0.5f}), (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
}

TEST(KnotAdaptive, LongChordsGetMoreParts) {
  // An equiangular hexagon with sides 2, 1, 1, 2, 1, 1: the median chord is 1, every
  // corner angle the median one, so the two long sides get ceil(0.8 * 3 * 2) = 5 parts.
  const float h = 0.8660254f;
  const std::vector<Vec4> pts = {{0, 0, 0, 0}, {2, 0, 0, 0}, {2.5f, h, 0, 0}, {2, 2 * h, 0, 0}, {0, 2 * h, 0, 0},
                                 {-0.5f, h, 0, 0}};
  std::vector<float> t;
  for (int i = 0; i < 6; ++i) t.push_back(i / 6.0f);
  const auto r = refineTimes(pts, 3.0f, t);
  ASSERT_EQ(r.size(), 5u + 3 + 3 + 5 + 3 + 3);
  EXPECT_EQ(r[1], (t[1] * 1) / 5);
  EXPECT_EQ(r[5], t[1]);
  EXPECT_EQ(r[11], t[3]);
}

TEST(KnotAdaptive, WrapAndOrder) {
  // Out of order: 0.5 then 0.25 spans 0.75 forward, then 0.25.
  const auto r = refineTimes(polygon(2), 2.0f, {0.5f, 0.25f});
  EXPECT_EQ(r, (std::vector<float>{0.5f, 0.875f, 0.25f, 0.375f}));
  // Times outside [0, 1) come back wrapped.
  const auto w = refineTimes(polygon(2), 1.0f, {1.0f, -0.25f});
  EXPECT_EQ(w, (std::vector<float>{0.0f, 0.75f}));
  // A single time: ceil(base) copies.
  EXPECT_EQ(refineTimes({{1, 0, 0, 0}}, 3.0f, {0.3f}), (std::vector<float>{0.3f, 0.3f, 0.3f}));
  EXPECT_TRUE(refineTimes({}, 3.0f, {}).empty());
}

TEST(KnotAdaptive, ZeroMedianChordFails) {
  // Four of five points coincide: the median chord is 0, a positive chord over it has
  // no finite count.
  const std::vector<Vec4> p = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
  EXPECT_NE(failureOf([&] { refineTimes(p, 3.0f, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}); }).find("adaptive_step"),
            std::string::npos);
}

// A closed loop from `base`: one chord of length L along x, L unit chords back, then
// `tris` small triangles of side 0.5 (towards -x) that end where the loop began. The
// companion offsets are `off`.
std::vector<OrbitSample> gapLoop(Vec4 base, int L, int tris, Vec4 off) {
  std::vector<Vec4> p = {{0, 0, 0, 0}};
  for (int i = 0; i <= L; ++i) p.push_back({float(L - i), 0, 0, 0});
  for (int k = 0; k < tris; ++k) {
    p.push_back({-0.25f, 0.4330127f, 0, 0});
    p.push_back({-0.5f, 0, 0, 0});
    if (k + 1 < tris) p.push_back({0, 0, 0, 0});
  }
  std::vector<OrbitSample> s;
  for (const Vec4& v : p) s.push_back({base + v, base + v + off});
  return s;
}

TEST(KnotRepair, OneLongChordBecomesABezierRun) {
  const Vec4 base{0.5f, -0.25f, 0.75f, 0.05f};
  const Vec4 off{0, 0, 0.05f, 0.075f};
  const auto s = gapLoop(base, 10, 3, off);
  ASSERT_EQ(s.size(), 20u);
  ASSERT_EQ(s[0].second, (Vec4{0.5f, -0.25f, 0.8f, 0.125f}));
  std::ostringstream diag;
  const auto r = manualfix(s, diag);
  // 10 median chords: ceil((10 * 1.6) / 1) = 16 samples in place of sample 0.
  ASSERT_EQ(r.size(), 35u);
  EXPECT_EQ(diag.str(), "manualfix at (( 0.5 , -0.25 , 0.75 , 5.0e-2 ),( 0.5 , -0.25 , 0.8 , 0.125 ))\n");
  EXPECT_LT(norm(r[0].point - s[0].point), 1e-6f);
  EXPECT_LT(norm(r[0].second - s[0].second), 1e-6f);
  // Handles of 1.1 d along the incoming direction (+x) at the start and from the sample
  // after the gap back towards its end (+x): at t = 1/2 the point is
  // (p2 + 3 (p2 + 11) + 3 (p3 + 11) + p3) / 8 in x.
  EXPECT_NEAR(r[8].point.x, (0.5f + 3 * 11.5f + 3 * 21.5f + 10.5f) / 8, 1e-4f);
  EXPECT_NEAR(r[8].point.y, -0.25f, 1e-6f);
  for (int j = 0; j < 16; ++j) EXPECT_LT(norm((r[j].second - r[j].point) - off), 1e-5f) << j;
  for (int i = 1; i < 20; ++i) EXPECT_EQ(r[15 + i], s[i]) << i;  // everything else passes through

  // As the closing segment the new samples come last and the first sample stays first.
  std::vector<OrbitSample> rotated(s.begin() + 1, s.end());
  rotated.push_back(s[0]);
  std::ostringstream diag2;
  const auto rr = manualfix(rotated, diag2);
  ASSERT_EQ(rr.size(), 35u);
  EXPECT_EQ(rr[0], rotated[0]);
  EXPECT_LT(norm(rr[19].point - s[0].point), 1e-6f);
  EXPECT_EQ(diag2.str(), diag.str());
}

TEST(KnotRepair, ThresholdAndQuietCases) {
  // A chord of exactly four median chords is repaired with ceil(6.4) = 7 samples.
  const auto s = gapLoop({}, 4, 1, {0, 0, 0.1f, 0});
  ASSERT_EQ(s.size(), 8u);
  std::ostringstream diag;
  EXPECT_EQ(manualfix(s, diag).size(), 8u + 6);
  EXPECT_NE(diag.str().find("manualfix at "), std::string::npos);
  // Equal chords: unchanged, silent.
  std::vector<OrbitSample> even;
  for (const Vec4& p : polygon(12)) even.push_back({p, p * 1.01f});
  std::ostringstream quiet;
  EXPECT_EQ(manualfix(even, quiet), even);
  EXPECT_TRUE(manualfix({}, quiet).empty());
  EXPECT_EQ(quiet.str(), "");
  // A zero median chord has no finite repair count.
  EXPECT_NE(failureOf([&] { manualfix({{{1, 0, 0, 0}, {1, 0, 0, 0}}}, quiet); }).find("manualfix"),
            std::string::npos);
}

// The five knots, built once for the whole suite (their lines collected).
struct Built {
  std::string out, diag;
  std::vector<Modular> knots;
};
const Built& builtKnots() {
  static const Built b = [] {
    std::ostringstream o, d;
    auto k = buildTubes(o, d);
    return Built{o.str(), d.str(), std::move(k)};
  }();
  return b;
}

float len4(Vec4 v) { return std::sqrt(normsqr4(v)); }

TEST(KnotTubes, FiveKnotsPrintTheirCountsInOrder) {
  const Built& b = builtKnots();
  ASSERT_EQ(b.knots.size(), 5u);
  std::ostringstream want;
  for (const Modular& k : b.knots) want << k.modular_n << "\n";
  EXPECT_EQ(b.out, want.str());
  for (std::size_t q = 0; q < 5; ++q) {
    const Modular& k = b.knots[q];
    EXPECT_GT(k.modular_n, 450) << q;  // at least three times the 150 starting times
    EXPECT_EQ(k.modular_k, 16);
    EXPECT_EQ(k.modular_nvtx, 34 * k.modular_n);
    const auto& strips = k.modular_elems->at(GL_QUAD_STRIP);
    ASSERT_EQ(strips.size(), std::size_t(k.modular_n));
    ASSERT_EQ(k.modular_elems->size(), 1u);
    const mesh::Elems_p& packed = k.modular_elems_p->at(GL_QUAD_STRIP);
    EXPECT_EQ(packed.primcnt, k.modular_n);
    for (int32_t i = 0; i < k.modular_n; ++i) {
      EXPECT_EQ(strips[i].first, 34 * i);
      EXPECT_EQ(strips[i].count, 34);
      EXPECT_EQ(packed.first_p[i], 34 * i);
      EXPECT_EQ(packed.count_p[i], 34);
    }
  }
}

TEST(KnotTubes, FramesAreFiniteAndOrthonormalAtEverySample) {
  for (const Modular& k : builtKnots().knots) {
    for (int32_t i = 0; i < k.modular_n; ++i) {
      const Frame4D& f = k.frames()[i];
      ASSERT_NEAR(len4(f.point), 1.0f, 1e-5f) << i;
      ASSERT_NEAR(len4(f.tangent), 1.0f, 1e-5f) << i;
      ASSERT_NEAR(len4(f.normal), 1.0f, 1e-3f) << i;  // T is only nearly orthogonal to P
      ASSERT_NEAR(len4(f.binormal), 1.0f, 1e-2f) << i;
      ASSERT_NEAR(scalar4(f.normal, f.tangent), 0.0f, 1e-3f) << i;
    }
  }
}

TEST(KnotTubes, ClosedFiniteTubesCoverEverySample) {
  const Mat4 rot = rotmatrix4D(0.4f, -0.3f, 0.2f);
  for (const Modular& k : builtKnots().knots) {
    const mesh::VtxAr va = vaModular(rot, k, 0.05f);
    EXPECT_EQ(va.arptr, k.modular_arptr);
    EXPECT_EQ(va.stride, 24);
    EXPECT_EQ(va.nvtx, k.modular_nvtx);
    EXPECT_EQ(*va.stuff, *mesh::v3n3());
    EXPECT_EQ(va.elems_p, k.modular_elems_p);
    const auto v = k.vertexFloats();
    for (float x : v) ASSERT_TRUE(std::isfinite(x));
    // Strip i starts on ring i; strip i's second ring is strip i + 1's first ring, and
    // the last strip's second ring is ring 0.
    const int n = k.modular_n;
    for (int i = 0; i < n; ++i) {
      const int next = (i + 1) % n;
      for (int j = 0; j <= 16; ++j)
        for (int c = 0; c < 6; ++c)
          ASSERT_EQ(v[(34 * i + 2 * j + 1) * 6 + c], v[(34 * next + 2 * j) * 6 + c]) << i << " " << j;
    }
  }
}

TEST(KnotTubes, SecondUpdateRewritesTheSharedBuffer) {
  const Modular& k = builtKnots().knots[3];
  const mesh::VtxAr a = vaModular(rotmatrix4D(0, 0, 0), k, 0.05f);
  const std::vector<float> first(k.vertexFloats().begin(), k.vertexFloats().end());
  const mesh::VtxAr b = vaModular(rotmatrix4D(0.5f, 0.1f, 0), k, 0.05f);
  EXPECT_EQ(a.arptr, b.arptr);
  const auto now = k.vertexFloats();
  EXPECT_NE(std::vector<float>(now.begin(), now.end()), first);
  // Each vertex lies at the radius from its ring centre, its normal pointing outward.
  const auto frames = to3D_p(rotmatrix4D(0.5f, 0.1f, 0), std::vector<Frame4D>(k.frames().begin(), k.frames().end()));
  for (int i = 0; i < k.modular_n; i += 37) {
    for (int j = 0; j <= 16; ++j) {
      const float* vx = &now[(34 * i + 2 * j) * 6];
      const Vec3 pos{vx[0], vx[1], vx[2]}, nrm{vx[3], vx[4], vx[5]};
      EXPECT_NEAR(norm(nrm), 1.0f, 1e-5f);
      EXPECT_LT(norm(pos - (frames[i].centre + nrm * 0.05f)), 1e-5f * (1 + norm(pos)));
    }
  }
}

TEST(KnotTubes, RecordLayoutFromFrames) {
  const Modular k = mkModularFrom(std::vector<float>(100, 0.5f), std::vector<Frame4D>(150), 16);
  EXPECT_EQ(k.modular_nvtx, 5100);
  EXPECT_EQ(k.modular_elems->at(GL_QUAD_STRIP).back().first, 5066);
  EXPECT_EQ(k.modular_elems->at(GL_QUAD_STRIP).back().count, 34);
  EXPECT_EQ(k.modular_steps[99], 0.5f);
  const Modular empty = mkModularFrom({}, {}, 16);
  EXPECT_EQ(empty.modular_nvtx, 0);
  EXPECT_TRUE(empty.modular_elems->at(GL_QUAD_STRIP).empty());
  EXPECT_EQ(empty.modular_elems_p->at(GL_QUAD_STRIP).primcnt, 0);
  EXPECT_EQ(vaModular(idmtx<Mat4>(), empty, 0.1f).nvtx, 0);
}

TEST(KnotTubes, RotationsIn4D) {
  EXPECT_EQ(rotmatrix4D(0, 0, 0), idmtx<Mat4>());
  const float a = 0.7f, c = std::cos(a), s = std::sin(a);
  auto near = [](Vec4 got, Vec4 want) { return norm(got - want) < 1e-7f; };
  const Mat4 ra = rotmatrix4D(a, 0, 0);
  EXPECT_TRUE(near(Vec4{1, 0, 0, 0} * ra, {c, 0, 0, s}));
  EXPECT_TRUE(near(Vec4{0, 0, 0, 1} * ra, {-s, 0, 0, c}));
  EXPECT_TRUE(near(Vec4{0, 1, 0, 0} * rotmatrix4D(0, a, 0), {0, c, 0, s}));
  EXPECT_TRUE(near(Vec4{0, 0, 1, 0} * rotmatrix4D(0, 0, a), {0, 0, c, s}));
  // x-w first, then y-w: (1, 0, 0, 0) -> (0, 0, 0, 1) -> (0, -1, 0, 0).
  EXPECT_TRUE(near(Vec4{1, 0, 0, 0} * rotmatrix4D(1.5707964f, 1.5707964f, 0), {0, -1, 0, 0}));
}

TEST(KnotTubes, IndexIsChecked) {
  EXPECT_EQ(failureOf([] { tube(-1); }), "Prelude.(!!): negative index");
  EXPECT_EQ(failureOf([] { tube(5); }), "Prelude.(!!): index too large");
}

}  // namespace
