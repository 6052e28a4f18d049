// The bending kernels and the Moebius band built on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "blob/deform.hpp"
#include "blob/mobius.hpp"
#include "failure_of.hpp"

using namespace blob;

namespace {

constexpr float kL = 170.0f;

// What one vertex should become, written out from the formulas vertex by vertex.
std::vector<float> bendOne(float x, float y, float z, float nx, float ny, float nz, float L, float phase, float R) {
  const double u = static_cast<double>(x) * (1.0 / static_cast<double>(L));
  const auto a = static_cast<float>(3.14159265358979 * u + phase);
  const auto b = static_cast<float>(12.56637061435916 * u);
  const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  const float r = (z * ca - y * sa) + R, h = sa * z + ca * y, m = ca * nz - sa * ny;
  return {static_cast<float>(0.1 * sb * r), static_cast<float>(0.1 * h), static_cast<float>(-0.1 * cb * r),
          cb * nx + sb * m,                 ca * ny + sa * nz,             sb * nx - cb * m};
}

std::vector<float> run(std::vector<float> src, float L, float phase, float R) {
  std::vector<float> dst(src.size(), -7.0f);
  c_mobius_deform_NN(static_cast<int32_t>(src.size() / 18), L, src, dst, phase, R);
  return dst;
}

Vec3 posAt(const std::vector<float>& f, std::size_t v) { return {f[6 * v], f[6 * v + 1], f[6 * v + 2]}; }

}  // namespace

TEST(MobiusKernels, KnownVertices) {
  // x = 0, phase 0, normal (0, 0, 1): no turn, the circle's start.
  auto out = run({0, 2, 3, 0, 0, 1, 0, 2, 3, 0, 0, 1, 0, 2, 3, 0, 0, 1}, kL, 0, 10);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 0.2f);
  EXPECT_FLOAT_EQ(out[2], -1.3f);
  EXPECT_EQ((std::vector<float>(out.begin() + 3, out.begin() + 6)), (std::vector<float>{0, 0, -1}));
  // x = L / 2: the cross-section has turned a quarter turn (r = R - y, h = z) and the
  // point is back at the circle's start for the second winding.
  out = run({85, 2, 3, 0, 0, 1, 85, 2, 3, 0, 0, 1, 85, 2, 3, 0, 0, 1}, kL, 0, 10);
  EXPECT_NEAR(out[0], 0.0f, 1e-6);
  EXPECT_NEAR(out[1], 0.3f, 1e-6);
  EXPECT_NEAR(out[2], -0.8f, 1e-6);
}

TEST(MobiusKernels, MatchTheFormulasVertexByVertex) {
  // Many distinct positions along the strip, more than the kernel keeps turns for, each
  // exactly as the formulas give it.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(-6, 6), along(-20, 190);
  std::vector<float> src;
  for (int v = 0; v < 3 * 3000; ++v) {
    const float x = v % 3 == 1 ? src[src.size() - 6] : along(rng);  // some repeats
    src.insert(src.end(), {x, d(rng), d(rng), d(rng), d(rng), d(rng)});
  }
  const auto out = run(src, kL, 0.7f, 12.5f);
  for (std::size_t v = 0; v < src.size() / 6; ++v) {
    const float* s = &src[6 * v];
    const auto want = bendOne(s[0], s[1], s[2], s[3], s[4], s[5], kL, 0.7f, 12.5f);
    ASSERT_EQ(0, std::memcmp(want.data(), &out[6 * v], 6 * sizeof(float))) << "vertex " << v;
  }
}

TEST(MobiusKernels, OtherLayouts) {
  const std::vector<float> nn = {30, 1, 2, 0.6f, 0, 0.8f, 30, 1, 2, 0.6f, 0, 0.8f, 30, 1, 2, 0.6f, 0, 0.8f};
  const auto bent = run(nn, kL, 0.4f, 8);
  // Normal + position in, grey + position out at scale 0.3.
  std::vector<float> np, g(18);
  for (int v = 0; v < 3; ++v) np.insert(np.end(), {0.6f, 0, 0.8f, 30, 1, 2});
  const float* n = &bent[3];
  for (auto [light, grey] : {std::pair<float, float>{1, 1.0f}, {-1, 0.2f}}) {
    c_mobius_deform_N(1, kL, np, g, 0.4f, 8, light * n[0], light * n[1], light * n[2]);
    EXPECT_NEAR(g[0], grey, 1e-6);
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[1], g[2]);
    EXPECT_NEAR(g[3], 3 * bent[0], 1e-5);
    EXPECT_NEAR(g[5], 3 * bent[2], 1e-5);
  }
  // L = 0: positions are not numbers and the grey level falls back to the ambient floor.
  c_mobius_deform_N(1, 0, np, g, 0, 8, 1, 0, 0);
  EXPECT_FLOAT_EQ(g[0], 0.2f);
  EXPECT_TRUE(std::isnan(g[3]));
  // Positions only: the same band a quarter turn about y, at scale 0.3.
  const std::vector<float> p = {30, 1, 2, 30, 1, 2, 30, 1, 2};
  std::vector<float> q(9);
  c_mobius_deform(1, kL, p, q, 0.4f, 8);
  EXPECT_NEAR(q[0], -3 * bent[2], 1e-5);
  EXPECT_NEAR(q[1], 3 * bent[1], 1e-5);
  EXPECT_NEAR(q[2], 3 * bent[0], 1e-5);
}

