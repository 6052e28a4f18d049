// A readable description of a vertex array on standard output (a debugging aid).
#pragma once
#include <string>

#include "mesh/vtxar.hpp"

namespace mesh {

// "nvtx = N ; stride = S", the format, the element map, and with `vertices` one line
// per vertex holding its stride / 4 floats.
std::string vaDumpText(const VtxAr& va, bool vertices);
void vaPrint(const VtxAr& va, bool vertices);

// A float as the dump writes it: shortest digits that read back to the same float,
// plain notation from 0.1 up to 10^7, else d.ddde<exp>; "NaN", "Infinity".
std::string showFloat(float v);

}  // namespace mesh
