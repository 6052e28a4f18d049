/*
 * Tests the mesh builders: the filler that packs (mode, vertex list) pairs into one interleaved
 * array with ranges per mode, the plain and bevelled cuboids, and cylinders. Each test rebuilds
 * the expected vertices from a table or a rule written out here and reads the arrays through the
 * meshtest helpers. Positions and normals go through same, so the sign of a zero counts, and
 * several tests pin where a +0 or -0 comes out. Winding is checked geometrically, by cross
 * products or Newell's sums, and the bevelled box is also checked to be closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>

#include "mesh/filler.hpp"
#include "mesh/objects.hpp"
#include "mesh_test_util.hpp"

using namespace mesh;
using meshtest::at;
using meshtest::packed;
using meshtest::ranges;
using meshtest::vec3At;

namespace {

// Compares bit patterns: +0 and -0 differ here, although EXPECT_EQ on floats would treat them as
// equal.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectVec3(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_TRUE(same(got.x, want.x) && same(got.y, want.y) && same(got.z, want.z))
      << what << ": got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x << ", " << want.y
      << ", " << want.z << ")";
}

// Vector helpers for the winding checks, done in float like the arrays themselves.
Vec3 cross3(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 sub3(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

// ---- filler ----

TEST(Filler, PairsOfOneModeAreStoredInReverseInputOrder) {
  using V = FillV3N3::Vertex;
  // Each vertex carries a unique x, so at(va, v, 0) tells which input vertex ended up in slot v.
  auto tagged = [](int from, int n) {
    std::vector<V> vs;
    for (int i = 0; i < n; ++i) vs.push_back(V{{float(from + i), 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}});
    return vs;
  };
  // A: 4 vertices tagged 100.., B: 3 tagged 200.., C: 5 tagged 300..
  const VtxAr va = FillV3N3::fill(
      {{GL_QUAD_STRIP, tagged(100, 4)}, {GL_TRIANGLE_FAN, tagged(200, 3)}, {GL_TRIANGLE_FAN, tagged(300, 5)}});
  // 4 + 3 + 5 = 12 vertices, and 12 × 24 = 288 bytes.
  EXPECT_EQ(va.nvtx, 12);
  EXPECT_EQ(va.stride, 24);
  EXPECT_EQ(va.byteSize(), 288);
  // GL_TRIANGLE_FAN sorts before GL_QUAD_STRIP, so the fans come first, with the later pair C at
  // (0,5) ahead of B at (5,3), and the quad strip A follows at (8,4).
  EXPECT_EQ(ranges(va.elemMap(), GL_TRIANGLE_FAN), "(0,5)(5,3)");
  EXPECT_EQ(ranges(va.elemMap(), GL_QUAD_STRIP), "(8,4)");
  EXPECT_EQ(packed(va.elemsPMap(), GL_TRIANGLE_FAN), "(0,5)(5,3)");
  EXPECT_EQ(packed(va.elemsPMap(), GL_QUAD_STRIP), "(8,4)");
  const float order[12] = {300, 301, 302, 303, 304, 200, 201, 202, 100, 101, 102, 103};
  for (int v = 0; v < 12; ++v) EXPECT_EQ(at(va, v, 0), order[v]) << v;
}

TEST(Filler, EdgeCases) {
  using V = FillV3N3::Vertex;
  // An empty input still yields the v3n3 format with its stride, but no vertices and no ranges.
  const VtxAr empty = FillV3N3::fill({});
  EXPECT_EQ(empty.nvtx, 0);
  EXPECT_EQ(empty.stride, 24);
  EXPECT_TRUE(empty.elemMap().empty() && empty.elemsPMap().empty());
  EXPECT_TRUE(empty.format() == *v3n3());

  const V v{{1, 2, 3}, {4, 5, 6}};
  // An empty pair still gets its range, where the next range of the mode starts.
  const VtxAr withEmpty = FillV3N3::fill({{GL_POINTS, {v, v}}, {GL_POINTS, {}}, {GL_LINES, {v}}});
  EXPECT_EQ(ranges(withEmpty.elemMap(), GL_POINTS), "(0,0)(0,2)");
  EXPECT_EQ(packed(withEmpty.elemsPMap(), GL_POINTS), "(0,0)(0,2)");
  // GL_POINTS sorts before GL_LINES, so the single line vertex follows the two points at index 2.
  EXPECT_EQ(ranges(withEmpty.elemMap(), GL_LINES), "(2,1)");

  std::vector<V> quads(72, v), tris(24, v);
  // 72 + 24 = 96 vertices, 96 × 24 = 2304 bytes; GL_TRIANGLES sorts before GL_QUADS, so the
  // triangles start at 0.
  const VtxAr mixed = FillV3N3::fill({{GL_QUADS, quads}, {GL_TRIANGLES, tris}});
  EXPECT_EQ(mixed.byteSize(), 2304);
  EXPECT_EQ(ranges(mixed.elemMap(), GL_TRIANGLES), "(0,24)");
  EXPECT_EQ(ranges(mixed.elemMap(), GL_QUADS), "(24,72)");

  using W = FillV3N3T2::Vertex;
  std::vector<W> ws;
  for (int k = 0; k < 24; ++k) ws.push_back(W{{0, 0, 0}, {0, 0, 1}, {float(k), float(-k)}});
  // At stride 32, 24 × 32 = 768 bytes; u is read at byte 24 and v at byte 28 of each vertex, the
  // texture coordinate offset of v3n3t2@0.
  const VtxAr tex = FillV3N3T2::fill({{GL_QUADS, ws}});
  EXPECT_EQ(tex.byteSize(), 768);
  for (int k = 0; k < 24; ++k) {
    float u, vv;
    std::memcpy(&u, tex.bytes() + 32 * k + 24, 4);
    std::memcpy(&vv, tex.bytes() + 32 * k + 28, 4);
    EXPECT_EQ(u, float(k));
    EXPECT_EQ(vv, float(-k));
  }
}

// ---- box ----

TEST(Box, VertexOrderTextureCoordinatesAndNormals) {
  // Corner k takes +x from bit 0, +y from bit 1 and +z from bit 2, each scaled by the extents 1,
  // 2, 3; for example corner 6 is (-1, 2, 3).
  struct Face {
    int corners[4];
    float tc[4][2];
    Vec3 normal;
  };
  const Face table[6] = {
      {{2, 3, 1, 0}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, 0, -1}},
      {{4, 5, 7, 6}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 1}},
      {{1, 5, 4, 0}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, -1, 0}},
      {{2, 6, 7, 3}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 0}},
      {{4, 6, 2, 0}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {-1, 0, 0}},
      {{1, 3, 7, 5}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 0, 0}},
  };
  for (bool flag : {false, true}) {
    const VtxAr box = vaCuboid_p(flag, 1, 2, 3);
    ASSERT_EQ(box.nvtx, 24);
    EXPECT_EQ(box.stride, 32);
    EXPECT_TRUE(box.format() == *v3n3t2_0());
    EXPECT_EQ(ranges(box.elemMap(), GL_QUADS), "(0,24)");
    EXPECT_EQ(packed(box.elemsPMap(), GL_QUADS), "(0,24)");
    EXPECT_EQ(box.elemMap().size(), 1u);
    for (int f = 0; f < 6; ++f) {
      for (int i = 0; i < 4; ++i) {
        const int j = flag ? 3 - i : i;  // the flag reverses each face
        const int v = 4 * f + i;
        // With the flag on, face 0's vertex 0 takes j = 3, corner 0 at (-1, -2, -3), with
        // coordinates (0, 0).
        const int k = table[f].corners[j];
        const std::string what = "flag " + std::to_string(flag) + " vertex " + std::to_string(v);
        expectVec3(vec3At(box, v, 0), {k & 1 ? 1.0f : -1.0f, k & 2 ? 2.0f : -2.0f, k & 4 ? 3.0f : -3.0f}, what);
        expectVec3(vec3At(box, v, 3), table[f].normal, what);
        EXPECT_EQ(at(box, v, 6), table[f].tc[j][0]) << what;
        EXPECT_EQ(at(box, v, 7), table[f].tc[j][1]) << what;
      }
      // Counter-clockwise seen from outside with the flag off, clockwise with it on.
      const Vec3 p0 = vec3At(box, 4 * f, 0), p1 = vec3At(box, 4 * f + 1, 0), p2 = vec3At(box, 4 * f + 2, 0);
      // The cross product of two successive edges, projected on the outward normal, is positive
      // for a counter-clockwise turn. Face 0 with the flag off: p0 (-1, 2, -3), p1 (1, 2, -3), p2
      // (1, -2, -3) give (2, 0, 0) × (0, -4, 0) = (0, 0, -8), and the dot product with (0, 0, -1)
      // is 8.
      const float turn = dot3(cross3(sub3(p1, p0), sub3(p2, p1)), table[f].normal);
      EXPECT_TRUE(flag ? turn < 0 : turn > 0) << "face " << f;
    }
  }
  // The first vertex's bytes of the unit cube.
  const VtxAr cube = vaCube(1);
  // Face 0's first row of the table at extent 1: corner 2 at (-1, 1, -1), normal (0, 0, -1),
  // coordinates (0, 1); comparing bytes also fixes the signs of the zeros.
  const float first[8] = {-1, 1, -1, 0, 0, -1, 0, 1};
  EXPECT_EQ(std::memcmp(cube.bytes(), first, sizeof first), 0);
}

TEST(Box, ZeroExtentGivesNegativeZeroAndCallsShareNothing) {
  const VtxAr flat = vaCuboid(0, 1, 1);
  // Corner 0 (vertex 3 of face 0) has x = 0 times -1; corner 1 (vertex 2) x = +0.
  EXPECT_TRUE(std::signbit(at(flat, 3, 0)));
  EXPECT_FALSE(std::signbit(at(flat, 2, 0)));
  // Two identical calls still return distinct buffers.
  const VtxAr a = vaCube(1), b = vaCube(1);
  EXPECT_NE(a.bytes(), b.bytes());
}

// ---- bevelled box ----

namespace {
struct BevelRow {
  const char* positions;  // "k/d" items: corner k pushed along direction d
  int normal[3];
  char kind;  // 'c' corner (beta), 'f' face (1), 'e' edge (alpha)
};
// 8 corner triangles and 6 face plus 12 edge quads make 8 × 3 + 18 × 4 = 96 vertices, in this row
// order.
const BevelRow kBevelRows[26] = {
    {"0/-x 0/-z 0/-y", {-1, -1, -1}, 'c'}, {"1/-y 1/-z 1/+x", {1, -1, -1}, 'c'},
    {"2/+y 2/-z 2/-x", {-1, 1, -1}, 'c'},  {"3/+x 3/-z 3/+y", {1, 1, -1}, 'c'},
    {"4/-y 4/+z 4/-x", {-1, -1, 1}, 'c'},  {"5/+x 5/+z 5/-y", {1, -1, 1}, 'c'},
    {"6/-x 6/+z 6/+y", {-1, 1, 1}, 'c'},   {"7/+y 7/+z 7/+x", {1, 1, 1}, 'c'},
    {"2/-z 3/-z 1/-z 0/-z", {0, 0, -1}, 'f'}, {"4/+z 5/+z 7/+z 6/+z", {0, 0, 1}, 'f'},
    {"1/-y 5/-y 4/-y 0/-y", {0, -1, 0}, 'f'}, {"2/+y 6/+y 7/+y 3/+y", {0, 1, 0}, 'f'},
    {"4/-x 6/-x 2/-x 0/-x", {-1, 0, 0}, 'f'}, {"1/+x 3/+x 7/+x 5/+x", {1, 0, 0}, 'f'},
    {"1/-z 1/-y 0/-y 0/-z", {0, -1, -1}, 'e'}, {"3/-z 3/+x 1/+x 1/-z", {1, 0, -1}, 'e'},
    {"2/-z 2/+y 3/+y 3/-z", {0, 1, -1}, 'e'},  {"0/-z 0/-x 2/-x 2/-z", {-1, 0, -1}, 'e'},
    {"4/+z 4/-y 5/-y 5/+z", {0, -1, 1}, 'e'},  {"5/+z 5/+x 7/+x 7/+z", {1, 0, 1}, 'e'},
    {"7/+z 7/+y 6/+y 6/+z", {0, 1, 1}, 'e'},   {"6/+z 6/-x 4/-x 4/+z", {-1, 0, 1}, 'e'},
    {"4/-y 4/-x 0/-x 0/-y", {-1, -1, 0}, 'e'}, {"1/-y 1/+x 5/+x 5/-y", {1, -1, 0}, 'e'},
    {"2/+y 2/-x 6/-x 6/+y", {-1, 1, 0}, 'e'},  {"7/+y 7/+x 3/+x 3/+y", {1, 1, 0}, 'e'},
};

// The bevel rule, written out: the inner corner plus bevel along one axis.
Vec3 bevelPoint(const std::string& item, float sx, float sy, float sz, float b) {
  // Parses "k/d": item[0] is the corner, item[2] the sign and item[3] the axis letter. The inner
  // corner is the box corner pulled in by b on every axis, then pushed out by b along the one
  // axis. Since the comparison is by bits, the steps run in float in this order. For "0/-z" with
  // the sizes below: inner (-0.075, -0.175, -0.275), pushed to z = -0.3.
  const int k = item[0] - '0';
  const float sign = item[2] == '+' ? 1.0f : -1.0f;
  const int axis = item[3] - 'x';
  const float inner[3] = {(k & 1) ? sx - b : b - sx, (k & 2) ? sy - b : b - sy, (k & 4) ? sz - b : b - sz};
  float p[3];
  for (int i = 0; i < 3; ++i) p[i] = inner[i] + b * (i == axis ? sign : 0.0f);
  return {p[0], p[1], p[2]};
}
}  // namespace

TEST(BevelledBox, TheNinetySixRows) {
  const float sx = 0.1f, sy = 0.2f, sz = 0.3f, b = 0.025f;
  const float alpha = 0.70710677f, beta = 0.57735026f;
  for (bool flag : {false, true}) {
    const VtxAr box = vaCuboidNice_p(flag, sx, sy, sz, b);
    ASSERT_EQ(box.nvtx, 96);
    EXPECT_EQ(box.stride, 24);
    EXPECT_TRUE(box.format() == *v3n3());
    EXPECT_EQ(ranges(box.elemMap(), GL_TRIANGLES), "(0,24)");
    EXPECT_EQ(ranges(box.elemMap(), GL_QUADS), "(24,72)");
    EXPECT_EQ(packed(box.elemsPMap(), GL_TRIANGLES), "(0,24)");
    EXPECT_EQ(packed(box.elemsPMap(), GL_QUADS), "(24,72)");
    int v = 0;
    for (const BevelRow& row : kBevelRows) {
      std::vector<std::string> items;
      std::istringstream in(row.positions);
      for (std::string it; in >> it;) items.push_back(it);
      // The scale brings edge normals, with two unit components, and corner normals, with three,
      // to about unit length.
      const float scale = row.kind == 'c' ? beta : row.kind == 'e' ? alpha : 1.0f;
      const Vec3 normal{row.normal[0] * scale, row.normal[1] * scale, row.normal[2] * scale};
      for (std::size_t i = 0; i < items.size(); ++i, ++v) {
        const std::string& item = items[flag ? items.size() - 1 - i : i];
        const std::string what = std::string(flag ? "on " : "off ") + "vertex " + std::to_string(v) + " " + item;
        expectVec3(vec3At(box, v, 0), bevelPoint(item, sx, sy, sz, b), what);
        expectVec3(vec3At(box, v, 3), normal, what);
      }
    }
    EXPECT_EQ(v, 96);
  }
  // Zero components of edge normals are +0.
  const VtxAr box = vaCuboidNice_p(false, 0.1f, 0.1f, 0.1f, 0.025f);
  // Vertex 48 opens the first edge row, normal (0, -1, -1) scaled by alpha, so float 3 is its x, 0
  // × alpha.
  EXPECT_FALSE(std::signbit(at(box, 48, 3)));
}

TEST(BevelledBox, SceneArgumentsAndBevelAtTheExtent) {
  const VtxAr box = vaCuboidNice_p(false, 0.1f, 0.1f, 0.1f, 0.025f);
  const Vec3 v24 = vec3At(box, 24, 0);
  // Vertex 24 is the "2/-z" item of the first face row: x = b - sx, y = sy - b, and z = b - sz
  // pushed down by b; the near checks show the rounded values.
  expectVec3(v24, {0.025f - 0.1f, 0.1f - 0.025f, (0.025f - 0.1f) - 0.025f}, "vertex 24");
  EXPECT_NEAR(v24.x, -0.075f, 1e-7);
  EXPECT_NEAR(v24.z, -0.1f, 1e-7);
  // bevel = sx: the inner x values are +0, so faces along x have no width in x.
  const VtxAr thin = vaCuboidNice_p(false, 0.1f, 0.2f, 0.3f, 0.1f);
  // Vertices 24 to 31 are the -z and +z face rows; their x is ±(0.1 - 0.1) = +0 and is never
  // pushed along x.
  for (int v = 24; v < 32; ++v) {  // the two z faces
    EXPECT_EQ(at(thin, v, 0), 0.0f);
    EXPECT_FALSE(std::signbit(at(thin, v, 0)));
  }
}

TEST(BevelledBox, ClosedSurfaceWoundCounterClockwiseFromOutside) {
  for (bool flag : {false, true}) {
    const VtxAr box = vaCuboidNice_p(flag, 0.1f, 0.2f, 0.3f, 0.025f);
    auto key = [&](int v) {
      const Vec3 p = vec3At(box, v, 0);
      return std::make_tuple(p.x, p.y, p.z);
    };
    // Directed edges keyed by exact coordinates, so a corner shared by two polygons must come out
    // equal in both.
    std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
    auto polygon = [&](int first, int n) {
      // Winding against the stored normal (Newell's normal of the polygon).
      Vec3 nw{0, 0, 0};
      for (int i = 0; i < n; ++i) {
        const Vec3 a = vec3At(box, first + i, 0), c = vec3At(box, first + (i + 1) % n, 0);
        nw.x += (a.y - c.y) * (a.z + c.z);
        nw.y += (a.z - c.z) * (a.x + c.x);
        nw.z += (a.x - c.x) * (a.y + c.y);
        ++edges[{key(first + i), key(first + (i + 1) % n)}];
      }
      const float d = dot3(nw, vec3At(box, first, 3));
      EXPECT_TRUE(flag ? d < 0 : d > 0) << "polygon at " << first;
      // The stored normal points away from the centre.
      EXPECT_GT(dot3(vec3At(box, first, 0), vec3At(box, first, 3)), 0.0f);
    };
    for (int t = 0; t < 24; t += 3) polygon(t, 3);
    for (int q = 24; q < 96; q += 4) polygon(q, 4);
    // Each polygon edge is distinct, 8 × 3 + 18 × 4 = 96 directed edges, and each one's reverse
    // also appears exactly once, so the surface is closed and every shared edge is walked in
    // opposite directions.
    EXPECT_EQ(edges.size(), 8u * 3 + 18 * 4);
    for (const auto& [e, n] : edges) {
      EXPECT_EQ(n, 1);
      auto back = edges.find({e.second, e.first});
      ASSERT_NE(back, edges.end());
      EXPECT_EQ(back->second, 1);
    }
  }
}

// ---- cylinder ----

TEST(Cylinder, FourSegmentsHalfPhaseWithCaps) {
  // With caps, each fan is a centre plus n + 1 rim vertices, 2 × 5 = 10, and the strip pairs a top
  // and a bottom vertex per column, 2 × 5 = 10, making 22.
  const VtxAr cyl = vaCylinder_p(0.5f, true, 4, 1, 1);
  ASSERT_EQ(cyl.nvtx, 22);
  EXPECT_EQ(cyl.stride, 32);
  EXPECT_TRUE(cyl.format() == *v3n3t2_0());
  EXPECT_EQ(ranges(cyl.elemMap(), GL_TRIANGLE_FAN), "(0,6)(6,6)");
  EXPECT_EQ(ranges(cyl.elemMap(), GL_QUAD_STRIP), "(12,10)");
  EXPECT_EQ(packed(cyl.elemsPMap(), GL_TRIANGLE_FAN), "(0,6)(6,6)");
  EXPECT_EQ(packed(cyl.elemsPMap(), GL_QUAD_STRIP), "(12,10)");

  // Columns at 45, 135, 225, 315 and 405 degrees: signs of (cos, sin).
  const int cs[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
  const float a = 0.70710677f;
  struct Row {
    int col;     // -1: a cap centre
    float z;     // position z
    int nkind;   // 0: side normal (c, s, 0); +1 / -1: cap normal (0, 0, w)
    int tkind;   // 0: side (u given, v = t); 1: rim; 2: centre
    float u;
  };
  // Expected order: top centre, top rim columns 0 to 4, bottom centre, bottom rim columns 4 down
  // to 0, then the strip alternating top (u = 1) and bottom (u = 0) per column.
  std::vector<Row> rows;
  rows.push_back({-1, 1, 1, 2, 0});
  for (int i = 0; i <= 4; ++i) rows.push_back({i, 1, 1, 1, 0});
  rows.push_back({-1, -1, -1, 2, 0});
  for (int i = 4; i >= 0; --i) rows.push_back({i, -1, -1, 1, 0});
  for (int i = 0; i <= 4; ++i) {
    rows.push_back({i, 1, 0, 0, 1});
    rows.push_back({i, -1, 0, 0, 0});
  }
  ASSERT_EQ(rows.size(), 22u);
  for (int v = 0; v < 22; ++v) {
    const Row& r = rows[v];
    // Cap centres lie on the axis, so their c and s are 0.
    const float c = r.col < 0 ? 0.0f : cs[r.col][0] * a, s = r.col < 0 ? 0.0f : cs[r.col][1] * a;
    EXPECT_NEAR(at(cyl, v, 0), c, 1e-6) << v;
    EXPECT_NEAR(at(cyl, v, 1), s, 1e-6) << v;
    EXPECT_EQ(at(cyl, v, 2), r.z) << v;
    if (r.nkind == 0) {
      EXPECT_NEAR(at(cyl, v, 3), c, 1e-6) << v;
      EXPECT_NEAR(at(cyl, v, 4), s, 1e-6) << v;
      EXPECT_EQ(at(cyl, v, 5), 0.0f) << v;
      EXPECT_EQ(at(cyl, v, 6), r.u) << v;
      // Side v is the column over n, so column 3 gives 0.75.
      EXPECT_EQ(at(cyl, v, 7), r.col * 0.25f) << v;
    } else {
      expectVec3(vec3At(cyl, v, 3), {0, 0, float(r.nkind)}, "cap normal " + std::to_string(v));
      EXPECT_NEAR(at(cyl, v, 6), r.tkind == 2 ? 0.5f : 0.5f * c + 0.5f, 1e-6) << v;
      EXPECT_NEAR(at(cyl, v, 7), r.tkind == 2 ? 0.5f : 0.5f * s + 0.5f, 1e-6) << v;
    }
  }
  // The values given exactly.
  expectVec3(vec3At(cyl, 1, 0), {0.70710677f, 0.70710677f, 1}, "vertex 1");
  // The rim texture coordinate 0.5 × 0.70710677 + 0.5 rounds to 0.85355341.
  EXPECT_EQ(at(cyl, 1, 6), 0.85355341f);
  EXPECT_EQ(at(cyl, 1, 7), 0.85355341f);
  expectVec3(vec3At(cyl, 7, 0), {0.70710677f, 0.70710677f, -1}, "vertex 7");
  expectVec3(vec3At(cyl, 12, 3), {0.70710677f, 0.70710677f, 0}, "vertex 12 normal");
}

TEST(Cylinder, ShapesOfTheOtherArguments) {
  // Phase 0 puts the columns on the axes.
  const VtxAr p0 = vaCylinder_p(0.0f, false, 4, 1, 1);
  EXPECT_EQ(at(p0, 0, 0), 1.0f);
  EXPECT_EQ(at(p0, 0, 1), 0.0f);
  EXPECT_NEAR(at(p0, 2, 0), 0.0f, 1e-6);
  EXPECT_EQ(at(p0, 2, 1), 1.0f);
  // The fractal's tube: one strip, z alternating, column 0 at 18 degrees.
  const VtxAr tube = vaCylinder(false, 10, 1.7f, 0.4f);
  EXPECT_EQ(tube.nvtx, 22);
  EXPECT_EQ(ranges(tube.elemMap(), GL_QUAD_STRIP), "(0,22)");
  EXPECT_EQ(tube.elemMap().count(GL_TRIANGLE_FAN), 0u);
  for (int v = 0; v < 22; ++v) EXPECT_EQ(at(tube, v, 2), v % 2 ? -1.7f : 1.7f);
  // 18 degrees is half of the 36-degree step for 10 columns, like 45 of 90 above.
  EXPECT_NEAR(std::atan2(at(tube, 0, 1), at(tube, 0, 0)), 18 * M_PI / 180, 1e-6);
  // n = 0: one column of NaN angle; n < 0: no columns, caps are their centres.
  const VtxAr zero = vaCylinder(true, 0, 1, 1);
  EXPECT_EQ(zero.nvtx, 6);
  EXPECT_TRUE(std::isnan(at(zero, 1, 0)));
  EXPECT_EQ(at(zero, 1, 2), 1.0f);
  // With no columns, each fan holds only its centre, and the strip range is empty at index 2.
  const VtxAr neg = vaCylinder(true, -3, 1, 1);
  EXPECT_EQ(neg.nvtx, 2);
  EXPECT_EQ(ranges(neg.elemMap(), GL_TRIANGLE_FAN), "(0,1)(1,1)");
  EXPECT_EQ(ranges(neg.elemMap(), GL_QUAD_STRIP), "(2,0)");
  expectVec3(vec3At(neg, 0, 0), {0, 0, 1}, "top centre");
  const VtxAr negNoCaps = vaCylinder(false, -3, 1, 1);
  EXPECT_EQ(negNoCaps.nvtx, 0);
  EXPECT_EQ(ranges(negNoCaps.elemMap(), GL_QUAD_STRIP), "(0,0)");
}
