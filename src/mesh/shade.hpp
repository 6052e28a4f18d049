// Baked lighting: per-vertex colours computed once from the normals, a list of
// directional lights and an ambient term, written over the normals in place.
#pragma once
#include <vector>

#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace mesh {

struct Light {
  Vec3 light_pos;  // direction towards the light (not normalised: its length scales the light)
  Vec3 light_col;  // red, green, blue; not clamped
};

// Stored form: 24 bytes, direction then colour, six floats.
constexpr int kLightSize = 24;
void pokeLight(void* p, const Light& l);
void pokeLightByteOff(void* p, std::ptrdiff_t off, const Light& l);
void pokeLightElemOff(void* p, std::ptrdiff_t i, const Light& l);
// Lights cannot be read back from memory: each read ends the process.
[[noreturn]] Light peekLight(const void* p);
[[noreturn]] Light peekLightByteOff(const void* p, std::ptrdiff_t off);
[[noreturn]] Light peekLightElemOff(const void* p, std::ptrdiff_t i);

// Each vertex's colour: the sum over the lights of max(0, n.d)^2 times the light's
// colour, plus w times the ambient (x, y, z). The colour replaces the normal in the
// shared buffer; the returned array calls every 12-byte normal attribute a colour.
VtxAr vaShadeInPlace(const std::vector<Light>& lights, Vec4 ambient, const VtxAr& va);

}  // namespace mesh
