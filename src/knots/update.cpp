/*
 * Rebuilds a knot tube each frame. rotmatrix4D composes three plane rotations; vaModular rotates
 * and projects the knot's 4-D frames into a per-thread scratch of 3-D frames, sweeps them into the
 * knot's shared vertex buffer, and wraps that buffer in a vertex array. to3D_p is the allocating
 * list form of the projection.
 */
#include "knots/update.hpp"

#include "knots/kernels.hpp"

namespace knots {

Mat4 rotmatrix4D(float a, float b, float c) {
  const Vec2 ca = sincosv(a), cb = sincosv(b), cc = sincosv(c);  // (cos, sin)
  // Each factor is the identity outside its own plane; a = 0 makes rxw the identity.
  const Mat4 rxw{{ca.x, 0, 0, ca.y}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-ca.y, 0, 0, ca.x}};
  const Mat4 ryw{{1, 0, 0, 0}, {0, cb.x, 0, cb.y}, {0, 0, 1, 0}, {0, -cb.y, 0, cb.x}};
  const Mat4 rzw{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, cc.x, cc.y}, {0, 0, -cc.y, cc.x}};
  return (rxw * ryw) * rzw;
}

mesh::VtxAr vaModular(const Mat4& rotation, const Modular& knot, float radius) {
  const std::array<float, 16> R = glMatrix(rotation);
  // A negative count is held to 0, so the size conversion cannot wrap.
  const auto n = static_cast<std::size_t>(knot.modular_n > 0 ? knot.modular_n : 0);
  // The projected frames live only inside this call; the scratch keeps its capacity.
  thread_local std::vector<Frame3D> scratch;
  // The scratch only grows; the span takes exactly n elements, so the kernels' exact-size check
  // passes even when the scratch is larger.
  if (scratch.size() < n) scratch.resize(n);
  const std::span<Frame3D> projected(scratch.data(), n);
  c_frame_4d_to_3d(R, knot.modular_n, knot.frames(), projected);
  c_frame_3d_to_v3n3(knot.modular_n, knot.modular_k, projected, knot.vertexFloats(), radius);
  mesh::VtxAr va;
  // The array shares the knot's buffer and element maps; stride 24 is six floats, position then
  // normal.
  va.arptr = knot.modular_arptr;
  va.stride = 24;
  va.nvtx = knot.modular_nvtx;
  va.stuff = mesh::v3n3();
  va.elems = knot.modular_elems;
  va.elems_p = knot.modular_elems_p;
  return va;
}

std::vector<Frame3D> to3D_p(const Mat4& rotation, const std::vector<Frame4D>& frames) {
  std::vector<Frame3D> out(frames.size());
  c_frame_4d_to_3d(glMatrix(rotation), static_cast<int32_t>(frames.size()), frames, out);
  return out;
}

}  // namespace knots
