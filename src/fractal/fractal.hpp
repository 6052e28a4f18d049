// The recursive cube fractal: eight trees of elements, one per corner direction of a
// cube, each node turned about its corner by its control angles and three random values
// and carrying seven children, one towards every corner but the opposite one.
//
//   kockafraktal1 flag time depth params
//
// flag set:   the elements go into the shared buffer kockafptr; the result draws that
//             buffer and is valid until the next such call. Only depth 3 (456 elements,
//             exactly the buffer) is accepted. Once warm this allocates nothing.
// flag clear: every element is an array of its own; the result is their concatenation
//             (newest first) with unit normals, in a buffer of its own.
//
// params are seven control values: the base angle of the first turn ("csavar"), the
// base angles of the second and third turns ("willow1", "willow2"), the weights of the
// three random values ("rnd1".."rnd3") and the scaling control s (scale 0.2 s + 0.35).
#pragma once
#include <cstdint>
#include <span>

#include "fractal/records.hpp"
#include "mesh/vtxar.hpp"

namespace fractal {

// The reader of a child towards `child` of the node `parent`, whose pivoted rotation is
// P and whose own rotation is R.
KockaRead newcube(CubeDir child, const Mat4& P, const Mat4& R, const KockaRead& parent);

// Visits the node r and its whole subtree depth-first, each node's element before its
// children's, children in alldir order. Buffer mode (flag set) writes each element into
// the slot at s_ptr; list mode puts it in front of s_elements. Every node takes three
// random values and adds one to s_nelems.
void iter(bool flag, const KockaRead& r, KockaState& s);

// The root reader of direction d for a build with these arguments.
KockaRead rootReader(CubeDir d, float time, std::int32_t depth, std::span<const float> params);

mesh::VtxAr kockafraktal1(bool flag, float time, std::int32_t depth, std::span<const float> params);

}  // namespace fractal
