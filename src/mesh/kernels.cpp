#include "mesh/kernels.hpp"

#include <cmath>
#include <cstddef>

namespace mesh {

namespace {
// Sums are carried in long double and rounded to float once, when stored.
using ld = long double;

inline std::ptrdiff_t step(int32_t byteStride) { return static_cast<std::ptrdiff_t>(byteStride / 4); }

inline void actPoint(const float* m, const float* s, float* d) {
  const float x = s[0], y = s[1], z = s[2];
  d[0] = static_cast<float>(((ld(x) * m[0] + ld(y) * m[4]) + ld(z) * m[8]) + m[12]);
  d[1] = static_cast<float>(((ld(x) * m[1] + ld(y) * m[5]) + ld(z) * m[9]) + m[13]);
  d[2] = static_cast<float>(((ld(x) * m[2] + ld(y) * m[6]) + ld(z) * m[10]) + m[14]);
}

inline void actNormal(const float* m, const float* s, float* d, bool renormalise) {
  const float x = s[0], y = s[1], z = s[2];
  float a = static_cast<float>((ld(x) * m[0] + ld(y) * m[4]) + ld(z) * m[8]);
  float b = static_cast<float>((ld(x) * m[1] + ld(y) * m[5]) + ld(z) * m[9]);
  float c = static_cast<float>((ld(x) * m[2] + ld(y) * m[6]) + ld(z) * m[10]);
  if (renormalise) {
    const float r = static_cast<float>(1.0L / std::sqrt((ld(a) * a + ld(b) * b) + ld(c) * c));
    a = a * r;
    b = b * r;
    c = c * r;
  }
  d[0] = a;
  d[1] = b;
  d[2] = c;
}
}  // namespace

void va_act4_on_v3(const float* m, int32_t count, const float* src, int32_t srcStride, float* dst,
                   int32_t dstStride) {
  for (int32_t i = 0; i < count; ++i, src += step(srcStride), dst += step(dstStride)) actPoint(m, src, dst);
}

void va_normalize_n3(int32_t count, const float* src, int32_t srcStride, float* dst, int32_t dstStride) {
  for (int32_t i = 0; i < count; ++i, src += step(srcStride), dst += step(dstStride)) {
    const float x = src[0], y = src[1], z = src[2];
    const float r = static_cast<float>(1.0L / std::sqrt((ld(x) * x + ld(y) * y) + ld(z) * z));
    dst[0] = x * r;
    dst[1] = y * r;
    dst[2] = z * r;
  }
}

void va_act4_on_n3(const float* m, int32_t count, const float* src, int32_t srcStride, float* dst,
                   int32_t dstStride, int32_t renormalise) {
  for (int32_t i = 0; i < count; ++i, src += step(srcStride), dst += step(dstStride))
    actNormal(m, src, dst, renormalise != 0);
}

void va_act4_on_v3n3(const float* m, int32_t count, const float* srcPos, const float* srcNrm, int32_t srcStride,
                     float* dstPos, float* dstNrm, int32_t dstStride) {
  const std::ptrdiff_t s = step(srcStride), d = step(dstStride);
  for (int32_t i = 0; i < count; ++i, srcPos += s, srcNrm += s, dstPos += d, dstNrm += d) {
    actPoint(m, srcPos, dstPos);
    actNormal(m, srcNrm, dstNrm, false);
  }
}

void va_shade_manylights(const float* lights, int32_t nlights, const float* ambient, int32_t count,
                         const float* normals, int32_t nrmStride, float* out, int32_t outStride) {
  const float w = ambient[3];
  for (int32_t i = 0; i < count; ++i, normals += step(nrmStride), out += step(outStride)) {
    const float nx = normals[0], ny = normals[1], nz = normals[2];
    ld r = 0, g = 0, b = 0;
    for (int32_t k = 0; k < nlights; ++k) {
      const float* l = lights + 6 * static_cast<std::ptrdiff_t>(k);
      const ld dot = (ld(nx) * l[0] + ld(ny) * l[1]) + ld(nz) * l[2];
      const ld intensity = dot < 0 ? 0 : dot * dot;
      r += intensity * l[3];
      g += intensity * l[4];
      b += intensity * l[5];
    }
    out[0] = static_cast<float>(r + ld(w) * ambient[0]);
    out[1] = static_cast<float>(g + ld(w) * ambient[1]);
    out[2] = static_cast<float>(b + ld(w) * ambient[2]);
  }
}

void va_shade_gray(const float* dir, float ambient, int32_t count, const float* normals, int32_t nrmStride,
                   float* out, int32_t outStride) {
  for (int32_t i = 0; i < count; ++i, normals += step(nrmStride), out += step(outStride)) {
    const ld dot = (ld(normals[0]) * dir[0] + ld(normals[1]) * dir[1]) + ld(normals[2]) * dir[2];
    const ld lit = dot > 0 ? dot : 0;  // a NaN dot counts as 0
    const float level = static_cast<float>(ld(ambient) + (1 - ld(ambient)) * lit);
    out[0] = level;
    out[1] = level;
    out[2] = level;
  }
}

}  // namespace mesh
