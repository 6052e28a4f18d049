#include "fractal/node_math.hpp"

#include <cmath>

namespace fractal::node_math {

namespace {

inline Vec4 row(const Vec4& v, const Mat4& b) {
  const double x = v.x, y = v.y, z = v.z, w = v.w;
  return {static_cast<float>(((x * b.x.x + y * b.y.x) + z * b.z.x) + w * b.w.x),
          static_cast<float>(((x * b.x.y + y * b.y.y) + z * b.z.y) + w * b.w.y),
          static_cast<float>(((x * b.x.z + y * b.y.z) + z * b.z.z) + w * b.w.z),
          static_cast<float>(((x * b.x.w + y * b.y.w) + z * b.z.w) + w * b.w.w)};
}

}  // namespace

Mat4 mul(const Mat4& a, const Mat4& b) { return {row(a.x, b), row(a.y, b), row(a.z, b), row(a.w, b)}; }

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
