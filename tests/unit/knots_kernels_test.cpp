// The numeric kernels of the knots: lattices and invariants, the orbit samples, the 4-D
// frames, the projection and the tube sweep.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "failure_of.hpp"
#include "knots/kernels.hpp"
#include "knots/words.hpp"

using namespace knots;

namespace {

constexpr std::array<double, 4> kKnot0{1, 20, 1, 21};  // the matrix of the word (1, 20)

float len4(Vec4 v) { return std::sqrt(normsqr4(v)); }

void expectNear4(Vec4 a, Vec4 b, float tol, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
  EXPECT_NEAR(a.w, b.w, tol) << what;
}

TEST(KnotLattice, SpectralDataGivesThePowersOfTheMatrix) {
  std::array<double, 8> P;
  const double period = diagonalize(kKnot0, P);
  EXPECT_NEAR(period, 3.0889699048446033, 1e-14);
  std::array<double, 4> b;
  lattice_basis(P, 0.0, b);  // the square lattice
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], (i == 0 || i == 3) ? 1.0 : 0.0, 1e-12) << i;
  lattice_basis(P, period, b);  // the columns (m0, m2), (m1, m3)
  const double want[4] = {1, 1, 20, 21};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], want[i], 1e-9) << i;
}

TEST(KnotLattice, GaussReduction) {
  std::array<double, 4> b{1, 0, 5.25, 1};
  lattice_reduction(b);
  EXPECT_EQ(b, (std::array<double, 4>{1, 0, 0.25, 1}));
  std::array<double, 4> edge{1, 0, 0.5005, 1};  // |mu| <= 0.501 stays
  lattice_reduction(edge);
  EXPECT_EQ(edge, (std::array<double, 4>{1, 0, 0.5005, 1}));
  std::array<double, 4> longFirst{7, 1, 2, 0};  // the shorter vector is subtracted
  lattice_reduction(longFirst);
  EXPECT_EQ(longFirst, (std::array<double, 4>{-1, 1, 1, 1}));
}

TEST(KnotLattice, SquareLatticeInvariants) {
  std::array<double, 4> b{1, 0, 0, 1}, g;
  lattice_g2g3(b, g);
  // g2 = 60 G4(i) = Gamma(1/4)^8 / (16 pi^2); g3 vanishes.
  EXPECT_NEAR(g[0], 189.07272012923, 1e-8);
  EXPECT_NEAR(g[1], 0.0, 1e-9);
  EXPECT_NEAR(std::hypot(g[2], g[3]), 0.0, 1e-7);
  // A scaled lattice: c^-4 g2 and c^-6 g3.
  std::array<double, 4> b2{0, 2, -2, 0.2}, g2;
  std::array<double, 4> b1{0, 1, -1, 0.1}, g1;
  lattice_g2g3(b2, g2);
  lattice_g2g3(b1, g1);
  EXPECT_NEAR(g2[0], g1[0] / 16, 1e-9 * std::abs(g1[0]));
  EXPECT_NEAR(g2[2], g1[2] / 64, 1e-9 * std::abs(g1[2]) + 1e-12);
}

TEST(KnotLattice, InvariantPointOntoTheSphere) {
  // Both branches of the cubic: D >= 0 (g3 large) and D < 0 (g2 large).
  for (std::array<double, 4> g : {std::array<double, 4>{0.01, 0, 5, -1}, std::array<double, 4>{3, -1, 0.1, 0.2}}) {
    normalize_g2g3(g);
    EXPECT_NEAR(g[0] * g[0] + g[1] * g[1] + g[2] * g[2] + g[3] * g[3], 1.0, 1e-12);
  }
}

TEST(KnotLattice, GradientsMatchDifferences) {
  const std::array<double, 4> g{0.7, -0.3, 0.2, 0.45};
  std::array<double, 2> delta;
  auto f = [&](std::array<double, 4> x) { return delta_abssqr(x, delta); };
  auto re = [&](std::array<double, 4> x) { delta_abssqr(x, delta); return delta[0]; };
  auto im = [&](std::array<double, 4> x) { delta_abssqr(x, delta); return delta[1]; };
  std::array<double, 4> ga, gr, gi;
  const double la = delta_abssqr_gradient(g, ga);
  delta_Re_gradient(g, gr);
  delta_Im_gradient(g, gi);
  for (int c = 0; c < 4; ++c) {
    auto diff = [&](auto fn) {
      std::array<double, 4> p = g, m = g;
      p[c] += 1e-6, m[c] -= 1e-6;
      return (fn(p) - fn(m)) / 2e-6;
    };
    EXPECT_NEAR(ga[c], diff(f), 1e-6) << c;
    EXPECT_NEAR(gr[c], diff(re), 1e-6) << c;
    EXPECT_NEAR(gi[c], diff(im), 1e-6) << c;
  }
  EXPECT_NEAR(la, std::sqrt(ga[0] * ga[0] + ga[1] * ga[1] + ga[2] * ga[2] + ga[3] * ga[3]), 1e-12);
  std::array<double, 4> n;
  delta_abssqr_gradient_normalized(g, n, 0.5);
  EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] + n[3] * n[3]), 0.5, 1e-12);
  EXPECT_NEAR(n[2] / n[0], ga[2] / ga[0], 1e-12);
}

