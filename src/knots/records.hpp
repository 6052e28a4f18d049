// The records that carry a modular knot from its construction to the screen, and the
// fixed layouts in which their arrays cross to the numeric kernels.
//
//   OrbitSample  point on the 3-sphere and its companion point     32 bytes (8 floats)
//   Frame4D      point, tangent, normal, binormal                  64 bytes (16 floats)
//   Frame3D      centre, first ring axis, second ring axis         36 bytes (9 floats)
//
// Every element is its vectors back to back, each vector its components x first; an
// array of n elements is exactly n times the element size, with nothing in between.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace knots {

struct OrbitSample {
  Vec4 point;   // the orbit point
  Vec4 second;  // the companion point, one flow step further from the trefoil
  bool operator==(const OrbitSample&) const = default;
};

struct Frame4D {
  Vec4 point, tangent, normal, binormal;
  bool operator==(const Frame4D&) const = default;
};

// One cross-section of a tube: a ring vertex at angle a is
// centre + radius * (cos a * normal + sin a * binormal).
struct Frame3D {
  Vec3 centre, normal, binormal;
  bool operator==(const Frame3D&) const = default;
};

static_assert(sizeof(OrbitSample) == 32 && sizeof(Frame4D) == 64 && sizeof(Frame3D) == 36);
static_assert(alignof(OrbitSample) == 4 && alignof(Frame4D) == 4 && alignof(Frame3D) == 4);
static_assert(std::is_trivially_copyable_v<Frame4D> && std::is_standard_layout_v<Frame4D>);
static_assert(std::is_trivially_copyable_v<Frame3D> && std::is_standard_layout_v<Frame3D>);
static_assert(std::is_trivially_copyable_v<OrbitSample> && std::is_standard_layout_v<OrbitSample>);

// How the orbit of one knot is pushed off the trefoil: op_count2 damped steps first,
// then op_count1 full steps of length op_epsilon (a count of 0 or less takes none).
struct OrbitParam {
  float op_epsilon = 0.0f;
  int32_t op_count1 = 0;
  int32_t op_count2 = 0;
};

// One knot tube ready to draw. Built once (mkModular) and only read afterwards; the
// vertex buffer is rewritten completely by every vaModular call for the knot, and every
// vertex array made from the knot shares it.
//
// Invariants: modular_nvtx = modular_n * 2 * (modular_k + 1); the buffers hold n frames,
// n floats and modular_nvtx vertices of 24 bytes; strip i of the quad-strip ranges covers
// vertices i * 2 (k + 1) to (i + 1) * 2 (k + 1) - 1.
struct Modular {
  int32_t modular_n = 0;
  std::shared_ptr<const Frame4D[]> modular_fptr;  // n frames, cyclic
  std::shared_ptr<const float[]> modular_steps;   // n sample parameters (never read again)
  mesh::Buffer modular_arptr;                     // n * 2 (k + 1) position-and-normal vertices
  int32_t modular_k = 0;                          // segments around the tube
  std::shared_ptr<const mesh::ElemMap> modular_elems;
  std::shared_ptr<const mesh::ElemsPMap> modular_elems_p;
  int32_t modular_nvtx = 0;

  std::span<const Frame4D> frames() const;
  // The vertex buffer as floats (6 a vertex).
  std::span<float> vertexFloats() const;
};

// ---- fixed-layout storage

// Element i of an array at p (byte i * sizeof(T)); memcpy, so any 4-byte aligned address.
template <class T>
  requires std::is_trivially_copyable_v<T>
void pokeElem(void* p, std::size_t i, const T& v) {
  std::memcpy(static_cast<unsigned char*>(p) + i * sizeof(T), &v, sizeof(T));
}
template <class T>
  requires std::is_trivially_copyable_v<T>
T peekElem(const void* p, std::size_t i) {
  T v;
  std::memcpy(&v, static_cast<const unsigned char*>(p) + i * sizeof(T), sizeof(T));
  return v;
}

// A list written into memory, element i at byte i * sizeof(T).
template <class T>
void pokeArray(void* p, const std::vector<T>& xs) {
  if (!xs.empty()) std::memcpy(p, xs.data(), xs.size() * sizeof(T));
}
// n elements read back into a list.
template <class T>
std::vector<T> peekArray(std::size_t n, const void* p) {
  std::vector<T> out(n);
  if (n) std::memcpy(out.data(), p, n * sizeof(T));
  return out;
}
// A temporary array holding the list, for the duration of action(span).
template <class T, class F>
auto withArray(const std::vector<T>& xs, F&& action) {
  const std::vector<T> tmp(xs);
  return std::forward<F>(action)(std::span<const T>(tmp));
}
// A temporary array of n elements (value-initialised), for the duration of action(span).
template <class T, class F>
auto allocaArray(std::size_t n, F&& action) {
  std::vector<T> tmp(n);
  return std::forward<F>(action)(std::span<T>(tmp));
}

}  // namespace knots
