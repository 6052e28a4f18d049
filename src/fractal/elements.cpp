/*
 * Builds the fractal's element meshes and shared tables. An element is made from the cube and tube
 * templates, placed by the three matrices of placement. It is written either into a new vertex
 * array or straight into caller bytes. The reference element supplies the vertex count and byte
 * size behind the 456-slot range maps and the single buffer. All of these are function-local
 * statics made on first use, and elems_p_level3 reads elems_level3.
 */
#include "fractal/elements.hpp"

#include <string>
#include <utility>
#include <vector>

#include "base/failure.hpp"
#include "mesh/objects.hpp"
#include "mesh/ops.hpp"

namespace fractal {

const mesh::VtxAr& vacso() {
  static const mesh::VtxAr tube =
      mesh::vaAct4(m4_rotate(1.5707964f, Vec3{0.0f, 1.0f, 0.0f}), mesh::vaCylinder(false, 10, 1.7f, 0.4f));
  return tube;
}

const mesh::VtxAr& vacube() {
  static const mesh::VtxAr cube = mesh::vaCuboid_p(false, 1.0f, 1.0f, 1.0f);
  return cube;
}

namespace {

// The three placements of an element: first cube, second cube, tube.
struct Placement {
  Mat4 first, second, tube;
};

Placement placement(float x, CubeDir dir) {
  const Vec3 d = dirv(dir);
  const Mat4 S = m4_scale(Vec3{x, x, x});
  const float k2 = x * 3.0f + 1.0f;
  // For x = 0.35: k2 = 2.05 and k3 = 1.525. Only the tube's matrix also carries cuberot(dir),
  // which lays it along the diagonal.
  const float k3 = x * 1.5f + 1.0f;
  return {S * m4_translate(d), S * m4_translate(k2 * d), (cuberot(dir) * S) * m4_translate(k3 * d)};
}

}  // namespace

mesh::VtxAr vaElement(float x, CubeDir dir) {
  const Placement p = placement(x, dir);
  // The inner lambda holds m by reference into p, which outlives the vaCopyAnd calls that use it.
  auto act = [](const Mat4& m) { return [&m](const mesh::VtxAr& a) { return mesh::vaAct4(m, a); }; };
  // The order first cube, second cube, tube must match the byte offsets used by vaElementInto.
  return mesh::vaConcat({mesh::vaCopyAnd(vacube(), act(p.first)), mesh::vaCopyAnd(vacube(), act(p.second)),
                         mesh::vaCopyAnd(vacso(), act(p.tube))});
}

void vaElementInto(float x, CubeDir dir, std::span<std::byte> dst) {
  const std::int64_t cubeBytes = vacube().byteSize(), tubeBytes = vacso().byteSize();
  // The needed size comes from the templates' own byte sizes and is checked before any byte is
  // written.
  if (static_cast<std::int64_t>(dst.size()) < 2 * cubeBytes + tubeBytes)
    base::errorCall("vaElementInto: " + std::to_string(dst.size()) + " bytes cannot hold an element of " +
                    std::to_string(2 * cubeBytes + tubeBytes));
  const Placement p = placement(x, dir);
  mesh::vaCopyAct4Into(p.first, vacube(), dst.data());
  // The second cube starts at cubeBytes and the tube at 2 * cubeBytes, the same layout as
  // vaElement's concatenation.
  mesh::vaCopyAct4Into(p.second, vacube(), dst.data() + cubeBytes);
  mesh::vaCopyAct4Into(p.tube, vacso(), dst.data() + 2 * cubeBytes);
}

const mesh::VtxAr& vaelem0() {
  static const mesh::VtxAr e = vaElement(0.35f, CubeDir{Sign::Positive, Sign::Positive, Sign::Positive});
  return e;
}

std::int32_t elem0nvtx() { return vaelem0().nvtx; }

std::int32_t elem0bytes() { return elem0nvtx() * kVertexBytes; }

const std::shared_ptr<const mesh::ElemMap>& elems_level3() {
  static const std::shared_ptr<const mesh::ElemMap> m =
      mesh::shareElems(mesh::replicateElems(nelements_level3, elem0nvtx(), vaelem0().elemMap()));
  return m;
}

const std::shared_ptr<const mesh::ElemsPMap>& elems_p_level3() {
  static const std::shared_ptr<const mesh::ElemsPMap> m = mesh::shareElemsP(mesh::toElemsPMap(*elems_level3()));
  return m;
}

const std::shared_ptr<const mesh::Format>& fractalFormat() {
  static const std::shared_ptr<const mesh::Format> f = mesh::shareFormat(
      {mesh::Ar{mesh::AType::vertex(), 12, 0}, mesh::Ar{mesh::AType::normal(), 12, 12}});
  return f;
}

const mesh::Buffer& kockafptr() {
  // With elem0bytes at 2240, the size is 456 * 2240 = 1,021,440 bytes, the same as
  // kKockafptrBytes.
  static const mesh::Buffer buf = mesh::newBuffer(std::int64_t{nelements_level3} * elem0bytes());
  return buf;
}

base::Cell<std::optional<ElementTable>>& elements() {
  static base::Cell<std::optional<ElementTable>> cell;
  return cell;
}

}  // namespace fractal