TEST(MobiusKernels, CountsAndBufferSizes) {
  std::vector<float> src(18, 1.0f), dst(18, -7.0f);
  for (int32_t ntris : {0, -1, INT32_MIN}) {
    c_mobius_deform_NN(ntris, kL, src, dst, 0, 10);
    EXPECT_EQ(dst, std::vector<float>(18, -7.0f));
  }
  // Buffers shorter than the vertices need are refused at the boundary, nothing written.
  const std::string tooShort = failureOf([&] { c_mobius_deform_NN(2, kL, src, dst, 0, 10); });
  EXPECT_NE(tooShort.find("c_mobius_deform_NN"), std::string::npos) << tooShort;
  EXPECT_EQ(dst, std::vector<float>(18, -7.0f));
  std::vector<float> small(17);
  EXPECT_NE(failureOf([&] { c_mobius_deform_NN(1, kL, src, small, 0, 10); }), "");
  EXPECT_NE(failureOf([&] { c_mobius_deform(2, kL, std::span<const float>(src.data(), 9), dst, 0, 10); }), "");
  EXPECT_NE(failureOf([&] { c_mobius_deform_N(INT32_MAX, kL, src, dst, 0, 10, 1, 0, 0); }), "");
  // 3 * ntris wraps in 32 bits: 0x55555556 triangles make 2 vertices.
  EXPECT_NE(failureOf([&] { c_mobius_deform(0x55555556, kL, std::span<const float>(src.data(), 5), dst, 0, 10); }),
            "");
  c_mobius_deform(0x55555556, kL, std::span<const float>(src.data(), 6), dst, 0, 10);
  EXPECT_NE(dst[0], -7.0f);
  EXPECT_EQ(dst[6], -7.0f);
}

TEST(MobiusBand, Counts) {
  EXPECT_EQ(side().size(), 140u);
  EXPECT_EQ(bndline().size(), 36u);
  EXPECT_EQ(top().size(), 20u);
  EXPECT_EQ(bot().size(), 20u);
  EXPECT_EQ(side1().size(), 140u);
  EXPECT_EQ(side2().size(), 140u);
  EXPECT_EQ(boundaryN().size(), 72u);
  EXPECT_EQ(boundary().size(), 72u);
  EXPECT_EQ(unit().size(), 392u);
  EXPECT_EQ(railcat_ntris(), 6664);
  EXPECT_EQ(railcat_list().size(), 19992u);
  EXPECT_EQ(railcat_nbytes(), 479808);
  EXPECT_EQ(els().size(), 1u);
  EXPECT_EQ(els()[0].count, 19992);
  EXPECT_TRUE(manyunit(0).empty() && manyunit(-3).empty());
  EXPECT_TRUE(destruct3(std::vector<TriN>{}).empty());
  EXPECT_EQ(destruct3(std::vector<std::tuple<int, int, int>>{{1, 2, 3}, {4, 5, 6}}), (std::vector<int>{1, 3, 2, 4, 6, 5}));
  EXPECT_EQ(mobius_bdf({3, 4}), (Vec2{-0.6f, -0.8f}));
}

TEST(MobiusBand, PlateShape) {
  const VertexN a{{0, 5, -0.75f}, ny}, b{{1, 5, -0.75f}, ny}, c{{1, 5, 0.75f}, ny};
  EXPECT_EQ(railcat().front(), (TriN{a, b, c}));
  // Seen from where its normals point, every triangle of nonzero area runs clockwise, and
  // 32 have no area (at the four grid points on the hole's rim). The plate spans -5..5.
  int flat = 0;
  for (const TriN& t : unit()) {
    const Vec3 f = cross(t.b.pos - t.a.pos, t.c.pos - t.a.pos);
    if (f == Vec3{0, 0, 0}) {
      ++flat;
      continue;
    }
    for (const VertexN& v : {t.a, t.b, t.c}) {
      EXPECT_LT(dot(f, v.normal), 0.0f);
      EXPECT_NEAR(norm(v.normal), 1.0f, 1e-6);
      EXPECT_LE(std::fabs(v.pos.x), 5.0f);
      EXPECT_LE(std::fabs(v.pos.y), 5.0f);
    }
  }
  EXPECT_EQ(flat, 32);
  // Plate i of the strip is the plate moved by 10 i + 5.
  EXPECT_EQ(railcat()[392 * 16 + 7].b.pos, xtransl(165.0f, unit()[7].b.pos));
}

