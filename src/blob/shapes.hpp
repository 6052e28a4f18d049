// The blob kit's shape helpers: walls extruded from contour edges, flat quads in the
// coordinate planes, orientation flips, points on the unit sphere and small pair/triple
// utilities. All pure; degenerate input gives zero-area triangles, which stay.
//
// A triangle (a, b, c) faces (b - a) x (c - a): its vertices run counter-clockwise seen
// from that side.
#pragma once
#include <cmath>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/helpers.hpp"
#include "blob/marching.hpp"
#include "math/vec.hpp"

namespace blob {

struct Tri {
  Vec3 a, b, c;
  bool operator==(const Tri&) const = default;
};
// A vertex with its normal.
struct VertexN {
  Vec3 pos, normal;
  bool operator==(const VertexN&) const = default;
};
struct TriN {
  VertexN a, b, c;
  bool operator==(const TriN&) const = default;
};
static_assert(sizeof(VertexN) == 24 && sizeof(TriN) == 72);

using FloatPair = std::pair<float, float>;

inline constexpr Vec3 nx{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 ny{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 nz{0.0f, 0.0f, 1.0f};

// Quads: corners c00 = (s0, t0), c10 = (s1, t0), c11 = (s1, t1), c01 = (s0, t1) over the
// plane's two coordinates (x before y before z), as (c00, c10, c11) then (c00, c11, c01).
// With increasing bounds the xy quad faces +z, the yz quad +x and the xz quad -y (opposite
// to its normal ny). Bounds are used in the order given.
std::vector<Tri> mk_quad_xy(FloatPair xs, FloatPair ys, float z);
std::vector<Tri> mk_quad_yz(float x, FloatPair ys, FloatPair zs);
std::vector<Tri> mk_quad_xz(FloatPair xs, float y, FloatPair zs);
std::vector<TriN> mk_quadN_xy(FloatPair xs, FloatPair ys, float z);
std::vector<TriN> mk_quadN_yz(float x, FloatPair ys, FloatPair zs);
std::vector<TriN> mk_quadN_xz(FloatPair xs, float y, FloatPair zs);

// The wall over the edge p -> q from height z0 to z1: (p0, q0, q1), (p0, q1, p1). With
// z0 < z1 it faces the right-hand side of the edge seen from +z. The variant with normals
// gives both vertices above a contour point that point's 2-D normal (z = 0).
std::vector<Tri> extrude_z(FloatPair zs, Vec2 p, Vec2 q);
std::vector<TriN> extrudeN_z(FloatPair zs, ContourVertex p, ContourVertex q);

// The radial wall (r0 p, r0 q, r1 q), (r0 p, r1 q, r1 p); the variant with normals keeps
// each point's normal; extrude_r_normalize takes the points' directions first.
std::vector<Tri> extrude_r(FloatPair rs, Vec3 p, Vec3 q);
std::vector<TriN> extrudeN_r(FloatPair rs, std::pair<Vec3, Vec3> p, std::pair<Vec3, Vec3> q);
std::vector<Tri> extrude_r_normalize(FloatPair rs, Vec3 p, Vec3 q);

// (a, b, c) -> (b, a, c); the variant with normals also negates every normal.
Tri changeOrientation(const Tri& t);
TriN changeOrientationN(const TriN& t);

// The reflection of x about c: 2c - x.
inline float mirroron(float c, float x) { return 2.0f * c - x; }

// The unit-sphere point at longitude h (turns, 0 on +x, 0.25 on +z) and latitude v
// (quarter turns, 1 at +y): (cos a cos b, sin b, sin a cos b), a = 2 pi h, b = pi/2 v.
Vec3 sphere_hv(float h, float v);
// The point as position and as outward normal.
std::pair<Vec3, Vec3> sphereN_hv(float h, float v);

// Drops the normals.
std::vector<Tri> vn2v(const std::vector<TriN>& ts);

// Pair and triple utilities.
template <class F, class G, class A, class B>
auto mkpairf(F&& f, G&& g, const std::pair<A, B>& p) {
  return std::pair{f(p.first), g(p.second)};
}
template <class F, class A>
auto lift2(F&& f, const std::pair<A, A>& p) {
  return base::liftPair(std::forward<F>(f), p);
}
template <class F, class A>
auto lift3(F&& f, const std::tuple<A, A, A>& t) {
  return base::liftTriple(std::forward<F>(f), t);
}
using base::maplift2;
using base::maplift3;

// (cos x, sin x) in x's own floating-point type.
template <class T>
  requires std::is_floating_point_v<T>
std::pair<T, T> sincos(T x) {
  return {std::cos(x), std::sin(x)};
}

}  // namespace blob
