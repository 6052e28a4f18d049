// The numeric kernels of the modular knots.
//
// Orbit sampling: a hyperbolic matrix M of SL(2, Z) and a time t in [0, 1) give the
// lattice spanned by the columns of M^t; its Weierstrass invariants (g2, g3), computed
// from 15 terms of the Eisenstein series, are scaled onto the unit 3-sphere of C^2 and
// pushed away from the trefoil g2^3 = 27 g3^2 by gradient steps on |Delta|^2, Delta the
// discriminant g2^3 - 27 g3^2. All of that is in doubles; the samples are floats.
//
// Frames and tubes: a closed list of samples becomes 4-D moving frames with the twist
// spread evenly (regularize_orbit, once per knot); every frame the frames are turned
// by a 4x4 rotation, projected stereographically from (0, 0, 0, 1) (c_frame_4d_to_3d)
// and swept into quad-strip tube vertices (c_frame_3d_to_v3n3).
//
// The array kernels take spans and a count: a span that does not hold exactly the
// elements the count asks for fails with a message before anything is read or written.
// Degenerate input (a zero chord, a zero normal, a frame on the pole) gives NaN.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "knots/records.hpp"
#include "math/vec.hpp"

namespace knots {

// ---- lattices and invariants (doubles)

// q-expansion coefficients of G4 and G6 (q = exp(2 pi i tau)); entries 0 to 14 are read.
extern const std::array<double, 16> G4_Fourier;
extern const std::array<double, 16> G6_Fourier;

// The spectral data of M = rows (m0 m1) (m2 m3): the first columns of the two spectral
// projectors (P0, P2 for lambda, P1, P3 for 1 / lambda) and the left eigenvectors
// (P4, P5), (P6, P7). Returns the period ln(lambda). Needs trace > 2 and m2 != 0.
double diagonalize(const std::array<double, 4>& m, std::array<double, 8>& P);
// The basis (x1, y1, x2, y2) of the columns of M^t from the spectral data, T = period * t.
void lattice_basis(const std::array<double, 8>& P, double T, std::array<double, 4>& basis);
// Gauss reduction in place (threshold 0.501; the shorter vector is subtracted).
void lattice_reduction(std::array<double, 4>& basis);
// Reduces the basis in place and writes (Re g2, Im g2, Re g3, Im g3).
void lattice_g2g3(std::array<double, 4>& basis, std::array<double, 4>& g);
// Scales g onto the unit sphere with the weights of g2 and g3.
void normalize_g2g3(std::array<double, 4>& g);
// count2 damped, then count1 full gradient steps of |Delta|^2, each back onto the sphere.
void flow(std::array<double, 4>& g, int32_t count1, double eps, int32_t count2);
// Writes (Re Delta, Im Delta) and returns |Delta|^2.
double delta_abssqr(const std::array<double, 4>& g, std::array<double, 2>& delta);
// The gradients of |Delta|^2, Re Delta and Im Delta; each returns its length.
double delta_abssqr_gradient(const std::array<double, 4>& g, std::array<double, 4>& grad);
double delta_Re_gradient(const std::array<double, 4>& g, std::array<double, 4>& grad);
double delta_Im_gradient(const std::array<double, 4>& g, std::array<double, 4>& grad);
// The same gradients scaled to length len.
void delta_abssqr_gradient_normalized(const std::array<double, 4>& g, std::array<double, 4>& grad, double len);
void delta_Re_gradient_normalized(const std::array<double, 4>& g, std::array<double, 4>& grad, double len);
void delta_Im_gradient_normalized(const std::array<double, 4>& g, std::array<double, 4>& grad, double len);
// C = A * B for 2x2 matrices read as rows (m0 m1) (m2 m3).
void mult(const std::array<double, 4>& A, const std::array<double, 4>& B, std::array<double, 4>& C);
// Swaps m1 and m2 in place.
void matrix_to_lattice(std::array<double, 4>& M);
double my_round(double x);  // floor(x + 0.5)

// One orbit sample per time: the invariant point after count2 damped and count1 full
// steps, and the point one further full step away. n must equal both spans' sizes.
void calculate_orbit(std::span<const double, 4> matrix, int32_t n, std::span<const float> times,
                     std::span<OrbitSample> out, float eps, int32_t count1, int32_t count2);

// ---- 4-D frames and tubes (floats)

// The 4-D cross product: X . v = det(v, a, b, c) for every v.
Vec4 cross4(Vec4 a, Vec4 b, Vec4 c);
// v .* M for M in its 16-float stored form.
Vec4 mul4(Vec4 v, const std::array<float, 16>& M);
float normsqr4(Vec4 v);
float scalar4(Vec4 a, Vec4 b);
// The rotation by angle in the plane orthogonal to u and v (u, v orthonormal): fixes u
// and v; for the frame (P, T, N, B = cross4(P, T, N)), N .* rotmat4(T, P, phi) is
// cos(phi) N + sin(phi) B.
std::array<float, 16> rotmat4(Vec4 u, Vec4 v, float angle);
// n 4-vectors times M: dst = src .* M, src and dst advancing by their strides in floats.
void c_multiply_mat4(const std::array<float, 16>& M, int32_t n, std::span<const float> src, int32_t srcstride,
                     std::span<float> dst, int32_t dststride);

// Closed frames from n samples, the total twist spread evenly (three passes).
void regularize_orbit(std::span<const OrbitSample> in, int32_t n, std::span<Frame4D> out);
// Rotates each frame by R (stored form of a Mat4) and projects it stereographically.
void c_frame_4d_to_3d(std::span<const float, 16> R, int32_t n, std::span<const Frame4D> frames,
                      std::span<Frame3D> out);
// Tube rings of segs + 1 vertices; block i (2 (segs + 1) vertices) alternates ring i and
// ring i + 1 (ring 0 after the last): position then normal, 6 floats a vertex.
void c_frame_3d_to_v3n3(int32_t n, int32_t segs, std::span<const Frame3D> frames, std::span<float> out,
                        float radius);
// The float count c_frame_3d_to_v3n3 writes for n frames and segs segments (-1 when a
// count is negative or the product leaves the 32-bit range).
int64_t tubeFloatCount(int32_t n, int32_t segs);

}  // namespace knots
