/*
 * Numeric kernels behind the knot tubes; they throw base::Failure on negative counts or wrongly
 * sized arrays. calculate_orbit diagonalizes a 2×2 matrix and turns each time into a lattice
 * basis, which it reduces. From that basis it evaluates g2 and g3 as q-series with the G4/G6
 * tables, scales them onto the unit sphere in R^4 and moves them up |Δ|² with flow, giving a point
 * and a point one step further. regularize_orbit turns those samples into 4-D frames with the
 * twist spread evenly around the loop, c_frame_4d_to_3d rotates them and projects them
 * stereographically to 3-D frames, and c_frame_3d_to_v3n3 writes the tube's interleaved
 * position-and-normal rings. All 4-D products treat vectors as rows against row-major 4×4
 * matrices.
 */
#include "knots/kernels.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/failure.hpp"

namespace knots {

namespace {

constexpr double kTwoPi = 6.28318530717959;

// The message reads "<kernel>: <what> holds <have> elements, <want> expected".
[[noreturn]] void sizeFailure(const char* kernel, const char* what, std::size_t have, int64_t want) {
  throw base::Failure(std::string(kernel) + ": " + what + " holds " + std::to_string(have) + " elements, " +
                      std::to_string(want) + " expected");
}

void requireCount(const char* kernel, int32_t n) {
  if (n < 0) throw base::Failure(std::string(kernel) + ": negative count " + std::to_string(n));
}

// A negative want, such as the −1 from tubeFloatCount, fails like any other mismatch.
void requireSize(const char* kernel, const char* what, std::size_t have, int64_t want) {
  if (want < 0 || have != static_cast<std::size_t>(want)) sizeFailure(kernel, what, have, want);
}

}  // namespace

// sigma_3 and sigma_5 of k times the constant terms pi^4/45 and 2 pi^6/945.
const std::array<double, 16> G4_Fourier = {
    2.1646464674222763,  519.5151521813464,  4675.636369632117,  14546.424261077696,
    37924.60610923828,   65458.909174849636, 130917.81834969927, 178713.21235038314,
    303916.3640260876,   393272.97020127915, 589130.1825736468,  691994.1827055534,
    1061888.9710586718,  1141894.3044945993, 1608418.9111534483, 1832849.4568957898};
// Read together with G4_Fourier in lattice_g2g3 as the coefficient of q^k.
const std::array<double, 16> G6_Fourier = {
    2.0346861239688985,  -1025.4818064803246, -33840.899613850714, -250217.56078119922,
    -1083934.2694497032, -3205656.127057495,  -8257179.505779575,  -17236298.203321297,
    -34686922.10419698,  -60803892.75163789,  -105786652.19289733, -165155895.89726925,
    -264479961.7457276,  -380755241.8553057,  -568797840.7096028,  -782180095.0020288};

// ---------------------------------------------------------------------------------------
// Lattices and invariants

double diagonalize(const std::array<double, 4>& m, std::array<double, 8>& P) {
  // For a matrix of determinant 1, (tr ± s) / 2 are its eigenvalues. The code needs |tr| > 2,
  // since otherwise s is NaN, and m[2] ≠ 0, since it is divided by below.
  const double tr = m[0] + m[3];
  const double s = std::sqrt(tr * tr - 4.0);
  P[0] = ((m[0] - m[3]) / s + 1.0) * 0.5;
  P[1] = (1.0 - (m[0] - m[3]) / s) * 0.5;
  P[2] = m[2] / s;
  P[3] = -m[2] / s;
  P[4] = 1.0;
  P[5] = ((m[3] - m[0]) + s) / (2.0 * m[2]);
  P[6] = 1.0;
  P[7] = ((m[3] - m[0]) - s) / (2.0 * m[2]);
  // Returns the log of the larger eigenvalue: tr = 3 gives (3 + √5) / 2 ≈ 2.618 and a period of
  // about 0.962.
  return std::log((tr + s) / 2.0);
}

void lattice_basis(const std::array<double, 8>& P, double T, std::array<double, 4>& basis) {
  // At T = 0 the basis is (1, 0), (0, 1), because P[0] + P[1] = 1, P[2] + P[3] = 0 and the P[5]
  // and P[7] terms cancel. At T equal to the period (e^T = (tr + s) / 2 for determinant 1), the
  // first vector becomes (m[0], m[2]).
  const double E = std::exp(T), F = std::exp(-T);
  const double A0 = P[0] * E, A1 = P[1] * F, A2 = P[2] * E, A3 = P[3] * F;
  basis[0] = A0 * P[4] + A1 * P[6];
  basis[1] = A2 * P[4] + A3 * P[6];
  basis[2] = A0 * P[5] + A1 * P[7];
  basis[3] = A2 * P[5] + A3 * P[7];
}

void lattice_reduction(std::array<double, 4>& b) {
  double& x1 = b[0];
  double& y1 = b[1];
  double& x2 = b[2];
  double& y2 = b[3];
  // Each subtraction shortens the basis; NaN or a zero vector ends the loop (every
  // comparison with NaN is false).
  for (int guard = 0; guard < 100000; ++guard) {
    // This is Lagrange–Gauss reduction: the longer vector loses the nearest integer multiple of
    // the shorter one. Starting from (1, 0), (3.2, 1), mu is 3.2 and k is 3, giving (0.2, 1); on
    // the next pass mu is 0.2 and the loop returns.
    const double len1 = x1 * x1 + y1 * y1;
    const double len2 = x2 * x2 + y2 * y2;
    const double dot = x1 * x2 + y1 * y2;
    if (len1 < len2) {
      const double mu = dot / len1;
      // At |mu| = 0.5 a step leaves the length unchanged and the resulting −0.5 rounds to k = 0,
      // so without the margin above a half the loop could spin until the guard stops it.
      if (!(std::fabs(mu) > 0.501)) return;
      const double k = std::floor(mu + 0.5);
      x2 = x2 - k * x1;
      y2 = y2 - k * y1;
    } else {
      const double mu = dot / len2;
      if (!(std::fabs(mu) > 0.501)) return;
      const double k = std::floor(mu + 0.5);
      x1 = x1 - k * x2;
      y1 = y1 - k * y2;
    }
  }
}

void lattice_g2g3(std::array<double, 4>& basis, std::array<double, 4>& g) {
  lattice_reduction(basis);
  const double x1 = basis[0], y1 = basis[1], x2 = basis[2], y2 = basis[3];
  // cr is the signed area of the pair, and the pair is ordered so that Im tau = |cr| / |b|² is not
  // negative.
  const double cr = y1 * x2 - x1 * y2;
  // tau = a / b with Im tau >= 0; w = b scales the lattice to (1, tau).
  double ar, ai, br, bi;
  if (cr >= 0.0) {
    ar = x1, ai = y1, br = x2, bi = y2;
  } else {
    ar = x2, ai = y2, br = x1, bi = y1;
  }
  const double bb = br * br + bi * bi;
  const double taur = (ar * br + ai * bi) / bb;
  const double taui = (ai * br - ar * bi) / bb;

  double s4r = 0.0, s4i = 0.0, s6r = 0.0, s6i = 0.0;
  for (int k = 0; k < 15; ++k) {
    // q^k = e^{2πik tau} in polar form, with modulus e^{−2πk Im tau} and angle 2πk Re tau. At k =
    // 0, q^0 = 1, so the sums start from the constant terms; fifteen terms are added.
    const double a = kTwoPi * k;
    const double mag = std::exp(-a * taui);
    const double qr = mag * std::cos(a * taur);
    const double qi = mag * std::sin(a * taur);
    s4r += G4_Fourier[k] * qr;
    s4i += G4_Fourier[k] * qi;
    s6r += G6_Fourier[k] * qr;
    s6i += G6_Fourier[k] * qi;
  }
  // u = 1 / w^2
  const double w2r = br * br - bi * bi, w2i = 2.0 * br * bi;
  const double w2n = w2r * w2r + w2i * w2i;
  const double ur = w2r / w2n, ui = -w2i / w2n;
  const double u2r = ur * ur - ui * ui, u2i = 2.0 * ur * ui;
  const double u3r = u2r * ur - u2i * ui, u3i = u2r * ui + u2i * ur;
  // g2 = 60 u² s4 and g3 = 140 u³ s6 carry the values for (1, tau) back to the reduced lattice.
  // g[0] and g[1] are Re and Im of g2, g[2] and g[3] those of g3.
  g[0] = 60.0 * (u2r * s4r - u2i * s4i);
  g[1] = 60.0 * (u2r * s4i + u2i * s4r);
  g[2] = 140.0 * (u3r * s6r - u3i * s6i);
  g[3] = 140.0 * (u3r * s6i + u3i * s6r);
}

void normalize_g2g3(std::array<double, 4>& g) {
  // g2 is scaled by 1 / r and g3 by r^(−3/2), where r is the real root of r³ − A r − B = 0 found
  // by Cardano's formula. Afterwards |g2|² + |g3|² = A / r² + B / r³ = 1, so g lies on the unit
  // sphere in R^4. D is 324 times B²/4 − A³/27, and its sign selects the cube-root form or the
  // trigonometric form.
  const double A = g[0] * g[0] + g[1] * g[1];
  const double B = g[2] * g[2] + g[3] * g[3];
  const double D = 81.0 * B * B - 12.0 * A * A * A;
  double r;
  // For g = (1, 0, 0, 0), D = −12, theta = π/2 and r = cos(π/6) · 1728^(1/6) / 3 = 1. For g = (0,
  // 0, 1, 0), D = 81, c = 6 and r = 1. An all-zero g makes c zero and r NaN.
  if (D >= 0.0) {
    const double c = std::cbrt(12.0 * std::sqrt(D) + 108.0 * B);
    r = 2.0 * A / c + c / 6.0;
  } else {
    const double theta = std::atan2(12.0 * std::sqrt(-D), 108.0 * B);
    const double b108 = 108.0 * B;
    r = std::cos(theta / 3.0) * std::pow(b108 * b108 - 144.0 * D, 1.0 / 6.0) / 3.0;
  }
  g[0] = g[0] / r;
  g[1] = g[1] / r;
  const double s = (1.0 / std::sqrt(r)) * (1.0 / r);
  g[2] = g[2] * s;
  g[3] = g[3] * s;
}

double delta_abssqr(const std::array<double, 4>& g, std::array<double, 2>& delta) {
  const double a = g[0], b = g[1], c = g[2], d = g[3];
  // Computes Δ = g2³ − 27 g3² in complex arithmetic; Δ is zero where 4x³ − g2 x − g3 has a
  // repeated root.
  delta[0] = a * (a * a - 3.0 * b * b) - 27.0 * (c * c - d * d);
  delta[1] = b * (3.0 * a * a - b * b) - 54.0 * c * d;
  return delta[0] * delta[0] + delta[1] * delta[1];
}

namespace {
double length4(const std::array<double, 4>& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
}
void scaleTo(std::array<double, 4>& v, double have, double len) {
  const double f = len / have;
  for (double& x : v) x *= f;
}
}  // namespace

double delta_abssqr_gradient(const std::array<double, 4>& g, std::array<double, 4>& grad) {
  const double a = g[0], b = g[1], c = g[2], d = g[3];
  const double a2 = a * a, b2 = b * b, c2 = c * c, d2 = d * d;
  // These are the partial derivatives of |Δ|² = Re² + Im² with respect to Re g2, Im g2, Re g3 and
  // Im g3, each being 2 Re ∂Re + 2 Im ∂Im expanded. The function returns the gradient's length.
  grad[0] = 6.0 * a2 * a2 * a + 12.0 * a2 * a * b2 + 6.0 * a * b2 * b2 - 162.0 * a2 * c2 + 162.0 * a2 * d2 +
            162.0 * b2 * c2 - 162.0 * b2 * d2 - 648.0 * a * b * c * d;
  grad[1] = 6.0 * a2 * a2 * b + 12.0 * a2 * b2 * b + 6.0 * b2 * b2 * b + 324.0 * a * b * c2 - 324.0 * a * b * d2 -
            324.0 * a2 * c * d + 324.0 * b2 * c * d;
  grad[2] = -108.0 * a2 * a * c + 324.0 * a * b2 * c - 324.0 * a2 * b * d + 108.0 * b2 * b * d +
            2916.0 * c2 * c + 2916.0 * c * d2;
  grad[3] = 108.0 * a2 * a * d - 324.0 * a * b2 * d - 324.0 * a2 * b * c + 108.0 * b2 * b * c +
            2916.0 * c2 * d + 2916.0 * d2 * d;
  return length4(grad);
}

double delta_Re_gradient(const std::array<double, 4>& g, std::array<double, 4>& grad) {
  const double a = g[0], b = g[1], c = g[2], d = g[3];
  // Partials of Re Δ alone; the Im version below uses the partials of Im Δ.
  grad = {3.0 * (a * a - b * b), -6.0 * a * b, -54.0 * c, 54.0 * d};
  return length4(grad);
}

double delta_Im_gradient(const std::array<double, 4>& g, std::array<double, 4>& grad) {
  const double a = g[0], b = g[1], c = g[2], d = g[3];
  grad = {6.0 * a * b, 3.0 * (a * a - b * b), -54.0 * d, -54.0 * c};
  return length4(grad);
}

void delta_abssqr_gradient_normalized(const std::array<double, 4>& g, std::array<double, 4>& grad, double len) {
  // Rescales the gradient to length len by the ratio len over its computed length.
  scaleTo(grad, delta_abssqr_gradient(g, grad), len);
}
void delta_Re_gradient_normalized(const std::array<double, 4>& g, std::array<double, 4>& grad, double len) {
  scaleTo(grad, delta_Re_gradient(g, grad), len);
}
void delta_Im_gradient_normalized(const std::array<double, 4>& g, std::array<double, 4>& grad, double len) {
  scaleTo(grad, delta_Im_gradient(g, grad), len);
}

void flow(std::array<double, 4>& g, int32_t count1, double eps, int32_t count2) {
  std::array<double, 2> delta;
  const double absDelta = std::sqrt(delta_abssqr(g, delta));
  // s damps the first phase when |Δ| is large. |Δ| = 0.1 gives s = 0.1, while any |Δ| up to 0.01,
  // including 0 where 0.01 / 0 is infinite, gives 1. s is computed once, from the starting g.
  const double s = std::min(1.0, 0.01 / absDelta);
  std::array<double, 4> grad;
  for (int32_t i = 0; i < count2; ++i) {
    const double L = delta_abssqr_gradient(g, grad);
    // grad / L has unit length, so each step moves g by exactly eps · s before normalize_g2g3 puts
    // it back on the sphere. Adding the gradient raises |Δ|².
    const double f = (eps / L) * s;
    for (int c = 0; c < 4; ++c) g[c] = g[c] + f * grad[c];
    normalize_g2g3(g);
  }
  // The count1 steps follow without damping, each of length eps.
  for (int32_t i = 0; i < count1; ++i) {
    const double L = delta_abssqr_gradient(g, grad);
    const double f = eps / L;
    for (int c = 0; c < 4; ++c) g[c] = g[c] + f * grad[c];
    normalize_g2g3(g);
  }
}

void mult(const std::array<double, 4>& A, const std::array<double, 4>& B, std::array<double, 4>& C) {
  const std::array<double, 4> r = {A[0] * B[0] + A[1] * B[2], A[0] * B[1] + A[1] * B[3],
                                   A[2] * B[0] + A[3] * B[2], A[2] * B[1] + A[3] * B[3]};
  C = r;
}

void matrix_to_lattice(std::array<double, 4>& M) { std::swap(M[1], M[2]); }

double my_round(double x) { return std::floor(x + 0.5); }

void calculate_orbit(std::span<const double, 4> matrix, int32_t n, std::span<const float> times,
                     std::span<OrbitSample> out, float eps, int32_t count1, int32_t count2) {
  requireCount("calculate_orbit", n);
  requireSize("calculate_orbit", "the time array", times.size(), n);
  requireSize("calculate_orbit", "the output array", out.size(), n);
  const std::array<double, 4> m = {matrix[0], matrix[1], matrix[2], matrix[3]};
  std::array<double, 8> P;
  const double period = diagonalize(m, P);
  const double e = eps;
  for (int32_t i = 0; i < n; ++i) {
    std::array<double, 4> basis, g;
    // Times are fractions of the period, so t = 0 and t = 1 start from the bases worked out in
    // lattice_basis.
    lattice_basis(P, period * static_cast<double>(times[i]), basis);
    lattice_g2g3(basis, g);
    normalize_g2g3(g);
    flow(g, count1, e, count2);
    const Vec4 p{static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2]),
                 static_cast<float>(g[3])};
    // The second point is p moved by one more undamped eps step. manualfix extrapolates second −
    // point, and regularize_orbit builds each frame normal from it.
    flow(g, 1, e, 0);
    const Vec4 q{static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2]),
                 static_cast<float>(g[3])};
    out[i] = OrbitSample{p, q};
  }
}

