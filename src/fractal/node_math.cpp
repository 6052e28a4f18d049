#include "fractal/node_math.hpp"

#include <cmath>

namespace fractal::node_math {

Mat4 mul(const Mat4& a, const Mat4& b) {
  // Both operands widened once; entry (i, j) = ((a_i0 b_0j + a_i1 b_1j) + a_i2 b_2j) + a_i3 b_3j.
  double A[16], B[16];
  const auto fa = stored(a), fb = stored(b);
  for (int k = 0; k < 16; ++k) A[k] = fa[k], B[k] = fb[k];
  float out[16];
  for (int i = 0; i < 4; ++i) {
    const double* r = A + 4 * i;
    for (int j = 0; j < 4; ++j)
      out[4 * i + j] = static_cast<float>(((r[0] * B[j] + r[1] * B[4 + j]) + r[2] * B[8 + j]) + r[3] * B[12 + j]);
  }
  return peek<Mat4>(out);
}

Mat4 rot(Vec3 k, float t) {
  const double C = std::cos(static_cast<double>(t)), S = std::sin(static_cast<double>(t));
  const float u = static_cast<float>(1.0 - C), c = static_cast<float>(C);
  // u (k k^T), each entry a float product of a float product, as outerProd3 and scalarmul.
  const Mat3 q = scalarmul(u, outerProd3(k, k));
  auto f = [](double v) { return static_cast<float>(v); };
  const double qxx = q.x.x, qxy = q.x.y, qxz = q.x.z, qyx = q.y.x, qyy = q.y.y, qyz = q.y.z, qzx = q.z.x,
               qzy = q.z.y, qzz = q.z.z;
  return {{f(qxx + c), f(qxy + S * k.z), f(qxz - S * k.y), 0.0f},
          {f(qyx - S * k.z), f(qyy + c), f(qyz + S * k.x), 0.0f},
          {f(qzx + S * k.y), f(qzy - S * k.x), f(qzz + c), 0.0f},
          {0.0f, 0.0f, 0.0f, 1.0f}};
}

}  // namespace fractal::node_math
