// The finiteness check of drawn vertex arrays: positions and normals of the vertices
// the packed ranges draw, and ranges that reach outside the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "mesh/finite.hpp"

namespace {

using namespace mesh;

// Four position-and-normal vertices (stride 24), all finite, drawn as (0, 2) points and
// (2, 2) lines; modes are drawn, and checked, in ascending mode order.
VtxAr fourVertices(ElemMap elems = {{GL_POINTS, {{0, 2}}}, {GL_LINES, {{2, 2}}}}) {
  Buffer buf = newBuffer(4 * 24);
  for (int v = 0; v < 4; ++v) {
    const float f[6] = {float(v), 1, 2, 0, 0, 1};
    std::memcpy(buf.get() + v * 24, f, sizeof f);
  }
  return makeVtxAr(buf, 24, 4, v3n3(), std::move(elems));
}

void putFloat(const VtxAr& va, int v, int k, float x) { std::memcpy(va.bytes() + v * 24 + 4 * k, &x, 4); }

TEST(MeshFinite, FiniteArrayPasses) { EXPECT_FALSE(firstNonFinite(fourVertices()).has_value()); }

TEST(MeshFinite, NamesTheFirstBadPositionOrNormal) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  VtxAr a = fourVertices();
  putFloat(a, 3, 4, inf);  // normal of vertex 3 (lines)
  putFloat(a, 1, 2, nan);  // position of vertex 1 (points, drawn first)
  auto m = firstNonFinite(a);
  ASSERT_TRUE(m.has_value());
  EXPECT_NE(m->find("non-finite position (1, 1, nan) at vertex 1"), std::string::npos) << *m;
  EXPECT_NE(m->find("4 vertices, format v3n3"), std::string::npos) << *m;

  VtxAr b = fourVertices();
  putFloat(b, 3, 4, -inf);
  m = firstNonFinite(b);
  ASSERT_TRUE(m.has_value());
  EXPECT_NE(m->find("non-finite normal (0, -inf, 1) at vertex 3"), std::string::npos) << *m;
}

TEST(MeshFinite, OnlyDrawnVerticesCount) {
  VtxAr a = fourVertices({{GL_LINES, {{0, 2}}}});
  putFloat(a, 3, 0, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(firstNonFinite(a).has_value());
}

TEST(MeshFinite, RangeOutsideTheBuffer) {
  auto m = firstNonFinite(fourVertices({{GL_LINES, {{3, 2}}}}));
  ASSERT_TRUE(m.has_value());
  EXPECT_NE(m->find("range (3, 2) reaches outside its 4 vertices"), std::string::npos) << *m;
}

}  // namespace
