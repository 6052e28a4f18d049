// The fractal's element meshes and its one vertex buffer.
//
// An element is two small cubes joined by a tube, lying along one cube diagonal:
// 70 vertices of 32 bytes (position, normal, texture coordinate), the first cube at
// vertices 0-23, the second at 24-47, the tube at 48-69. Every frame's tree of 456
// elements is written into the fixed buffer kockafptr, slot i holding vertices
// 70 i .. 70 i + 69, and drawn with the precomputed ranges of all 456 slots.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "base/cell.hpp"
#include "fractal/cube_dir.hpp"
#include "mesh/vtxar.hpp"

namespace fractal {

// Element slots of the shared buffer: eight roots with 1 + 7 + 49 elements each.
inline constexpr std::int32_t nelements_level3 = 456;
inline constexpr std::int32_t kVertexBytes = 32;

// The tube: an open cylinder of radius 0.4 from -1.7 to 1.7 along x, 10 segments.
const mesh::VtxAr& vacso();
// The cube of half extent 1 centred at the origin.
const mesh::VtxAr& vacube();

// A new element of scale x towards dir: the cube scaled by x at d, the cube scaled by x
// at (3x + 1) d and the tube turned onto the diagonal, scaled by x, at (1.5x + 1) d.
// Normals come out with length x.
mesh::VtxAr vaElement(float x, CubeDir dir);
// The same vertices written into the first elem0bytes() bytes of dst; allocates
// nothing. A smaller dst is refused.
void vaElementInto(float x, CubeDir dir, std::span<std::byte> dst);

// The reference element (scale 0.35 towards (+, +, +)) and the sizes read from it.
const mesh::VtxAr& vaelem0();
std::int32_t elem0nvtx();   // 70
std::int32_t elem0bytes();  // 2240

// The ranges of all 456 slots: per slot the element's ranges shifted by 70 per slot.
const std::shared_ptr<const mesh::ElemMap>& elems_level3();
const std::shared_ptr<const mesh::ElemsPMap>& elems_p_level3();
// The position and normal of the 32-byte record (texture coordinates left undeclared).
const std::shared_ptr<const mesh::Format>& fractalFormat();

// The fixed vertex buffer: 456 element slots, allocated on first use, never moved.
const mesh::Buffer& kockafptr();
inline constexpr std::int64_t kKockafptrBytes = std::int64_t{nelements_level3} * 70 * kVertexBytes;

// The eight element templates of the latest build, entry k for the direction whose
// diridx is k; empty until the first build.
using ElementTable = std::array<mesh::VtxAr, 8>;
base::Cell<std::optional<ElementTable>>& elements();

// 1 + 2 (q + q^2 + ... + q^n) with q = 0.2 s + 0.35: the size of an n-level fractal.
template <class I, class F>
F kockafraktal_size(I n, F s) {
  const F q = F(0.2) * s + F(0.35);
  F sum = 0;
  F p = 1;
  for (I i = 1; i <= n; ++i) {
    p = p * q;
    sum = sum + p;
  }
  return F(1) + F(2) * sum;
}

}  // namespace fractal