// ---------------------------------------------------------------------------------------
// 4-D frames and tubes

namespace {
// The vector library's Vec4 -, * and scalarmul are one float operation per component;
// the sums of products (normsqr4, scalar4, rowTimes) stay in float here, unlike the
// library's long-double dot and norm.
inline Vec4 unit4(Vec4 v) { return scalarmul(1.0f / std::sqrt(normsqr4(v)), v); }

// Row vector times row-major matrix: component j is the sum over i of v_i M[4i + j], added left to
// right in float.
inline Vec4 rowTimes(Vec4 v, const float* M) {
  return {((v.x * M[0] + v.y * M[4]) + v.z * M[8]) + v.w * M[12],
          ((v.x * M[1] + v.y * M[5]) + v.z * M[9]) + v.w * M[13],
          ((v.x * M[2] + v.y * M[6]) + v.z * M[10]) + v.w * M[14],
          ((v.x * M[3] + v.y * M[7]) + v.z * M[11]) + v.w * M[15]};
}

inline float dot3(float ax, float ay, float az, float bx, float by, float bz) { return (ax * bx + ay * by) + az * bz; }
}  // namespace

float normsqr4(Vec4 v) { return ((v.x * v.x + v.y * v.y) + v.z * v.z) + v.w * v.w; }
float scalar4(Vec4 a, Vec4 b) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }

