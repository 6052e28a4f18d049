// The finiteness check of what reaches the draw path: every position and normal of
// the vertices that an array's packed ranges draw.
#pragma once
#include <optional>
#include <string>

#include "mesh/vtxar.hpp"

namespace mesh {

// Nothing when every drawn vertex has a finite position and normal; otherwise a
// sentence naming the array (vertex count, format, ranges) and the first bad vertex,
// or the first range that reaches outside the buffer.
std::optional<std::string> firstNonFinite(const VtxAr& va);

// The format as a short text: "v3n3t2@0".
std::string shortFormat(const Format& f);

}  // namespace mesh
