// Small readers shared by the mesh tests.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "failure_of.hpp"
#include "base/failure.hpp"
#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace meshtest {

using ::failureOf;

// Float k of vertex v.
inline float at(const mesh::VtxAr& va, int v, int k) {
  float f;
  std::memcpy(&f, va.bytes() + static_cast<std::ptrdiff_t>(v) * va.stride + 4 * k, sizeof f);
  return f;
}
inline Vec3 vec3At(const mesh::VtxAr& va, int v, int k) { return {at(va, v, k), at(va, v, k + 1), at(va, v, k + 2)}; }
inline void put(const mesh::VtxAr& va, int v, int k, float f) {
  std::memcpy(va.bytes() + static_cast<std::ptrdiff_t>(v) * va.stride + 4 * k, &f, sizeof f);
}

// "(first,count)" pairs of one mode, "" when the mode is absent.
inline std::string ranges(const mesh::ElemMap& m, GLenum mode) {
  auto it = m.find(mode);
  if (it == m.end()) return "";
  std::string s;
  for (const mesh::Elem& e : it->second) s += "(" + std::to_string(e.first) + "," + std::to_string(e.count) + ")";
  return s;
}
inline std::string packed(const mesh::ElemsPMap& m, GLenum mode) {
  auto it = m.find(mode);
  if (it == m.end()) return "";
  std::string s;
  for (int i = 0; i < it->second.primcnt; ++i)
    s += "(" + std::to_string(it->second.first_p[i]) + "," + std::to_string(it->second.count_p[i]) + ")";
  return s;
}

// The message of the failure that f ends with, or "" when it returns.

}  // namespace meshtest