TEST(KnotLattice, SmallMatrixHelpers) {
  std::array<double, 4> c;
  mult({1, 2, 3, 4}, {0, 1, 1, 0}, c);
  EXPECT_EQ(c, (std::array<double, 4>{2, 1, 4, 3}));
  std::array<double, 4> m{1, 2, 3, 4};
  matrix_to_lattice(m);
  EXPECT_EQ(m, (std::array<double, 4>{1, 3, 2, 4}));
  EXPECT_EQ(my_round(2.5), 3.0);
  EXPECT_EQ(my_round(-2.5), -2.0);
}

std::vector<OrbitSample> sampleKnot0(const std::vector<float>& times, float eps, int c1, int c2) {
  std::vector<OrbitSample> out(times.size());
  calculate_orbit(kKnot0, static_cast<int32_t>(times.size()), times, out, eps, c1, c2);
  return out;
}

TEST(KnotOrbit, TheLatticePointAndThePeriod) {
  const auto s = sampleKnot0({0.0f, 1.0f}, 0.0066562095f, 19, 31);
  // The square lattice: (1, 0, 0, 0) is a fixed point of the flow.
  expectNear4(s[0].point, {1, 0, 0, 0}, 1e-6f);
  expectNear4(s[0].second, {1, 0, 0, 0}, 1e-6f);
  // Time 1 is time 0 again.
  expectNear4(s[1].point, s[0].point, 1e-5f);
}

TEST(KnotOrbit, SamplesLieOnTheSphereAndTheCompanionIsOneStepAway) {
  const float eps = 0.0066562095f;
  const auto s = sampleKnot0(uniformList(150), eps, 19, 31);
  ASSERT_EQ(s.size(), 150u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    EXPECT_NEAR(len4(s[i].point), 1.0f, 2e-6f) << i;
    EXPECT_NEAR(len4(s[i].second), 1.0f, 2e-6f) << i;
    EXPECT_LT(len4(s[i].second - s[i].point), 1.01f * eps) << i;
  }
  // No steps: the point is the scaled invariant point itself.
  const auto raw = sampleKnot0({0.3f}, eps, 0, 0);
  std::array<double, 8> P;
  const double period = diagonalize(kKnot0, P);
  std::array<double, 4> b, g;
  lattice_basis(P, period * 0.3, b);
  lattice_g2g3(b, g);
  normalize_g2g3(g);
  expectNear4(raw[0].point, {float(g[0]), float(g[1]), float(g[2]), float(g[3])}, 1e-7f);
}

TEST(KnotOrbit, SpansAreChecked) {
  std::vector<float> t(3);
  std::vector<OrbitSample> out(2);
  EXPECT_NE(failureOf([&] { calculate_orbit(kKnot0, 3, t, out, 0.01f, 1, 1); }).find("calculate_orbit"),
            std::string::npos);
  EXPECT_NE(failureOf([&] { calculate_orbit(kKnot0, -1, {}, {}, 0.01f, 1, 1); }), "");
  EXPECT_EQ(failureOf([&] { calculate_orbit(kKnot0, 0, {}, {}, 0.01f, 1, 1); }), "");
}

// An orthonormal 4-frame (P, T, N) from three general vectors.
std::array<Vec4, 3> orthonormal(Vec4 a, Vec4 b, Vec4 c) {
  auto unit = [](Vec4 v) { return v * (1.0f / len4(v)); };
  const Vec4 P = unit(a);
  const Vec4 T = unit(b - P * scalar4(b, P));
  Vec4 N = c - P * scalar4(c, P);
  N = unit(N - T * scalar4(N, T));
  return {P, T, N};
}

