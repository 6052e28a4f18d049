// Numeric kernels over raw strided float arrays: counts of 0 or less do nothing,
// strides are byte distances (multiples of 4), source and destination may coincide.
// They test nothing, allocate nothing and return nothing.
#pragma once
#include <cstdint>

namespace mesh {

// A matrix image m is 16 floats, m[4k + c] being component c of vector k (GL's
// column-major array). Positions are (x, y, z, 1) * M, normals (x, y, z, 0) * M.
void va_act4_on_v3(const float* m, int32_t count, const float* src, int32_t srcStride, float* dst,
                   int32_t dstStride);
void va_normalize_n3(int32_t count, const float* src, int32_t srcStride, float* dst, int32_t dstStride);
void va_act4_on_n3(const float* m, int32_t count, const float* src, int32_t srcStride, float* dst,
                   int32_t dstStride, int32_t renormalise);
void va_act4_on_v3n3(const float* m, int32_t count, const float* srcPos, const float* srcNrm, int32_t srcStride,
                     float* dstPos, float* dstNrm, int32_t dstStride);

// Baked lighting: lights are 6 floats each (direction x, y, z, colour r, g, b), the
// ambient term 4 floats (colour, weight). Each colour is the sum over the lights of
// max(0, n.d)^2 times the colour, plus weight times the ambient colour.
void va_shade_manylights(const float* lights, int32_t nlights, const float* ambient, int32_t count,
                         const float* normals, int32_t nrmStride, float* out, int32_t outStride);
// A single-light grey level a + (1 - a) max(0, n.d) (a NaN dot counts as 0) on all three channels.
void va_shade_gray(const float* dir, float ambient, int32_t count, const float* normals, int32_t nrmStride,
                   float* out, int32_t outStride);

}  // namespace mesh
