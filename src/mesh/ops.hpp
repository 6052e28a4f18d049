// Operations on vertex arrays: in-place transforms and normalisation, copies,
// replication of ranges and concatenation.
//
// The in-place operations write the array's own buffer (every array over it sees the
// change) and return an array over the same buffer, so results can be chained. An
// operation that needs an attribute takes the first one of that kind in the format.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace mesh {

// Positions times m (w = 1); normals, when there are any, times m's upper 3x3 part
// in the same pass, not renormalised.
VtxAr vaAct4(const Mat4& m, const VtxAr& va);
// Positions times m; normals untouched.
VtxAr vaAct4v(const Mat4& m, const VtxAr& va);
// Normals times m's upper 3x3 part, optionally brought back to unit length.
VtxAr vaAct4n(const Mat4& m, bool renormalise, const VtxAr& va);
// Every normal scaled to unit length (one float reciprocal length per vertex).
VtxAr vaNormalize(const VtxAr& va);
VtxAr vaTranslate(Vec3 v, const VtxAr& va);
VtxAr vaRotate(float angle, Vec3 axis, const VtxAr& va);
// Positions scaled by s; normals by 1/s and renormalised (they stay perpendicular).
VtxAr vaScale(Vec3 s, const VtxAr& va);
// Positions and normals scaled by s; normals not renormalised.
VtxAr vaScale_p(Vec3 s, const VtxAr& va);
// Normals scaled by s, not renormalised; positions untouched.
VtxAr vaScaleNormals(Vec3 s, const VtxAr& va);

// A copy of va over a new buffer of its own (stride x nvtx bytes); format and ranges shared.
VtxAr vaCopy(const VtxAr& va);
// Runs f on a copy of va and returns f's result.
template <class F>
auto vaCopyAnd(const VtxAr& va, F&& f) {
  return std::forward<F>(f)(vaCopy(va));
}
// Runs f on a copy of va and returns the copy.
template <class F>
VtxAr vaCopyAnd_p(const VtxAr& va, F&& f) {
  VtxAr c = vaCopy(va);
  std::forward<F>(f)(c);
  return c;
}

// The per-frame form of copying an array and transforming the copy with vaAct4:
// writes src's stride x nvtx bytes to dst (which must hold that many, and must not
// overlap src), then transforms them there. Allocates nothing.
void vaCopyAct4Into(const Mat4& m, const VtxAr& src, std::byte* dst);

// Every mode's ranges repeated n times, copy i shifted by i x step vertices (copies stop
// before an offset that leaves the 32-bit range).
ElemMap replicateElems(int32_t n, int32_t step, const ElemMap& elems);

// Joins arrays of one format into one new array: vertices in list order, each range
// shifted by the vertices before its array; within a mode the later inputs' ranges
// come first. Inputs must share their attribute list and their stride.
VtxAr vaConcat(const std::vector<VtxAr>& arrays);

}  // namespace mesh
