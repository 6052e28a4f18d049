/*
 * Turns an object variant into the vertex array to draw. Aliens and the canned fractal come from
 * prebuilt materials, while knot tubes, the live fractal and the Moebius band are built from the
 * current control values. The selector scales the current GL matrix before building, so the caller
 * must restore the matrix afterwards.
 */
#include "scenes/objects.hpp"

#include <GL/gl.h>

#include <cmath>
#include <optional>

#include "scenes/services.hpp"

namespace scenes {

float ojjektScale(const Ojjekt& o) {
  if (std::holds_alternative<FraktalKocka>(o) || std::holds_alternative<CannedFraktal>(o)) return 0.4f;
  if (std::holds_alternative<Mobius>(o)) return 0.9f;
  return 1.0f;
}

mesh::VtxAr ojjektszelektor(const Ojjekt& o, const Materials& m) {
  if (const auto* a = std::get_if<Alien>(&o)) return a->doubled ? m.doublealien.get() : m.singlealien.get();
  if (const auto* c = std::get_if<Cso>(&o)) return mycso(c->index);
  // Only the fractal kinds and Mobius reach this line, so aliens and tubes are drawn unscaled.
  // Mobius gets 0.9 here, then a further 1 / (w + 1) inside mymobius.
  myscale(ojjektScale(o));
  if (std::holds_alternative<FraktalKocka>(o)) return myfraktal();
  if (std::holds_alternative<CannedFraktal>(o)) return cannedFraktal(m);
  return mymobius();
}

// Thickness 0 gives a radius of 0.05, and thickness 1 gives about 0.136.
float tubeRadius(float thickness) { return 0.05f * std::exp(thickness); }

mesh::VtxAr mycso(int32_t i) {
  const auto v = values<8>(1, 0);
  return vaModularTube(rotmatrix4D(v[0], v[1], v[2]), i, tubeRadius(v[6]));
}

mesh::VtxAr myfraktal() {
  const float t = getMilisecs();
  return kockafraktal1(true, t * 0.001f, 3, values<7>(2, 0));
}

mesh::VtxAr mymobius() {
  const float v = values<1>(0, 6)[0];
  const float w = values<1>(0, 3)[0];
  myscale(1.0f / (w + 1.0f));
  return vaMobius(10.0f * (w + 1.0f), v);
}

mesh::VtxAr buildCannedFraktal() {
  return kockafraktal1(false, 0.0f, 3, {0.7f, 0.3f, -0.8f, 0.8f, 0.3f, 0.6f, 0.0f});
}

mesh::VtxAr cannedFraktal(const Materials& m) { return m.cannedfraktal.get(); }

void myscale(float s) { glScalef(s, s, s); }

}  // namespace scenes
