// Bending kernels: a straight strip of triangles (x along the strip, 0 to L for one whole
// band; y and z across it) becomes a twisted band. The strip's axis winds twice around
// the circle of radius R about the y axis while its cross-section turns half a turn.
//
// For each vertex, in order: u = x / L (as x * (1 / L), in double); a = pi u + phase and
// b = 4 pi u, each rounded to float; their sines and cosines rounded to float;
// r = (z cos a - y sin a) + R and h = z sin a + y cos a; a normal turns with the
// cross-section and the winding (rotated, never renormalised).
//
// Each kernel processes 3 * ntris vertices (that product taken with 32-bit wrap-around;
// nothing when it is 0 or less) from src into the same positions of dst, and allocates
// nothing. The buffers are checked at the boundary: a source or destination that holds
// fewer floats than the vertices need ends the process with a failure naming the kernel.
#pragma once
#include <cstdint>
#include <span>

namespace blob {

// Position + normal in (x, y, z, nx, ny, nz), the same layout out:
// (0.1 sin b r, 0.1 h, -0.1 cos b r, turned normal).
void c_mobius_deform_NN(int32_t ntris, float L, std::span<const float> src, std::span<float> dst, float phase,
                        float R);
// Normal + position in (nx, ny, nz, x, y, z); grey level + position out
// (g, g, g, 0.3 sin b r, 0.3 h, -0.3 cos b r) with g = 0.8 max(0, n' . l) + 0.2 for the
// turned normal n' and the light direction l as given (a dot product that is not a number
// counts as 0).
void c_mobius_deform_N(int32_t ntris, float L, std::span<const float> src, std::span<float> dst, float phase,
                       float R, float lx, float ly, float lz);
// Positions only, (x, y, z) in and (0.3 cos b r, 0.3 h, 0.3 sin b r) out: the same band as
// the others turned a quarter turn about y.
void c_mobius_deform(int32_t ntris, float L, std::span<const float> src, std::span<float> dst, float phase,
                     float R);

}  // namespace blob
