/*
 * Loops over strided float arrays to apply a 4×4 matrix to positions, normals or both, to
 * renormalise normals, and to bake per-vertex colours from directional lights. Each kernel
 * converts its byte strides to float steps and advances source and destination separately. The
 * matrix is widened into a Mat once, before any vertex is written. All three output components are
 * computed into locals before the first store, so a destination equal to the source still reads
 * its original values.
 */
#include "mesh/kernels.hpp"

#include <cmath>
#include <cstddef>

namespace mesh {

namespace {
// The shading and normalising sums are carried in long double, the transform sums in
// double (a product of two floats is exact in either); each is rounded to float once,
// when stored.
using ld = long double;

// A byte stride becomes a float step: 24 bytes is 6 floats.
inline std::ptrdiff_t step(int32_t byteStride) { return static_cast<std::ptrdiff_t>(byteStride / 4); }

// A matrix image widened to double once per call (the kernels may write where m lies,
// so it is read before the first vertex).
struct Mat {
  double m[16];
  explicit Mat(const float* f) {
    for (int i = 0; i < 16; ++i) m[i] = f[i];
  }
};

inline void actPoint(const Mat& M, const float* s, float* d) {
  const double* m = M.m;
  const double x = s[0], y = s[1], z = s[2];
  // The translation terms m[12..14] enter only for positions, as the w = 1 of (x, y, z, 1).
  const float a = static_cast<float>(((x * m[0] + y * m[4]) + z * m[8]) + m[12]);
  const float b = static_cast<float>(((x * m[1] + y * m[5]) + z * m[9]) + m[13]);
  const float c = static_cast<float>(((x * m[2] + y * m[6]) + z * m[10]) + m[14]);
  d[0] = a;
  d[1] = b;
  d[2] = c;
}

inline void actNormal(const Mat& M, const float* s, float* d, bool renormalise) {
  const double* m = M.m;
  const double x = s[0], y = s[1], z = s[2];
  // Normals drop the translation, acting as (x, y, z, 0).
  float a = static_cast<float>((x * m[0] + y * m[4]) + z * m[8]);
  float b = static_cast<float>((x * m[1] + y * m[5]) + z * m[9]);
  float c = static_cast<float>((x * m[2] + y * m[6]) + z * m[10]);
  if (renormalise) {
    const double da = a, db = b, dc = c;
    // The squared length is summed in double from the float results, and its reciprocal is applied
    // as a float multiply.
    const float r = static_cast<float>(1.0 / std::sqrt((da * a + db * b) + dc * c));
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
  // An empty call returns before the 16 matrix floats are read.
  if (count <= 0) return;
  const Mat M(m);
  for (int32_t i = 0; i < count; ++i, src += step(srcStride), dst += step(dstStride)) actPoint(M, src, dst);
}

void va_normalize_n3(int32_t count, const float* src, int32_t srcStride, float* dst, int32_t dstStride) {
  for (int32_t i = 0; i < count; ++i, src += step(srcStride), dst += step(dstStride)) {
    const float x = src[0], y = src[1], z = src[2];
    // The sum is carried in long double and rounded to float only once, for r.
    const float r = static_cast<float>(1.0L / std::sqrt((ld(x) * x + ld(y) * y) + ld(z) * z));
    dst[0] = x * r;
    dst[1] = y * r;
    dst[2] = z * r;
  }
}

void va_act4_on_n3(const float* m, int32_t count, const float* src, int32_t srcStride, float* dst,
                   int32_t dstStride, int32_t renormalise) {
  if (count <= 0) return;
  const Mat M(m);
  for (int32_t i = 0; i < count; ++i, src += step(srcStride), dst += step(dstStride))
    actNormal(M, src, dst, renormalise != 0);
}

void va_act4_on_v3n3(const float* m, int32_t count, const float* srcPos, const float* srcNrm, int32_t srcStride,
                     float* dstPos, float* dstNrm, int32_t dstStride) {
  if (count <= 0) return;
  const Mat M(m);
  // Positions and normals share one stride on each side, because they interleave in the same
  // vertices.
  const std::ptrdiff_t s = step(srcStride), d = step(dstStride);
  for (int32_t i = 0; i < count; ++i, srcPos += s, srcNrm += s, dstPos += d, dstNrm += d) {
    actPoint(M, srcPos, dstPos);
    // The combined kernel never renormalises the normals.
    actNormal(M, srcNrm, dstNrm, false);
  }
}

void va_shade_manylights(const float* lights, int32_t nlights, const float* ambient, int32_t count,
                         const float* normals, int32_t nrmStride, float* out, int32_t outStride) {
  const float w = ambient[3];
  for (int32_t i = 0; i < count; ++i, normals += step(nrmStride), out += step(outStride)) {
    const float nx = normals[0], ny = normals[1], nz = normals[2];
    ld r = 0, g = 0, b = 0;
    for (int32_t k = 0; k < nlights; ++k) {
      // Light k's six floats begin at 6k: direction first, then colour.
      const float* l = lights + 6 * static_cast<std::ptrdiff_t>(k);
      const ld dot = (ld(nx) * l[0] + ld(ny) * l[1]) + ld(nz) * l[2];
      // The dot product is clamped and then squared: 0.5 gives 0.25 and -0.3 gives 0.
      const ld intensity = dot < 0 ? 0 : dot * dot;
      r += intensity * l[3];
      g += intensity * l[4];
      b += intensity * l[5];
    }
    // With no lights, each channel is just the weight times the ambient colour.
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
    // For example, ambient 0.2 and dot 0.5 give 0.2 + 0.8 × 0.5 = 0.6.
    const float level = static_cast<float>(ld(ambient) + (1 - ld(ambient)) * lit);
    out[0] = level;
    out[1] = level;
    out[2] = level;
  }
}

}  // namespace mesh