TEST(KnotFrames, CrossProductAndPlaneRotation) {
  const auto [P, T, N] = orthonormal({0.3f, 0.5f, -0.2f, 0.7f}, {1, -0.4f, 0.2f, 0.1f}, {0.2f, 0.9f, 0.4f, -0.3f});
  const Vec4 B = cross4(P, T, N);
  EXPECT_NEAR(len4(B), 1.0f, 1e-6f);
  for (Vec4 v : {P, T, N}) EXPECT_NEAR(scalar4(B, v), 0.0f, 1e-6f);
  EXPECT_EQ(cross4({0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}), (Vec4{1, 0, 0, 0}));  // det(e0, e1, e2, e3) = 1
  EXPECT_EQ(cross4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}), (Vec4{0, 0, 0, -1}));

  for (float phi : {0.0f, 0.4f, -1.3f, 3.0f}) {
    const auto R = rotmat4(T, P, phi);
    expectNear4(mul4(N, R), N * std::cos(phi) + B * std::sin(phi), 2e-6f, "phi " + std::to_string(phi));
    expectNear4(mul4(T, R), T, 2e-6f);
    expectNear4(mul4(P, R), P, 2e-6f);
  }
  // c_multiply_mat4 walks with its strides.
  const auto R = rotmat4(T, P, 0.7f);
  const std::vector<float> src = {N.x, N.y, N.z, N.w, 99, B.x, B.y, B.z, B.w};
  std::vector<float> dst(8, -1);
  c_multiply_mat4(R, 2, src, 5, dst, 4);
  expectNear4({dst[0], dst[1], dst[2], dst[3]}, mul4(N, R), 0);
  expectNear4({dst[4], dst[5], dst[6], dst[7]}, mul4(B, R), 0);
  EXPECT_NE(failureOf([&] { c_multiply_mat4(R, 3, src, 5, dst, 4); }), "");
}

// A closed, twisted curve on the 3-sphere: a (2, 3) torus knot with companion points
// that wind around it.
std::vector<OrbitSample> twistedLoop(int n) {
  std::vector<OrbitSample> s;
  for (int i = 0; i < n; ++i) {
    const float t = 6.2831855f * float(i) / float(n);
    const Vec4 p = Vec4{0.8f * std::cos(2 * t), 0.8f * std::sin(2 * t), 0.6f * std::cos(3 * t), 0.6f * std::sin(3 * t)};
    const Vec4 off = Vec4{std::cos(5 * t), std::sin(7 * t), 0.5f, std::cos(t)} * 0.01f;
    s.push_back({p, p + off});
  }
  return s;
}

TEST(KnotFrames, RegularizedFramesAreOrthonormalWithEvenTwist) {
  const int n = 400;
  const auto in = twistedLoop(n);
  std::vector<Frame4D> f(n);
  regularize_orbit(in, n, f);
  // Frame 0's normal is turned by 0: the offset made orthogonal to P and T.
  {
    Vec4 d = in[0].second - in[0].point;
    const Vec4 P = in[0].point, T = f[0].tangent;
    d = d - P * scalar4(d, P);
    d = d - T * scalar4(d, T);
    expectNear4(f[0].normal, d * (1.0f / len4(d)), 1e-6f);
  }
  std::vector<double> twists;
  for (int i = 0; i < n; ++i) {
    const Frame4D& a = f[i];
    EXPECT_EQ(a.point, in[i].point);
    EXPECT_NEAR(len4(a.tangent), 1.0f, 1e-5f);
    EXPECT_NEAR(len4(a.normal), 1.0f, 1e-5f);
    EXPECT_NEAR(len4(a.binormal), 1.0f, 1e-5f);
    EXPECT_NEAR(scalar4(a.normal, a.tangent), 0.0f, 1e-5f);
    EXPECT_NEAR(scalar4(a.normal, a.point), 0.0f, 1e-5f);
    expectNear4(a.binormal, cross4(a.point, a.tangent, a.normal), 0);
    // The twist to the next frame, measured as the kernel's second pass does.
    const Frame4D& b = f[(i + 1) % n];
    const Vec4 w = b.normal - a.tangent * scalar4(b.normal, a.tangent);
    double ang = std::acos(std::clamp(scalar4(w, a.normal) / len4(w), -1.0f, 1.0f));
    if (scalar4(a.tangent, cross4(a.point, a.normal, w)) < 0) ang = -ang;
    twists.push_back(ang);
  }
  // Spread evenly, the last frame back to the first included. The kernel measures with
  // the cosine scaled by 0.99999, which overstates each small angle by up to about 4.5e-3
  // rad; the even share itself is what remains.
  double mean = 0;
  for (double t : twists) mean += t / n;
  for (int i = 0; i < n; ++i) EXPECT_NEAR(twists[i], mean, 5e-3) << i;
}

