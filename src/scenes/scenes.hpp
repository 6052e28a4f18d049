// The scenes of the beat schedule. Each sets the GL state it needs and restores none of
// it: the overlay chain that follows starts from the default state.
#pragma once
#include <cstdint>

#include "math/vec.hpp"
#include "scenes/materials.hpp"

namespace scenes {

// Beats 64..95: the double alien cube lit by two coloured points, its camera turning a
// step on every drum hit.
void alienkocka_az_elejen(float x1, float y1, Vec4 c1, float x2, float y2, Vec4 c2, const Materials& m);
// Beats 136..175: the fractal cube in the four-way kaleidoscope over the parallax backdrop.
void fraktalkocka_kiallas();
// Beats 176..207: the growing knot tube over the parallax backdrop.
void kiallas1(const Materials& m);
// Beats 208..271: one object a beat in a kaleidoscope chosen by the eight-beat segment.
void zuzda1(const Materials& m);
// Beats 272..331: twelve bubbles on the serpentine path over "gombhatter.png".
void kiallas2(const Materials& m);
inline void buborekok_kiallas(const Materials& m) { kiallas2(m); }
// Beats 336..439: the second crusher and its sub-scenes.
void zuzda2(const Materials& m);
// Its kaleidoscope sub-scene (argument 0 at beats 336..367, 2 at 400..431; 2 mixes the
// camera sets) and its hole sub-scene (beats 368..399).
void zuzda2A(int32_t n, const Materials& m);
void zuzda2B(const Materials& m);
// zuzda2A for an argument of any numeric type, compared with 2 in that type.
template <class N>
void zuzda2AC(N n, const Materials& m) {
  zuzda2A(n == static_cast<N>(2) ? 2 : 0, m);
}

}  // namespace scenes
