// The drawable objects of the crusher scenes: the object kinds, the selector that turns
// one into the vertex array to draw, and the wrappers that build those arrays.
#pragma once
#include <cstdint>
#include <variant>

#include "mesh/vtxar.hpp"
#include "scenes/materials.hpp"

namespace scenes {

struct Alien {
  bool doubled;  // false: the single cube, true: the double cube
};
struct Cso {
  int32_t index;  // knot tube 0..4
};
struct FraktalKocka {};
struct CannedFraktal {};
struct Mobius {};
using Ojjekt = std::variant<Alien, Cso, FraktalKocka, CannedFraktal, Mobius>;

// The uniform scale that the selector applies first (1 for none).
float ojjektScale(const Ojjekt& o);

// Multiplies the current GL matrix by the object's uniform scale (never pushing or
// popping it) and returns the object's array; the caller draws it and restores the matrix.
mesh::VtxAr ojjektszelektor(const Ojjekt& o, const Materials& m);

// Knot tube i turned by the "modular" controls (group 1: slots 0..2 the 4D angles, slot 6
// the thickness), radius 0.05 exp(thickness). An index outside 0..4 ends the run.
mesh::VtxAr mycso(int32_t i);
// The tube radius for a thickness value.
float tubeRadius(float thickness);
// The fractal cube of the current music time (seconds) and the seven "fraktal" controls.
mesh::VtxAr myfraktal();
// The Moebius band: scales the current matrix by 1 / (w + 1) (group 0, slot 3) and builds
// the band with the radius 10 (w + 1) and the phase of group 0, slot 6.
mesh::VtxAr mymobius();
// The fractal cube of the parameters [0.7, 0.3, -0.8, 0.8, 0.3, 0.6, 0.0] at time 0 and
// depth 3, on a buffer of its own: built by precalc, held in the materials.
mesh::VtxAr buildCannedFraktal();
mesh::VtxAr cannedFraktal(const Materials& m);
// The current matrix times the uniform scale s.
void myscale(float s);

}  // namespace scenes