TEST(KnotFrames, StereographicProjection) {
  const Frame4D f{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  std::vector<Frame3D> out(1);
  c_frame_4d_to_3d(glMatrix(idmtx<Mat4>()), 1, std::vector<Frame4D>{f}, out);
  EXPECT_EQ(out[0].centre, (Vec3{1, 0, 0}));
  // A quarter turn in the x-w plane would put the point on the pole; a turn in the
  // x-y plane moves it to (0, 1, 0).
  const Mat4 xy{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  c_frame_4d_to_3d(glMatrix(xy), 1, std::vector<Frame4D>{f}, out);
  EXPECT_EQ(out[0].centre, (Vec3{0, 1, 0}));

  // A general frame: the projected normal and binormal are unit, orthogonal to each
  // other and to the image of the tangent.
  const auto [P, T, N] = orthonormal({0.3f, 0.5f, -0.2f, 0.1f}, {1, -0.4f, 0.2f, 0.1f}, {0.2f, 0.9f, 0.4f, -0.3f});
  const Frame4D g{P, T, N, cross4(P, T, N)};
  c_frame_4d_to_3d(glMatrix(idmtx<Mat4>()), 1, std::vector<Frame4D>{g}, out);
  const float d = 1 - P.w;
  const Vec3 t3{T.x / d + P.x * T.w / (d * d), T.y / d + P.y * T.w / (d * d), T.z / d + P.z * T.w / (d * d)};
  EXPECT_NEAR(norm(out[0].normal), 1, 1e-6f);
  EXPECT_NEAR(norm(out[0].binormal), 1, 1e-6f);
  EXPECT_NEAR(dot(out[0].normal, out[0].binormal), 0, 1e-6f);
  EXPECT_NEAR(dot(out[0].normal, t3), 0, 1e-5f);
  EXPECT_NEAR(dot(out[0].binormal, t3), 0, 1e-5f);
  EXPECT_NE(failureOf([&] { c_frame_4d_to_3d(glMatrix(idmtx<Mat4>()), 2, std::vector<Frame4D>{g}, out); }), "");
}

TEST(KnotFrames, TubeSweep) {
  const int n = 3, segs = 4;
  const std::vector<Frame3D> f = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                  {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
                                  {{1, 0, 1}, {1, 0, 0}, {0, 0, 1}}};
  ASSERT_EQ(tubeFloatCount(n, segs), n * 2 * (segs + 1) * 6);
  std::vector<float> v(tubeFloatCount(n, segs), NAN);
  const float r = 0.25f;
  c_frame_3d_to_v3n3(n, segs, f, v, r);
  auto vertex = [&](int i) { return std::array<Vec3, 2>{Vec3{v[6 * i], v[6 * i + 1], v[6 * i + 2]}, Vec3{v[6 * i + 3], v[6 * i + 4], v[6 * i + 5]}}; };
  const int block = 2 * (segs + 1);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= segs; ++j) {
      for (int side = 0; side < 2; ++side) {
        const Frame3D& ring = f[(i + side) % n];  // the last block's second ring is ring 0
        const auto [pos, nrm] = vertex(i * block + 2 * j + side);
        const float a = float(j * 6.28318530717959 * (1.0 / segs));
        const Vec3 want = ring.normal * std::cos(a) + ring.binormal * std::sin(a);
        EXPECT_NEAR(norm(nrm - want), 0, 1e-6f) << i << " " << j;
        EXPECT_NEAR(norm(pos - (ring.centre + nrm * r)), 0, 1e-6f) << i << " " << j;
      }
    }
    // Angle 0 and 2 pi close every ring.
    EXPECT_NEAR(norm(vertex(i * block)[0] - vertex(i * block + 2 * segs)[0]), 0, 1e-6f);
  }
  EXPECT_NE(failureOf([&] { c_frame_3d_to_v3n3(n, segs + 1, f, v, r); }).find("vertex array"), std::string::npos);
  EXPECT_NE(failureOf([&] { c_frame_3d_to_v3n3(n, -1, f, v, r); }), "");
  EXPECT_EQ(failureOf([&] { c_frame_3d_to_v3n3(0, segs, {}, {}, r); }), "");
}

}  // namespace
