// Line helpers for scene code: the edges of a box and a ground grid.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "math/vec.hpp"

namespace fx {

// The 24 vertices of the 12 edges of the box with corners (+-x, +-y, +-z): the x-parallel
// edges ordered by their (y, z) signs (-,-), (+,-), (-,+), (+,+), then the y-parallel ones
// by (x, z), then the z-parallel ones by (x, y); each from its negative end.
std::array<Vec3, 24> wireCuboidVertices(float x, float y, float z);
// One GL_LINES primitive of those vertices; sets no other state.
void wireCuboid(float x, float y, float z);

// The grid's two line sets: for i = -n..n, (-n step, 0, i step)-(n step, 0, i step), then
// (i step, 0, -n step)-(i step, 0, n step), step = size / n. n <= 0 gives none.
struct Lattice {
  std::vector<Vec3> alongX, alongZ;
};
Lattice horizonLatticeLines(float size, int32_t n);
// White, then the two GL_LINES primitives (empty ones when n <= 0).
void horizonLattice(float size, int32_t n);

}  // namespace fx