Vec4 cross4(Vec4 a, Vec4 b, Vec4 c) {
  // Cofactors of the first row of det(v, a, b, c): X_i = (-1)^i det of the 3x3 minor.
  auto det3 = [](float a0, float a1, float a2, float b0, float b1, float b2, float c0, float c1, float c2) {
    return (a0 * (b1 * c2 - b2 * c1) - a1 * (b0 * c2 - b2 * c0)) + a2 * (b0 * c1 - b1 * c0);
  };
  // The result is orthogonal to a, b and c, and is zero when they are linearly dependent.
  return {det3(a.y, a.z, a.w, b.y, b.z, b.w, c.y, c.z, c.w), -det3(a.x, a.z, a.w, b.x, b.z, b.w, c.x, c.z, c.w),
          det3(a.x, a.y, a.w, b.x, b.y, b.w, c.x, c.y, c.w), -det3(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z)};
}

Vec4 mul4(Vec4 v, const std::array<float, 16>& M) { return rowTimes(v, M.data()); }

std::array<float, 16> rotmat4(Vec4 uv, Vec4 vv, float angle) {
  const float u[4] = {uv.x, uv.y, uv.z, uv.w};
  const float v[4] = {vv.x, vv.y, vv.z, vv.w};
  const float c = std::cos(angle), s = std::sin(angle);
  std::array<float, 16> R;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) R[4 * i + j] = (u[i] * u[j] + v[i] * v[j]) * (1.0f - c) + (i == j ? c : 0.0f);
  // The Levi-Civita terms: w_ij = sum eps_ijkl u_k v_l, antisymmetric.
  const float w01 = u[2] * v[3] - u[3] * v[2];
  const float w02 = u[3] * v[1] - u[1] * v[3];
  const float w03 = u[1] * v[2] - u[2] * v[1];
  const float w12 = u[0] * v[3] - u[3] * v[0];
  const float w13 = u[2] * v[0] - u[0] * v[2];
  const float w23 = u[0] * v[1] - u[1] * v[0];
  R[1] += s * w01, R[4] -= s * w01;
  R[2] += s * w02, R[8] -= s * w02;
  R[3] += s * w03, R[12] -= s * w03;
  R[6] += s * w12, R[9] -= s * w12;
  R[7] += s * w13, R[13] -= s * w13;
  R[11] += s * w23, R[14] -= s * w23;
  return R;
}

