// The Moebius band: a straight strip of seventeen square plates along x, each pierced by a
// round hole, built once and bent anew onto a closed, half-twisted band on every call.
//
// A plate is the 10 x 10 square around its centre, 1.5 thick, minus the disc of radius 4:
// its cross-section comes from the marching squares over x*x + y*y at level 16 on the
// integer grid -5..5, its upper and lower faces from the fill, the wall of its hole from
// the contour, and its two long edge faces (y = -5, y = 5) from axis quads. Plates meet at
// x = 10 i; the strip runs from x = 0 to 170 and its two ends stay open. Every triangle of
// nonzero area is wound clockwise seen from the side its normal points to.
//
// Everything is built on first use and kept until the process ends. Only the render
// thread uses the band.
#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "blob/marching.hpp"
#include "blob/shapes.hpp"
#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace blob {

inline constexpr int32_t nunits = 17;
inline constexpr int32_t resx = 5, resy = resx;
inline constexpr float resxf = 5.0f, resyf = resxf;
inline constexpr float thickness = 3.0f / 2.0f;
inline constexpr float z1 = -(thickness * 0.5f);
inline constexpr float z2 = thickness * 0.5f;
inline constexpr float mobius_level = 16.0f;
inline constexpr float railcat_xlength = 170.0f;
inline constexpr float torusradius = 15.0f;

// The plate's field x*x + y*y, and the unit vector from a point towards the origin (no
// guard for the origin itself).
float mobius_bf(Vec2 p);
Vec2 mobius_bdf(Vec2 p);

template <class T>
T sq(T x) {
  return x * x;
}

// [(a, b, c), ...] -> [a, c, b, ...].
std::vector<VertexN> destruct3(const std::vector<TriN>& ts);
template <class A>
std::vector<A> destruct3(const std::vector<std::tuple<A, A, A>>& ts) {
  std::vector<A> out;
  out.reserve(ts.size() * 3);
  for (const auto& [a, b, c] : ts) out.insert(out.end(), {a, c, b});
  return out;
}

Vec3 xtransl(float dx, Vec3 v);
std::vector<Tri> xtranslate(float dx, const std::vector<Tri>& ts);
std::vector<TriN> xtranslateN(float dx, const std::vector<TriN>& ts);
// One cell of an edge face: mk_quadN_xz (x, x + 1) y (z1, z2).
std::vector<TriN> topbotquad(float y, float x);
// n copies of the plate, copy i moved along x by i * 2 * 5; empty for n <= 0.
std::vector<TriN> manyunit(int64_t n);
// The point lifted to height z with the upward normal.
VertexN vec2to3_pp(float z, Vec2 v);

// The cross-section: fill triangles and contour edges of the plate (140 and 36).
const std::vector<FillTriangle>& side();
const std::vector<ContourEdge>& bndline();
// One plate centred at the origin and its pieces: unit = top ++ bot ++ side1 ++ side2 ++
// boundaryN (392 triangles).
const std::vector<TriN>& top();
const std::vector<TriN>& bot_p();
const std::vector<TriN>& bot();
const std::vector<TriN>& side1_p();
const std::vector<TriN>& side1();
const std::vector<TriN>& side2();
const std::vector<TriN>& boundaryN();
const std::vector<Tri>& boundary();
const std::vector<TriN>& unit();
// The strip, plate 0 first (6664 triangles), its vertex list, counts and packed copy.
const std::vector<TriN>& railcat();
const std::vector<VertexN>& railcat_list();
int32_t railcat_ntris();
int32_t railcat_nbytes();
// The strip as position-and-normal vertices (72 bytes a triangle), and the band's output
// buffer of the same size; every array vaMobius returns draws from the latter.
const mesh::Buffer& packed_railcat();
const mesh::Buffer& vaMobiusTargetFPtr();
// One range over all vertices, drawn as GL_TRIANGLES.
const std::vector<mesh::Elem>& els();

// Bends the strip into the output buffer with the given radius (first) and phase and
// returns a triangle array over that buffer. The strip's centre line becomes the circle of
// radius 0.1 * radius about the y axis, run through twice; the band is 1.0 wide and 0.15
// thick. Arrays returned earlier show the latest band. Allocates nothing once built.
mesh::VtxAr vaMobius(float radius, float phase);

}  // namespace blob
