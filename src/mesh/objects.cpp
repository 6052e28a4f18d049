/*
 * Builds vertex arrays for a box, a bevelled box and a cylinder. Shared tables describe a cube
 * centred on the origin: the bits of a corner index pick the sign on each axis, each face names
 * four corners with an outward normal and a winding flag, and each edge names two corners and the
 * two faces that meet there. Each builder gathers (mode, vertices) pairs and passes them to the
 * fill of FillV3N3T2 or FillV3N3, which produces the array.
 */
#include "mesh/objects.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "mesh/filler.hpp"

namespace mesh {

// Bit 0 picks x, bit 1 y and bit 2 z; k = 5 gives (sx, -sy, sz), so the sizes are half-extents.
Vec3 cuboidCorner(int k, float sx, float sy, float sz) {
  return {(k & 1) ? sx : sx * -1.0f, (k & 2) ? sy : sy * -1.0f, (k & 4) ? sz : sz * -1.0f};
}

// Faces go in the order -z, +z, -y, +y, -x, +x, matching cuboidNormals index for index.
const std::array<CuboidFace, 6> cuboidFaces = {{
    {0, 1, 2, 3},
    {4, 5, 6, 7},
    {0, 4, 1, 5},
    {2, 6, 3, 7},
    {0, 2, 4, 6},
    {1, 3, 5, 7},
}};

const std::array<CuboidNormal, 6> cuboidNormals = {{
    {{0.0f, 0.0f, -1.0f}, false},
    {{0.0f, 0.0f, 1.0f}, true},
    {{0.0f, -1.0f, 0.0f}, false},
    {{0.0f, 1.0f, 0.0f}, true},
    {{-1.0f, 0.0f, 0.0f}, false},
    {{1.0f, 0.0f, 0.0f}, true},
}};

// Each edge lists its two corners and then its two faces: {0, 1, 0, 2} joins corners 0 and 1,
// where the -z and -y faces meet.
const std::array<CuboidEdge, 12> cuboidEdges = {{
    {0, 1, 0, 2},
    {1, 3, 0, 5},
    {3, 2, 0, 3},
    {2, 0, 0, 4},
    {5, 4, 1, 2},
    {7, 5, 1, 5},
    {6, 7, 1, 3},
    {4, 6, 1, 4},
    {0, 4, 2, 4},
    {5, 1, 2, 5},
    {6, 2, 3, 4},
    {3, 7, 3, 5},
}};

const std::array<Vec2, 4> quadTexCoords = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};

// ---- box ----

VtxAr vaCuboid_p(bool flag, float sx, float sy, float sz) {
  using V = FillV3N3T2::Vertex;
  std::vector<V> verts;
  verts.reserve(24);
  for (std::size_t k = 0; k < cuboidFaces.size(); ++k) {
    const CuboidFace& f = cuboidFaces[k];
    const CuboidNormal& n = cuboidNormals[k];
    std::array<V, 4> quad = {V{cuboidCorner(f.a, sx, sy, sz), n.n, quadTexCoords[0]},
                             V{cuboidCorner(f.b, sx, sy, sz), n.n, quadTexCoords[1]},
                             V{cuboidCorner(f.d, sx, sy, sz), n.n, quadTexCoords[2]},
                             V{cuboidCorner(f.c, sx, sy, sz), n.n, quadTexCoords[3]}};
    // The corners are emitted a, b, d, c so the quad goes around its outline; the swaps reverse
    // that order, and each texture coordinate stays with its corner.
    if (n.ccw == flag) std::swap(quad[0], quad[3]), std::swap(quad[1], quad[2]);
    verts.insert(verts.end(), quad.begin(), quad.end());
  }
  return FillV3N3T2::fill({{GL_QUADS, std::move(verts)}});
}

VtxAr vaCuboid(float sx, float sy, float sz) { return vaCuboid_p(false, sx, sy, sz); }
VtxAr vaCube_p(bool flag, float s) { return vaCuboid_p(flag, s, s, s); }
VtxAr vaCube(float s) { return vaCuboid_p(false, s, s, s); }

// ---- bevelled box ----

namespace {

// Scales the sum of two perpendicular unit face normals back to unit length.
constexpr float kAlpha = 0.70710678118654752440f;  // nearest float to 1/sqrt(2)
constexpr float kBeta = 0.57735026918962576451f;   // nearest float to 1/sqrt(3)

struct Bevel {
  float plus[3];   // s - bevel per axis
  float minus[3];  // bevel - s per axis
  float bevel;

  // The inner corner of corner k pushed by bevel along d (components -1, 0 or +1).
  Vec3 vertex(int k, Vec3 d) const {
    const float ix = (k & 1) ? plus[0] : minus[0];
    const float iy = (k & 2) ? plus[1] : minus[1];
    const float iz = (k & 4) ? plus[2] : minus[2];
    return {ix + bevel * d.x, iy + bevel * d.y, iz + bevel * d.z};
  }
};

}  // namespace

