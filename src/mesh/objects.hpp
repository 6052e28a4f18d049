// Mesh generators: the textured box, the bevelled box and the cylinder. Each builds
// a list of (primitive mode, vertices) pairs and hands it to the filler of its format.
//
// Windings: with the flag off every polygon runs counter-clockwise seen from outside
// (GL's default front face); the flag reverses every polygon. Normals always point
// outward and are constants or exact formulas.
#pragma once
#include <array>

#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace mesh {

// Corner k of the box: bit 0 picks the side of x, bit 1 of y, bit 2 of z (a set bit
// the positive half extent, a clear bit the extent times -1).
Vec3 cuboidCorner(int k, float sx, float sy, float sz);

struct CuboidFace {
  int a, b, c, d;  // a->b and c->d run along u, a->c and b->d along v; the quad is a, b, d, c
};
struct CuboidNormal {
  Vec3 n;
  bool ccw;  // the quad a, b, d, c runs counter-clockwise seen from outside
};
struct CuboidEdge {
  int c1, c2;  // corners, in this order
  int f1, f2;  // the two faces that meet along the edge
};

extern const std::array<CuboidFace, 6> cuboidFaces;
extern const std::array<CuboidNormal, 6> cuboidNormals;
extern const std::array<CuboidEdge, 12> cuboidEdges;
extern const std::array<Vec2, 4> quadTexCoords;  // a, b, d, c

// The box spanning -s..s on each axis: 24 vertices (position, normal, texture
// coordinate of unit 0), drawn as one range of quads.
VtxAr vaCuboid_p(bool flag, float sx, float sy, float sz);
VtxAr vaCuboid(float sx, float sy, float sz);
VtxAr vaCube_p(bool flag, float s);
VtxAr vaCube(float s);

// The box with its edges and corners cut off flat by `bevel`: 96 position-and-normal
// vertices, 8 corner triangles (0-23), then 6 face quads and 12 edge quads (24-95).
VtxAr vaCuboidNice_p(bool flag, float sx, float sy, float sz, float bevel);

// A cylinder around the z axis from -h to h of radius r with n segments, the columns
// turned by phase/n of a turn; the side is one quad strip, the optional caps one
// triangle fan each (top cap first in the buffer).
VtxAr vaCylinder_p(float phase, bool caps, int32_t n, float h, float r);
VtxAr vaCylinder(bool caps, int32_t n, float h, float r);

}  // namespace mesh
