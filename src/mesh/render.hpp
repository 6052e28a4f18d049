// Drawing a vertex array with client-side arrays: one client array per attribute,
// pointed into the interleaved buffer, then one multi-draw call per primitive mode.
//
// Client-array state belongs to vaRender alone. It resets the arrays it can use at the
// start of each call (vertex, normal, colour, secondary colour, and texture coordinates
// on units 0 to 3), not at the end: afterwards exactly the arrays of the drawn format
// stay enabled, pointing into its buffer, and the client-active texture unit is that of
// the format's last texture attribute (unit 3 when it has none).
#pragma once
#include <functional>

#include "mesh/vtxar.hpp"

namespace mesh {

// Draws va; the GL context must be current. Reads neither nvtx nor elems: it draws
// what elems_p holds.
void vaRender(const VtxAr& va);

// Run on every array vaRender is about to draw, before any GL call (none by default;
// the capture tool's --check-finite installs one, an empty function removes it).
void setDrawCheck(std::function<void(const VtxAr&)> check);

}  // namespace mesh