void c_multiply_mat4(const std::array<float, 16>& M, int32_t n, std::span<const float> src, int32_t srcstride,
                     std::span<float> dst, int32_t dststride) {
  requireCount("c_multiply_mat4", n);
  // n = 0 returns before the stride checks, so any strides and sizes pass.
  if (n == 0) return;
  if (srcstride < 0 || dststride < 0) throw base::Failure("c_multiply_mat4: negative stride");
  // Vector i is read at i · srcstride and written at i · dststride, so n vectors need (n − 1) ·
  // stride + 4 floats: n = 3 with stride 6 needs 16. A stride of 0 reuses a single slot, and each
  // vector is read whole before its four results are written.
  const int64_t srcNeed = int64_t(n - 1) * srcstride + 4, dstNeed = int64_t(n - 1) * dststride + 4;
  if (src.size() < static_cast<std::size_t>(srcNeed)) sizeFailure("c_multiply_mat4", "the source", src.size(), srcNeed);
  if (dst.size() < static_cast<std::size_t>(dstNeed)) sizeFailure("c_multiply_mat4", "the target", dst.size(), dstNeed);
  for (int64_t i = 0; i < n; ++i) {
    const float* s = src.data() + i * srcstride;
    const Vec4 r = mul4(Vec4{s[0], s[1], s[2], s[3]}, M);
    float* d = dst.data() + i * dststride;
    d[0] = r.x, d[1] = r.y, d[2] = r.z, d[3] = r.w;
  }
}

