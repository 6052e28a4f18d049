// C-level numeric helpers: float/double conversions, strided transforms,
// lighting kernels, base-2 logarithms and power-of-two enlargement.
#pragma once
#include <cstdint>

namespace base {

float doubleToFloat(double x);   // the nearest 32-bit float
double floatToDouble(float x);   // exact widening

// count 3-vectors at src (stride in floats) through the column-major 4x4 m,
// written at dst (stride in floats); src == dst with equal strides is allowed.
void c_act4(const float* m, int32_t count, const float* src, int32_t srcStride, float* dst,
            int32_t dstStride);

// Lighting: level = 0.1 + 0.9 * max(0, n.d), double intermediates, rounded once.
void c_shade_gray(float* buf, int32_t ntri, int32_t stride, int32_t offset, float dx, float dy, float dz);
void c_shade_onelight(int32_t ntri, const float* src, int32_t srcStride, float* dst, int32_t dstStride,
                      const float* light);
void c_shade_manylights(int32_t ntri, const float* src, int32_t srcStride, float* dst, int32_t dstStride,
                        const float* lights, int32_t nlights);

int32_t log2discr(int32_t a);       // -1 for 0, else floor(log2 a); a >= 0
int32_t log2up(int32_t a);          // ceil(log2 a); a >= 1
int32_t nextpoweroftwo(int32_t a);  // smallest power of two not below a; 1 <= a <= 2^30

// The pixels in the top-left corner of a zeroed power-of-two buffer; the caller
// releases it with c_misc_free. Returns null for sizes outside 1..2^30 or on a
// failed allocation.
uint8_t* c_extendpoweroftwo(const uint8_t* data, int32_t width, int32_t height, int32_t bpp,
                            int32_t* outW, int32_t* outH);
void c_misc_free(void* p);

}  // namespace base