VtxAr vaCuboidNice_p(bool flag, float sx, float sy, float sz, float bevel) {
  using V = FillV3N3::Vertex;
  const Bevel bv{{sx - bevel, sy - bevel, sz - bevel}, {bevel - sx, bevel - sy, bevel - sz}, bevel};

  std::vector<V> quads;
  quads.reserve(72);
  for (std::size_t k = 0; k < cuboidFaces.size(); ++k) {
    const CuboidFace& f = cuboidFaces[k];
    const CuboidNormal& n = cuboidNormals[k];
    // Each inner corner is pushed out by bevel along the face normal. With sx 1 and bevel 0.1, the
    // +x face lies at x = 1 but spans only ±0.9 in y and z.
    std::array<V, 4> q = {V{bv.vertex(f.a, n.n), n.n}, V{bv.vertex(f.b, n.n), n.n}, V{bv.vertex(f.d, n.n), n.n},
                          V{bv.vertex(f.c, n.n), n.n}};
    if (n.ccw == flag) std::swap(q[0], q[3]), std::swap(q[1], q[2]);
    quads.insert(quads.end(), q.begin(), q.end());
  }
  for (const CuboidEdge& e : cuboidEdges) {
    const Vec3 n1 = cuboidNormals[e.f1].n, n2 = cuboidNormals[e.f2].n;
    const Vec3 ne{(n1.x + n2.x) * kAlpha, (n1.y + n2.y) * kAlpha, (n1.z + n2.z) * kAlpha};
    // The edge quad joins the two face quads that meet at this edge; each corner is pushed along
    // one face's normal.
    std::array<V, 4> q = {V{bv.vertex(e.c1, n1), ne}, V{bv.vertex(e.c1, n2), ne}, V{bv.vertex(e.c2, n2), ne},
                          V{bv.vertex(e.c2, n1), ne}};
    // Edge winding depends only on flag.
    if (!flag) std::swap(q[0], q[3]), std::swap(q[1], q[2]);
    quads.insert(quads.end(), q.begin(), q.end());
  }

  std::vector<V> tris;
  tris.reserve(24);
  for (int k = 0; k < 8; ++k) {
    const float ex = (k & 1) ? 1.0f : -1.0f, ey = (k & 2) ? 1.0f : -1.0f, ez = (k & 4) ? 1.0f : -1.0f;
    const Vec3 nc{ex * kBeta, ey * kBeta, ez * kBeta};
    std::array<V, 3> t = {V{bv.vertex(k, {ex, 0.0f, 0.0f}), nc}, V{bv.vertex(k, {0.0f, 0.0f, ez}), nc},
                          V{bv.vertex(k, {0.0f, ey, 0.0f}), nc}};
    // Corners whose index has an even number of set bits (0, 3, 5 and 6) take the opposite order
    // from the others, and flag flips both.
    const bool evenBits = k == 0 || k == 3 || k == 5 || k == 6;
    if (evenBits == flag) std::swap(t[0], t[2]);
    tris.insert(tris.end(), t.begin(), t.end());
  }
  return FillV3N3::fill({{GL_QUADS, std::move(quads)}, {GL_TRIANGLES, std::move(tris)}});
}

// ---- cylinder ----

VtxAr vaCylinder_p(float phase, bool caps, int32_t n, float h, float r) {
  using V = FillV3N3T2::Vertex;
  constexpr float twoPi = 6.28318530717958647692f;
  struct Column {
    float t, c, s;
  };
  std::vector<Column> cols;
  // A negative n leaves no columns. There are n + 1 columns, so the last one (t = 1) repeats the
  // first angle and closes the seam.
  if (n >= 0) {
    const float fn = static_cast<float>(n);
    // phase is measured in column steps, so 0.5 turns the cylinder by half a column.
    const float p = phase / fn;
    cols.reserve(static_cast<std::size_t>(n) + 1);
    for (int64_t i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / fn;
      const float theta = twoPi * (t + p);
      cols.push_back({t, std::cos(theta), std::sin(theta)});
    }
  }

  std::vector<V> side;
  side.reserve(2 * cols.size());
  for (const Column& col : cols) {
    // Top and bottom vertices share the radial normal; the first texture coordinate is 1 at z = h
    // and 0 at z = -h.
    side.push_back(V{{r * col.c, r * col.s, h}, {col.c, col.s, 0.0f}, {1.0f, col.t}});
    side.push_back(V{{r * col.c, r * col.s, -h}, {col.c, col.s, 0.0f}, {0.0f, col.t}});
  }

  auto cap = [&](float z, float w) {
    std::vector<V> fan;
    fan.reserve(cols.size() + 1);
    fan.push_back(V{{0.0f, 0.0f, z}, {0.0f, 0.0f, w}, {0.5f, 0.5f}});
    auto rim = [&](const Column& col) {
      fan.push_back(V{{r * col.c, r * col.s, z}, {0.0f, 0.0f, w}, {0.5f * col.c + 0.5f, 0.5f * col.s + 0.5f}});
    };
    // Reversing the rim for w < 0 gives the bottom fan the opposite winding from the top one.
    if (w >= 0.0f)
      for (auto it = cols.begin(); it != cols.end(); ++it) rim(*it);
    else
      for (auto it = cols.rbegin(); it != cols.rend(); ++it) rim(*it);
    return fan;
  };

  std::vector<FillV3N3T2::Pair> pairs;
  pairs.emplace_back(GL_QUAD_STRIP, std::move(side));
  if (caps) {
    pairs.emplace_back(GL_TRIANGLE_FAN, cap(-h, -1.0f));
    pairs.emplace_back(GL_TRIANGLE_FAN, cap(h, 1.0f));
  }
  return FillV3N3T2::fill(pairs);
}

// The default phase is half a column step.
VtxAr vaCylinder(bool caps, int32_t n, float h, float r) { return vaCylinder_p(0.5f, caps, n, h, r); }

}  // namespace mesh
