/*
 * Builds line geometry as plain vertex lists and draws it with immediate-mode GL_LINES. Because
 * the builders make no GL calls, the vertex order can be checked without a context.
 */
#include "fx/wire.hpp"

#include <GL/gl.h>

#include "gl/misc.hpp"

namespace fx {

std::array<Vec3, 24> wireCuboidVertices(float x, float y, float z) {
  // Each of the 24 vertices is then a sign choice of x, y and z. Each consecutive pair is one
  // edge.
  const float nx = -x, ny = -y, nz = -z;
  return {{{nx, ny, nz}, {x, ny, nz}, {nx, y, nz}, {x, y, nz}, {nx, ny, z}, {x, ny, z}, {nx, y, z}, {x, y, z},
           {nx, ny, nz}, {nx, y, nz}, {x, ny, nz}, {x, y, nz}, {nx, ny, z}, {nx, y, z}, {x, ny, z}, {x, y, z},
           {nx, ny, nz}, {nx, ny, z}, {x, ny, nz}, {x, ny, z}, {nx, y, nz}, {nx, y, z}, {x, y, nz}, {x, y, z}}};
}

void wireCuboid(float x, float y, float z) {
  glBegin(GL_LINES);
  for (const Vec3& v : wireCuboidVertices(x, y, z)) gl::glVertex3(v);
  glEnd();
}

Lattice horizonLatticeLines(float size, int32_t n) {
  Lattice l;
  // n = 0 would divide by zero; it draws nothing, like a negative n.
  if (n <= 0) return l;
  // Example: size 10, n 5 gives step 2 and lines at -10, -8, ..., 10. That is 11 lines, or 22
  // vertices, per set.
  const float step = size / static_cast<float>(n);
  const float far = static_cast<float>(n) * step;
  // A 64-bit counter lets i step past n even when n is INT32_MAX. A 32-bit i <= n would never end
  // there.
  for (int64_t i = -int64_t{n}; i <= n; ++i) {
    const float c = static_cast<float>(i) * step;
    l.alongX.push_back({-far, 0.0f, c});
    l.alongX.push_back({far, 0.0f, c});
    l.alongZ.push_back({c, 0.0f, -far});
    l.alongZ.push_back({c, 0.0f, far});
  }
  return l;
}

void horizonLattice(float size, int32_t n) {
  glColor3f(1.0f, 1.0f, 1.0f);
  const Lattice l = horizonLatticeLines(size, n);
  glBegin(GL_LINES);
  for (const Vec3& v : l.alongX) glVertex3f(v.x, v.y, v.z);
  glEnd();
  glBegin(GL_LINES);
  for (const Vec3& v : l.alongZ) glVertex3f(v.x, v.y, v.z);
  glEnd();
}

}  // namespace fx
