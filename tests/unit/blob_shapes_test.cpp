// The blob kit's shape helpers: quads, walls, flips, sphere points and the utilities.
#include <gtest/gtest.h>

#include <cmath>

#include "blob/shapes.hpp"

using namespace blob;

namespace {

// The cross product of the two edges from a points to the side from which a, b, c run
// counterclockwise, and its length is twice the area.
Vec3 facing(const Tri& t) { return cross(t.b - t.a, t.c - t.a); }

}  // namespace

TEST(Shapes, AxisQuads) {
  // The unit quad at z 0 splits along the diagonal from (0, 0) to (1, 1) into two triangles that
  // both start at the first corner.
  EXPECT_EQ(mk_quad_xy({0, 1}, {0, 1}, 0),
            (std::vector<Tri>{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}));
  // mk_quad_yz takes x first, then the y and z ranges.
  EXPECT_EQ(mk_quad_yz(2, {0, 1}, {0, 1}),
            (std::vector<Tri>{{{2, 0, 0}, {2, 1, 0}, {2, 1, 1}}, {{2, 0, 0}, {2, 1, 1}, {2, 0, 1}}}));
  const auto xz = mk_quadN_xz({0, 1}, 0, {0, 1});
  // vn2v drops the normals and keeps the positions, and every vertex of the xz quad has the normal
  // ny.
  EXPECT_EQ(vn2v(xz), (std::vector<Tri>{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, {{0, 0, 0}, {1, 0, 1}, {0, 0, 1}}}));
  for (const TriN& t : xz) EXPECT_TRUE(t.a.normal == ny && t.b.normal == ny && t.c.normal == ny);
  // xy and yz quads face their normals; xz quads face away from theirs; reversed bounds
  // reverse the facing.
  for (const Tri& t : mk_quad_xy({0, 1}, {0, 1}, 0)) EXPECT_GT(dot(facing(t), nz), 0.0f);
  for (const Tri& t : mk_quad_yz(0, {0, 1}, {0, 1})) EXPECT_GT(dot(facing(t), nx), 0.0f);
  for (const TriN& t : xz) EXPECT_LT(dot(facing({t.a.pos, t.b.pos, t.c.pos}), ny), 0.0f);
  // Swapping the x bounds from {0, 1} to {1, 0} turns the facing from +z to -z.
  for (const Tri& t : mk_quad_xy({1, 0}, {0, 1}, 0)) EXPECT_LT(dot(facing(t), nz), 0.0f);
  for (const TriN& t : mk_quadN_xy({0, 1}, {0, 1}, 0)) EXPECT_EQ(t.a.normal, nz);
  for (const TriN& t : mk_quadN_yz(0, {0, 1}, {0, 1})) EXPECT_EQ(t.c.normal, nx);
}

TEST(Shapes, Walls) {
  // The edge from (0, 0) to (1, 0) is raised between z -0.75 and 0.75, and each end keeps its own
  // normal up the wall.
  const auto w = extrudeN_z({-0.75f, 0.75f}, {{0, 0}, {1, 0}}, {{1, 0}, {0, 1}});
  const VertexN p0{{0, 0, -0.75f}, {1, 0, 0}}, q0{{1, 0, -0.75f}, {0, 1, 0}};
  const VertexN q1{{1, 0, 0.75f}, {0, 1, 0}}, p1{{0, 0, 0.75f}, {1, 0, 0}};
  EXPECT_EQ(w, (std::vector<TriN>{{p0, q0, q1}, {p0, q1, p1}}));
  // The wall faces the right-hand side of its edge seen from +z: here -y.
  for (const Tri& t : vn2v(w)) EXPECT_LT(dot(facing(t), ny), 0.0f);
  // An edge from (2, 3) to (2, 3) has no length, so its wall triangles have no area.
  for (const Tri& t : extrude_z({0, 1}, {2, 3}, {2, 3})) EXPECT_EQ(facing(t), (Vec3{0, 0, 0}));

  const Vec3 p{1, 0, 0}, q{0, 1, 0};
  // extrude_r scales p and q by each end of the range: 1 gives p and q, and 2 gives 2p and 2q.
  EXPECT_EQ(extrude_r({1, 2}, p, q), (std::vector<Tri>{{p, q, 2 * q}, {p, 2 * q, 2 * p}}));
  for (const Tri& t : extrude_r({1, 2}, p, q)) EXPECT_GT(dot(facing(t), cross(q, p)), 0.0f);
  const auto nr = extrudeN_r({1, 3}, {p, nz}, {q, nx});
  EXPECT_EQ(nr[0].c, (VertexN{3 * q, nx}));
  EXPECT_EQ(nr[1].c, (VertexN{3 * p, nz}));
  // The inputs are scaled to unit length first, so (5, 0, 0) and (0, 0.5, 0) act as p and q, and a
  // zero vector gives NaN coordinates.
  EXPECT_EQ(extrude_r_normalize({1, 2}, {5, 0, 0}, {0, 0.5f, 0}), extrude_r({1, 2}, p, q));
  EXPECT_TRUE(std::isnan(extrude_r_normalize({1, 2}, {0, 0, 0}, q)[0].a.x));
}