void regularize_orbit(std::span<const OrbitSample> in, int32_t n, std::span<Frame4D> out) {
  requireCount("regularize_orbit", n);
  requireSize("regularize_orbit", "the sample array", in.size(), n);
  requireSize("regularize_orbit", "the frame array", out.size(), n);
  if (n == 0) return;
  const auto N = static_cast<std::size_t>(n);
  // Pass 1: point, tangent along the chord of the neighbours, normal from the offset.
  for (std::size_t i = 0; i < N; ++i) {
    const Vec4 P = in[i].point;
    // The tangent follows the chord between the two neighbours, wrapping at both ends. For n ≤ 2
    // both neighbours are the same sample and that chord is zero.
    const Vec4 T = unit4(in[(i + 1) % N].point - in[(i + N - 1) % N].point);
    Vec4 d = in[i].second - P;
    // The offset loses its components along P and then along T; the first step is an exact
    // projection only for unit-length P, such as the sphere points calculate_orbit produces. The
    // binormal stays zero until pass 3.
    d = d - P * scalar4(d, P);
    d = d - T * scalar4(d, T);
    out[i] = Frame4D{P, T, unit4(d), Vec4{}};
  }
  // Pass 2: the signed twist from each normal to the next one.
  double total = 0.0;
  std::vector<float> twist(N);
  for (std::size_t i = 0; i < N; ++i) {
    const Frame4D& f = out[i];
    const Vec4 Nj = out[(i + 1) % N].normal;
    // w is the next normal with the current tangent removed. The factor 0.99999 keeps the acos
    // argument inside [−1, 1] despite rounding, and a w shorter than 1e−6 counts as no twist.
    const Vec4 w = Nj - f.tangent * scalar4(Nj, f.tangent);
    const float L = std::sqrt(normsqr4(w));
    float a = 0.0f;
    if (L > 1e-6f) {
      a = std::acos(0.99999f * scalar4(w, f.normal) / L);
      // The sign of the twist follows the orientation of (point, normal, w) seen along the
      // tangent.
      if (scalar4(f.tangent, cross4(f.point, f.normal, w)) < 0.0f) a = -a;
    }
    twist[i] = a;
    total += a;
  }
  // Pass 3: frame k turns by its uniform share minus the twist gathered before it.
  const double avg = total / static_cast<double>(n);
  double acc = 0.0;
  for (std::size_t k = 0; k < N; ++k) {
    Frame4D& f = out[k];
    const float phi = static_cast<float>(static_cast<double>(k) * avg - acc);
    // rotmat4 fixes the tangent and the point, so the normal turns within their orthogonal plane.
    // The binormal is then rebuilt from the turned normal, orthogonal to point, tangent and
    // normal.
    f.normal = mul4(f.normal, rotmat4(f.tangent, f.point, phi));
    f.binormal = cross4(f.point, f.tangent, f.normal);
    acc += twist[k];
  }
}

