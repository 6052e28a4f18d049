/*
 * Numeric kernels over flat float arrays and integer sizes: c_act4 moves strided points through a
 * matrix, and the shading functions turn per-vertex normals into colours with the shared level
 * function. The logarithm helpers feed nextpoweroftwo, which c_extendpoweroftwo uses to pad an
 * image into a zeroed power-of-two buffer released by c_misc_free. Intermediates are kept in
 * double and rounded to float once.
 */
#include "base/cmisc.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace base {

float doubleToFloat(double x) { return static_cast<float>(x); }
double floatToDouble(float x) { return static_cast<double>(x); }

void c_act4(const float* m, int32_t count, const float* src, int32_t srcStride, float* dst,
            int32_t dstStride) {
  // Products and sums in double, each component rounded once.
  auto d = [](float f) { return static_cast<double>(f); };
  for (int32_t i = 0; i < count; ++i) {
    // All three inputs are read before any output is written, which is what lets dst alias src;
    // the point is taken with w = 1, so m[12..14] add the translation and no divide follows.
    const double x = src[0], y = src[1], z = src[2];
    dst[0] = static_cast<float>(x * d(m[0]) + y * d(m[4]) + z * d(m[8]) + d(m[12]));
    dst[1] = static_cast<float>(x * d(m[1]) + y * d(m[5]) + z * d(m[9]) + d(m[13]));
    dst[2] = static_cast<float>(x * d(m[2]) + y * d(m[6]) + z * d(m[10]) + d(m[14]));
    src += srcStride;
    dst += dstStride;
  }
}

namespace {
float level(const float* n, double dx, double dy, double dz) {
  double d = static_cast<double>(n[0]) * dx + static_cast<double>(n[1]) * dy + static_cast<double>(n[2]) * dz;
  // E.g. normal (0,0,1) and direction (0,0,0.5) give dot 0.5 and level 0.1 + 0.45 = 0.55; a normal
  // facing away gets 0.1.
  return static_cast<float>(0.1 + 0.9 * std::max(0.0, d));
}
}  // namespace

void c_shade_gray(float* buf, int32_t ntri, int32_t stride, int32_t offset, float dx, float dy, float dz) {
  if (ntri <= 0) return;
  // Three vertices per triangle; each vertex's normal at offset is overwritten in place by its
  // gray level.
  float* p = buf + offset;
  for (int64_t v = 0; v < 3 * static_cast<int64_t>(ntri); ++v, p += stride) {
    float l = level(p, dx, dy, dz);
    p[0] = p[1] = p[2] = l;
  }
}

void c_shade_onelight(int32_t ntri, const float* src, int32_t srcStride, float* dst, int32_t dstStride,
                      const float* light) {
  c_shade_manylights(ntri, src, srcStride, dst, dstStride, light, 1);
}

void c_shade_manylights(int32_t ntri, const float* src, int32_t srcStride, float* dst, int32_t dstStride,
                        const float* lights, int32_t nlights) {
  if (ntri <= 0) return;
  for (int64_t v = 0; v < 3 * static_cast<int64_t>(ntri); ++v, src += srcStride, dst += dstStride) {
    // The sum over the lights is carried in double and rounded once per component.
    double r = 0.0, g = 0.0, b = 0.0;
    for (int32_t k = 0; k < nlights; ++k) {
      // Each light is six floats, a direction then an RGB colour; every light adds at least 0.1
      // times its colour, even when facing away.
      const float* L = lights + 6 * k;
      const double l = level(src, L[0], L[1], L[2]);
      r += static_cast<double>(L[3]) * l;
      g += static_cast<double>(L[4]) * l;
      b += static_cast<double>(L[5]) * l;
    }
    dst[0] = static_cast<float>(r);
    dst[1] = static_cast<float>(g);
    dst[2] = static_cast<float>(b);
  }
}

int32_t log2discr(int32_t a) {
  if (a <= 0) return -1;  // 0 by definition; negative arguments are outside the domain
  int32_t r = -1;
  for (uint32_t u = static_cast<uint32_t>(a); u; u >>= 1) ++r;
  return r;
}

int32_t log2up(int32_t a) {
  if (a <= 1) return 0;
  if (a == 2) return 1;
  // For a >= 3, ceil(log2 a) equals floor(log2((a - 1) >> 1)) + 2; e.g. a = 5: 4 >> 1 = 2,
  // log2discr gives 1, result 3.
  return log2discr((a - 1) >> 1) + 2;
}

int32_t nextpoweroftwo(int32_t a) {
  int32_t l = log2up(a);
  return l >= 31 ? INT32_MIN : static_cast<int32_t>(1u << l);
}

uint8_t* c_extendpoweroftwo(const uint8_t* data, int32_t width, int32_t height, int32_t bpp,
                            int32_t* outW, int32_t* outH) {
  const int32_t lim = 1 << 30;
  if (width < 1 || height < 1 || bpp < 1 || width > lim || height > lim) return nullptr;
  const size_t W = static_cast<size_t>(nextpoweroftwo(width));
  const size_t H = static_cast<size_t>(nextpoweroftwo(height));
  const size_t B = static_cast<size_t>(bpp);
  if (W > SIZE_MAX / H / B) return nullptr;
  auto* out = static_cast<uint8_t*>(std::calloc(W * H * B, 1));
  if (!out) return nullptr;
  const size_t row = static_cast<size_t>(width) * B;
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) std::memcpy(out + y * W * B, data + y * row, row);
  *outW = static_cast<int32_t>(W);
  *outH = static_cast<int32_t>(H);
  return out;
}

void c_misc_free(void* p) { std::free(p); }

}  // namespace base