TEST(MobiusBand, ClosesOnItself) {
  const mesh::VtxAr va = vaMobius(10.0f, 0.0f);
  ASSERT_EQ(va.nvtx, 19992);
  ASSERT_EQ(va.stride, 24);
  const std::vector<float> out(reinterpret_cast<const float*>(va.bytes()),
                               reinterpret_cast<const float*>(va.bytes()) + 19992 * 6);
  // The first vertex (0, 5, -0.75) with normal (0, 1, 0).
  EXPECT_NEAR(out[0], 0.0f, 1e-6);
  EXPECT_NEAR(out[1], 0.5f, 1e-6);
  EXPECT_NEAR(out[2], -0.925f, 1e-6);
  EXPECT_NEAR(out[4], 1.0f, 1e-6);
  // The last plate's end meets the first plate's start with the half twist: every vertex
  // at x = 170 lands on a vertex at x = 0, and the point (170, -5, 0.75) on the first one.
  // The buffer holds each triangle's vertices in drawing order.
  std::vector<VertexN> strip;
  for (const TriN& t : railcat()) strip.insert(strip.end(), {t.a, t.b, t.c});
  std::vector<Vec3> start, end;
  for (std::size_t v = 0; v < strip.size(); ++v) {
    if (strip[v].pos.x == 0.0f) start.push_back(posAt(out, v));
    if (strip[v].pos.x == 170.0f) end.push_back(posAt(out, v));
  }
  ASSERT_FALSE(end.empty());
  ASSERT_FALSE(start.empty());
  const auto meets = [](const std::vector<Vec3>& from, const std::vector<Vec3>& to) {
    float worst = 0;
    for (const Vec3& a : from) {
      float best = 1;
      for (const Vec3& b : to) best = std::min(best, norm(a - b));
      worst = std::max(worst, best);
    }
    return worst;
  };
  EXPECT_LT(meets(end, start), 1e-5f);
  EXPECT_LT(meets(start, end), 1e-5f);
  const auto* f = reinterpret_cast<const float*>(va.bytes());
  int corners = 0;
  for (std::size_t v = 0; v < strip.size(); ++v)
    if (strip[v].pos == Vec3{170, -5, 0.75f} && strip[v].normal == Vec3{0, -1, 0}) {
      ++corners;
      EXPECT_LT(norm(posAt(out, v) - Vec3{0, 0.5f, -0.925f}), 1e-5f);
      EXPECT_LT(norm(Vec3{f[6 * v + 3], f[6 * v + 4], f[6 * v + 5]} - ny), 1e-5f);
    }
  EXPECT_GT(corners, 0);  // the point is on the strip
}

TEST(MobiusBand, FiniteForTheShowsRadiiAndSharedBuffer) {
  // The scene asks for radius 10 (w + 1) and phase v from control values, nominally in
  // -1..1 but not clamped.
  for (float radius : {0.0f, 5.0f, 10.0f, 20.0f, 40.0f}) {
    for (float phase : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f}) {
      const mesh::VtxAr va = vaMobius(radius, phase);
      const auto* f = reinterpret_cast<const float*>(va.bytes());
      int bad = 0;
      float reach = 0;
      for (int k = 0; k < va.nvtx * 6; ++k) bad += !std::isfinite(f[k]);
      for (int v = 0; v < va.nvtx; ++v) reach = std::max(reach, std::hypot(f[6 * v], f[6 * v + 2]));
      EXPECT_EQ(bad, 0) << radius << " " << phase;
      EXPECT_LE(reach, 0.1f * radius + 0.71f);  // the band's half diagonal around its circle
    }
  }
  // Every array shares the one output buffer: an earlier one shows the latest band.
  const mesh::VtxAr first = vaMobius(10.0f, 0.0f);
  const float before = reinterpret_cast<const float*>(first.bytes())[2];
  const mesh::VtxAr second = vaMobius(20.0f, 0.0f);
  EXPECT_EQ(first.bytes(), second.bytes());
  EXPECT_NE(reinterpret_cast<const float*>(first.bytes())[2], before);
  EXPECT_EQ(first.elemsPMap().at(GL_TRIANGLES).primcnt, 1);
  EXPECT_EQ(first.elemsPMap().at(GL_TRIANGLES).count_p[0], 19992);
}
