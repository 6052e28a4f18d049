// The two-pass hole drawing: a depth-only pass with "firstpass", then a blended pass on
// the same depth with the caller's program, which gets a ring around the window centre
// and a minimum alpha. The second crusher's hole sub-scene draws its nested copies with it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "mesh/vtxar.hpp"
#include "scenes/services.hpp"

namespace scenes {

// Sets up the projection (running the pre-action right after loading the identity) and
// the program's lights.
using ViewAction = std::function<void(const PreAction&)>;

// One copy of factor f, pass index i: the view scaled by f, depth pass, then hole pass.
void holePass(std::string_view program, const ViewAction& view, const mesh::VtxAr& object, float f, int32_t i);
// n copies with the factors x^(n-1), ..., x, 1 (x = group 0 slot 1, mapped 0..1, read once
// even when n <= 0, which draws nothing).
void kurd_ki_olajjal(int32_t n, std::string_view program, const ViewAction& view, const mesh::VtxAr& object);

}  // namespace scenes
