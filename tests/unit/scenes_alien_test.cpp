// The alien cube meshes, built without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "failure_of.hpp"
#include "mesh/ops.hpp"
#include "scenes/alien.hpp"

using namespace scenes;

namespace {
Vec3 position(const mesh::VtxAr& va, int32_t i) {
  Vec3 p;
  std::memcpy(&p, va.bytes() + static_cast<std::ptrdiff_t>(i) * va.stride, sizeof p);
  return p;
}
Vec3 normalAt(const mesh::VtxAr& va, int32_t i) {
  Vec3 n;
  std::memcpy(&n, va.bytes() + static_cast<std::ptrdiff_t>(i) * va.stride + 12, sizeof n);
  return n;
}
// The centre of box `box` (96 vertices each) as the mean of its vertices.
Vec3 boxCentre(const mesh::VtxAr& va, int32_t box) {
  Vec3 s{0, 0, 0};
  for (int32_t i = 0; i < 96; ++i) s = s + position(va, box * 96 + i);
  return s * (1.0f / 96.0f);
}
}  // namespace

TEST(AlienGeometry, ArcPiecesAndMirror) {
  const mesh::VtxAr up = mkAlienArc(false, 26, true);
  const mesh::VtxAr down = mkAlienArc(false, 26, false);
  ASSERT_EQ(up.nvtx, 27 * 96);
  ASSERT_EQ(up.stride, 24);
  struct {
    int32_t i;
    float x, y;
  } pieces[] = {{0, 1, 1}, {1, 0.791522f, 0.970565f}, {13, -0.152704f, 0.163679f}, {26, -0.004569f, -0.016848f}};
  for (auto p : pieces) {
    const Vec3 c = boxCentre(up, p.i);
    EXPECT_NEAR(c.x, p.x, 2e-5f) << p.i;
    EXPECT_NEAR(c.y, p.y, 2e-5f) << p.i;
    EXPECT_NEAR(c.z, 0.0f, 1e-6f) << p.i;
  }
  // Piece 0 is the template box unscaled: it reaches 0.1 from its centre.
  float reach = 0;
  for (int32_t i = 0; i < 96; ++i) reach = std::fmax(reach, position(up, i).z);
  EXPECT_FLOAT_EQ(reach, 0.1f);
  // Turn false mirrors the arm across y = 0: every vertex of a box has its mirror image
  // among the vertices of the same box of the other arm.
  for (int32_t box : {0, 5, 26}) {
    for (int32_t i = 0; i < 96; ++i) {
      const Vec3 a = position(up, box * 96 + i);
      bool found = false;
      for (int32_t j = 0; j < 96 && !found; ++j) {
        const Vec3 b = position(down, box * 96 + j);
        found = std::fabs(b.x - a.x) < 1e-5f && std::fabs(b.y + a.y) < 1e-5f && std::fabs(b.z - a.z) < 1e-5f;
      }
      EXPECT_TRUE(found) << box << " " << i;
    }
  }
  EXPECT_NE(failureOf([] { mkAlienArc(false, 0, true); }), "");
}

TEST(AlienGeometry, SideAndCubes) {
  const mesh::VtxAr side = mkAlienSide(false, 26, true);
  ASSERT_EQ(side.nvtx, 108 * 96);
  // Arm j is arm 0 turned by j quarter turns; the face lies at z = 1.
  const Vec3 c0 = boxCentre(side, 0), c1 = boxCentre(side, 27);
  EXPECT_NEAR(c0.x, 1.0f, 1e-5f);
  EXPECT_NEAR(c0.y, 1.0f, 1e-5f);
  EXPECT_NEAR(c0.z, 1.0f, 1e-5f);
  EXPECT_NEAR(c1.x, -1.0f, 1e-5f);
  EXPECT_NEAR(c1.y, 1.0f, 1e-5f);

  const mesh::VtxAr single = mkSingleAlien();
  EXPECT_EQ(single.nvtx, 62208);
  const mesh::VtxAr twice = mkDoubleAlien();
  ASSERT_EQ(twice.nvtx, 124416);
  // The six faces sit on +z, +x, +y, then -z, -x, -y.
  const Vec3 faceCentres[6] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
  const int faceAxis[6] = {2, 0, 1, 2, 0, 1};
  for (int f = 0; f < 6; ++f) {
    const Vec3 c = boxCentre(single, f * 108);
    const float on[3] = {c.x, c.y, c.z};
    const float want[3] = {faceCentres[f].x, faceCentres[f].y, faceCentres[f].z};
    EXPECT_NEAR(on[faceAxis[f]], want[faceAxis[f]], 1e-5f) << f;
  }
  // The outer cube of the double is the single cube, on a buffer of its own.
  EXPECT_NE(twice.bytes(), single.bytes());
  EXPECT_EQ(std::memcmp(twice.bytes(), single.bytes(), static_cast<std::size_t>(single.byteSize())), 0);
  // Every inner vertex is its source vertex of the flag-true cube times -0.75; normals flip.
  const mesh::VtxAr source = mkAlienCube(true, 26);
  for (int32_t i = 0; i < source.nvtx; i += 13) {
    const Vec3 a = position(source, i), b = position(twice, 62208 + i);
    EXPECT_EQ(b, a * -0.75f) << i;
    const Vec3 na = normalAt(source, i), nb = normalAt(twice, 62208 + i);
    EXPECT_NEAR(nb.x, -na.x / norm(na), 1e-5f);
  }
  // Moving one mesh in place leaves the other untouched.
  const float before = position(twice, 5).x;
  mesh::vaAct4v(m4_translate(Vec3{1, 0, 0}), single);
  EXPECT_EQ(position(twice, 5).x, before);
}

TEST(AlienGeometry, CubeCircle) {
  const mesh::VtxAr one = mkCubeCircle(1);
  ASSERT_EQ(one.nvtx, 24);
  Vec3 s{0, 0, 0};
  for (int32_t i = 0; i < 24; ++i) s = s + position(one, i);
  EXPECT_NEAR(s.x / 24, 0.7f, 1e-6f);
  const mesh::VtxAr four = mkCubeCircle(4);
  ASSERT_EQ(four.nvtx, 96);
  const Vec3 want[4] = {{0.7f, 0, 0}, {0, 0.7f, 0}, {-0.7f, 0, 0}, {0, -0.7f, 0}};
  for (int b = 0; b < 4; ++b) {
    Vec3 c{0, 0, 0};
    for (int32_t i = 0; i < 24; ++i) c = c + position(four, b * 24 + i);
    EXPECT_NEAR(c.x / 24, want[b].x, 1e-5f) << b;
    EXPECT_NEAR(c.y / 24, want[b].y, 1e-5f) << b;
  }
}
