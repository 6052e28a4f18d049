/*
 * Makes triangles for quads in the coordinate planes and for walls extruded from edges, flips
 * orientation, and gives points on the unit sphere. Each quad and each wall is two triangles that
 * share their first corner. The variants with normals attach them in one of two ways: quads get
 * one constant axis normal through withNormal, while walls copy each point's own normal up the
 * wall.
 */
#include "blob/shapes.hpp"

namespace blob {

namespace {

constexpr float kTwoPi = 6.2831855f;   // nearest float to 2 pi
constexpr float kHalfPi = 1.5707964f;  // nearest float to pi / 2

// The quad's two triangles from its corners c00, c10, c11, c01.
std::vector<Tri> quad(Vec3 c00, Vec3 c10, Vec3 c11, Vec3 c01) { return {{c00, c10, c11}, {c00, c11, c01}}; }

std::vector<TriN> withNormal(const std::vector<Tri>& ts, Vec3 n) {
  std::vector<TriN> out;
  out.reserve(ts.size());
  // All three vertices of every triangle get the same normal n.
  for (const Tri& t : ts) out.push_back({{t.a, n}, {t.b, n}, {t.c, n}});
  return out;
}

}  // namespace

std::vector<Tri> mk_quad_xy(FloatPair xs, FloatPair ys, float z) {
  const auto [x0, x1] = xs;
  const auto [y0, y1] = ys;
  // Worked case: xs = ys = (0, 1), z = 0 gives (1, 0, 0) x (1, 1, 0) = (0, 0, 1), so the quad
  // faces +z.
  return quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z});
}

std::vector<Tri> mk_quad_yz(float x, FloatPair ys, FloatPair zs) {
  const auto [y0, y1] = ys;
  const auto [z0, z1] = zs;
  return quad({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1});
}

std::vector<Tri> mk_quad_xz(FloatPair xs, float y, FloatPair zs) {
  const auto [x0, x1] = xs;
  const auto [z0, z1] = zs;
  return quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1});
}

std::vector<TriN> mk_quadN_xy(FloatPair xs, FloatPair ys, float z) { return withNormal(mk_quad_xy(xs, ys, z), nz); }
std::vector<TriN> mk_quadN_yz(float x, FloatPair ys, FloatPair zs) { return withNormal(mk_quad_yz(x, ys, zs), nx); }
std::vector<TriN> mk_quadN_xz(FloatPair xs, float y, FloatPair zs) { return withNormal(mk_quad_xz(xs, y, zs), ny); }

std::vector<Tri> extrude_z(FloatPair zs, Vec2 p, Vec2 q) {
  const auto [z0, z1] = zs;
  // p0 and q0 lie at z0, q1 and p1 at z1, so the two triangles run around the wall's quad p0, q0,
  // q1, p1.
  const Vec3 p0 = vec2to3_p(z0, p), q0 = vec2to3_p(z0, q), q1 = vec2to3_p(z1, q), p1 = vec2to3_p(z1, p);
  return {{p0, q0, q1}, {p0, q1, p1}};
}

std::vector<TriN> extrudeN_z(FloatPair zs, ContourVertex p, ContourVertex q) {
  const auto [z0, z1] = zs;
  const Vec3 np = vec2to3(p.normal), nq = vec2to3(q.normal);
  const VertexN p0{vec2to3_p(z0, p.pos), np}, q0{vec2to3_p(z0, q.pos), nq};
  const VertexN q1{vec2to3_p(z1, q.pos), nq}, p1{vec2to3_p(z1, p.pos), np};
  return {{p0, q0, q1}, {p0, q1, p1}};
}

std::vector<Tri> extrude_r(FloatPair rs, Vec3 p, Vec3 q) {
  const auto [r0, r1] = rs;
  // Scaling unit directions by r0 and r1 gives a wall from radius r0 out to r1 along them.
  return {{r0 * p, r0 * q, r1 * q}, {r0 * p, r1 * q, r1 * p}};
}

std::vector<TriN> extrudeN_r(FloatPair rs, std::pair<Vec3, Vec3> p, std::pair<Vec3, Vec3> q) {
  const auto [r0, r1] = rs;
  const VertexN p0{r0 * p.first, p.second}, q0{r0 * q.first, q.second};
  const VertexN q1{r1 * q.first, q.second}, p1{r1 * p.first, p.second};
  return {{p0, q0, q1}, {p0, q1, p1}};
}

std::vector<Tri> extrude_r_normalize(FloatPair rs, Vec3 p, Vec3 q) { return extrude_r(rs, normalize(p), normalize(q)); }

// Swapping two vertices reverses the winding; c stays last.
Tri changeOrientation(const Tri& t) { return {t.b, t.a, t.c}; }

TriN changeOrientationN(const TriN& t) {
  return {{t.b.pos, neg(t.b.normal)}, {t.a.pos, neg(t.a.normal)}, {t.c.pos, neg(t.c.normal)}};
}

Vec3 sphere_hv(float h, float v) {
  // For example, (0, 0) gives (1, 0, 0) and (0.25, 0) gives about (0, 0, 1).
  const float a = kTwoPi * h, b = kHalfPi * v;
  const float cb = std::cos(b);
  return {std::cos(a) * cb, std::sin(b), std::sin(a) * cb};
}

std::pair<Vec3, Vec3> sphereN_hv(float h, float v) {
  const Vec3 p = sphere_hv(h, v);
  // On the unit sphere the outward normal equals the position.
  return {p, p};
}

std::vector<Tri> vn2v(const std::vector<TriN>& ts) {
  std::vector<Tri> out;
  out.reserve(ts.size());
  // Positions and vertex order are kept, so the winding stays the same.
  for (const TriN& t : ts) out.push_back({t.a.pos, t.b.pos, t.c.pos});
  return out;
}

}  // namespace blob