void c_frame_4d_to_3d(std::span<const float, 16> Rs, int32_t n, std::span<const Frame4D> frames,
                      std::span<Frame3D> out) {
  requireCount("c_frame_4d_to_3d", n);
  requireSize("c_frame_4d_to_3d", "the frame array", frames.size(), n);
  requireSize("c_frame_4d_to_3d", "the output array", out.size(), n);
  std::array<float, 16> R;
  std::copy(Rs.begin(), Rs.end(), R.begin());
  const Frame4D* in = frames.data();
  Frame3D* o = out.data();
  for (int32_t i = 0; i < n; ++i) {
    // The point is rotated by R and projected from the pole w = 1, so the centre is X.xyz / (1 −
    // X.w). A point that R sends to w = 1 makes d zero.
    const Vec4 X = rowTimes(in[i].point, R.data());
    const float d = 1.0f - X.w;
    const float dd = d * d;
    auto image = [&](Vec4 V, float& rx, float& ry, float& rz) {
      const Vec4 Y = rowTimes(V, R.data());
      // A frame vector goes through the derivative of the same projection: along Y, x / (1 − w)
      // changes by Y.xyz / d + X.xyz Y.w / d².
      rx = Y.x / d + X.x * Y.w / dd;
      ry = Y.y / d + X.y * Y.w / dd;
      rz = Y.z / d + X.z * Y.w / dd;
    };
    float tx, ty, tz, nx, ny, nz, bx, by, bz;
    image(in[i].tangent, tx, ty, tz);
    image(in[i].normal, nx, ny, nz);
    image(in[i].binormal, bx, by, bz);
    auto unit = [](float& x, float& y, float& z) {
      const float r = 1.0f / std::sqrt(dot3(x, y, z, x, y, z));
      x *= r, y *= r, z *= r;
    };
    unit(tx, ty, tz);
    unit(nx, ny, nz);
    unit(bx, by, bz);
    // normal = unit(nm - t (t . nm))
    const float tn = dot3(tx, ty, tz, nx, ny, nz);
    float mx = nx - tx * tn, my = ny - ty * tn, mz = nz - tz * tn;
    unit(mx, my, mz);
    // binormal = unit(bt - normal (normal . bt)), bt = bm - t (t . bm)
    const float tb = dot3(tx, ty, tz, bx, by, bz);
    const float btx = bx - tx * tb, bty = by - ty * tb, btz = bz - tz * tb;
    const float nb = dot3(mx, my, mz, btx, bty, btz);
    float qx = btx - mx * nb, qy = bty - my * nb, qz = btz - mz * nb;
    unit(qx, qy, qz);
    o[i] = Frame3D{{X.x / d, X.y / d, X.z / d}, {mx, my, mz}, {qx, qy, qz}};
  }
}