TEST(Shapes, OrientationMirrorAndUtilities) {
  const TriN t{{{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}}};
  // Flipping swaps the first two vertices and negates every normal, which is why the zeros are
  // signed, and flipping twice restores the triangle.
  const TriN f = changeOrientationN(t);
  EXPECT_EQ(f, (TriN{{{1, 0, 0}, {-0.f, -1, -0.f}}, {{0, 0, 0}, {-0.f, -0.f, -1}}, {{0, 1, 0}, {-1, -0.f, -0.f}}}));
  EXPECT_EQ(changeOrientationN(f), t);
  const Tri u{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_EQ(changeOrientation(u), (Tri{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(changeOrientation(changeOrientation(u)), u);

  // The second argument is reflected about the first: 2 * 1 - 3 = -1, and a value equal to the
  // mirror point stays put.
  EXPECT_EQ(mirroron(1, 3), -1.0f);
  EXPECT_EQ(mirroron(0.3f, 0.3f), 0.3f);

  EXPECT_EQ(sphere_hv(0, 0), (Vec3{1, 0, 0}));
  // A vertical 1 reaches y = 1 and a horizontal 0.25 reaches z = 1, while x is a tiny nonzero
  // value from float rounding, hence the near checks.
  const Vec3 pole = sphere_hv(0, 1), side = sphere_hv(0.25f, 0);
  EXPECT_NEAR(pole.x, -4.4e-8, 1e-9);
  EXPECT_EQ(pole.y, 1.0f);
  EXPECT_NEAR(side.x, -4.4e-8, 1e-9);
  EXPECT_EQ(side.z, 1.0f);
  // On the unit sphere the position and its normal come out equal.
  EXPECT_EQ(sphereN_hv(0.1f, 0.3f).first, sphereN_hv(0.1f, 0.3f).second);

  // sincos returns the cosine first and then the sine, for float and for double.
  EXPECT_EQ(sincos(0.0f), (std::pair<float, float>{1, 0}));
  EXPECT_EQ(sincos(0.5), (std::pair<double, double>{std::cos(0.5), std::sin(0.5)}));
  EXPECT_TRUE(vn2v({}).empty());
  const auto twice = [](int v) { return 2 * v; };
  // The first function goes to the first member and the second function to the second: 2 * 3 = 6
  // and 3 + 1 = 4.
  EXPECT_EQ(mkpairf(twice, [](int v) { return v + 1; }, std::pair{3, 3}), (std::pair{6, 4}));
  // lift3 applies one function to each member of a triple, and maplift2 does the same for every
  // pair in a list.
  EXPECT_EQ(lift3(twice, std::tuple{1, 2, 3}), (std::tuple{2, 4, 6}));
  EXPECT_EQ(maplift2(twice, std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}),
            (std::vector<std::pair<int, int>>{{2, 4}, {6, 8}}));
  EXPECT_TRUE(maplift3(twice, std::vector<std::tuple<int, int, int>>{}).empty());
}