int64_t tubeFloatCount(int32_t n, int32_t segs) {
  // Gives n · 2 (segs + 1) vertices of six floats each, position then normal, or −1 for negative
  // input or more than INT32_MAX vertices. For example, n = 10 and segs = 2 give 60 vertices and
  // 360 floats.
  if (n < 0 || segs < 0) return -1;
  const int64_t v = int64_t(n) * 2 * (int64_t(segs) + 1);
  if (v > INT32_MAX) return -1;
  return v * 6;
}

void c_frame_3d_to_v3n3(int32_t n, int32_t segs, std::span<const Frame3D> frames, std::span<float> out,
                        float radius) {
  requireCount("c_frame_3d_to_v3n3", n);
  if (segs < 0) throw base::Failure("c_frame_3d_to_v3n3: negative segment count " + std::to_string(segs));
  requireSize("c_frame_3d_to_v3n3", "the frame array", frames.size(), n);
  requireSize("c_frame_3d_to_v3n3", "the vertex array", out.size(), tubeFloatCount(n, segs));
  if (n == 0) return;
  // The ring angles are the same for every frame, and every ring is written twice (as
  // the second ring of one strip and the first of the next): each ring is computed once.
  constexpr int kStackSegs = 64;
  // Three ring buffers: ring0 keeps frame 0's ring for closing the tube, and cur and next take
  // turns for the rest. Up to 64 segments fit in the stack arrays.
  float stack[3 * 6 * (kStackSegs + 1)];
  std::vector<float> heap;
  const std::size_t ringFloats = 6 * (static_cast<std::size_t>(segs) + 1);
  float* scratch = stack;
  if (segs > kStackSegs) {
    heap.resize(3 * ringFloats);
    scratch = heap.data();
  }
  float* ring0 = scratch;
  float* cur = scratch + ringFloats;
  float* next = scratch + 2 * ringFloats;
  float csStack[2 * (kStackSegs + 1)];
  std::vector<float> csHeap;
  float* cs = csStack;
  if (segs > kStackSegs) {
    csHeap.resize(2 * (static_cast<std::size_t>(segs) + 1));
    cs = csHeap.data();
  }
  for (int32_t j = 0; j <= segs; ++j) {
    // theta runs from 0 to 2π inclusive, with j = segs repeating j = 0, so each ring has segs + 1
    // vertices and a seam.
    const float theta = static_cast<float>(j * kTwoPi * (1.0 / segs));
    cs[2 * j] = std::cos(theta);
    cs[2 * j + 1] = std::sin(theta);
  }

  const float r = radius;
  // Vertex j is centre + r (cos θ normal + sin θ binormal), followed by the direction itself as
  // its normal, which has unit length when normal and binormal are orthonormal.
  auto ring = [&](const Frame3D& a, float* o) {
    for (int32_t j = 0; j <= segs; ++j) {
      const float c = cs[2 * j], s = cs[2 * j + 1];
      const float x = c * a.normal.x + s * a.binormal.x;
      const float y = c * a.normal.y + s * a.binormal.y;
      const float z = c * a.normal.z + s * a.binormal.z;
      o[6 * j + 0] = a.centre.x + r * x;
      o[6 * j + 1] = a.centre.y + r * y;
      o[6 * j + 2] = a.centre.z + r * z;
      o[6 * j + 3] = x;
      o[6 * j + 4] = y;
      o[6 * j + 5] = z;
    }
  };
  const Frame3D* f = frames.data();
  float* o = out.data();
  ring(f[0], ring0);
  const float* first = ring0;
  // Strip i interleaves ring i and ring i + 1 vertex by vertex. The last strip pairs ring n − 1
  // with ring0, which closes the loop, and for n = 1 ring0 is paired with itself.
  for (int32_t i = 0; i < n; ++i) {
    const float* second = ring0;
    if (i + 1 < n) {
      ring(f[i + 1], next);
      second = next;
    }
    for (int32_t j = 0; j <= segs; ++j) {
      std::memcpy(o, first + 6 * j, 6 * sizeof(float));
      std::memcpy(o + 6, second + 6 * j, 6 * sizeof(float));
      o += 12;
    }
    // After the swap, cur holds the ring just written into next, and it becomes the next strip's
    // first ring. next then points at the old buffer, free to be overwritten, while ring0 is never
    // written again.
    std::swap(cur, next);
    first = cur;
  }
}

}  // namespace knots
