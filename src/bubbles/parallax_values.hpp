// The values the parallax backdrop sends to its shader, from the music time, the
// window's aspect ratio, the layer number and the fade factor. Pure, single precision.
#pragma once
#include <cstdint>

#include "math/vec.hpp"

namespace bubbles {

// The eleven uniforms set once per call, plus the two steps the layers derive from.
struct ParallaxFrame {
  float hue;      // sin(s) * 0.4 + 0.5
  Vec2 center;    // (s * 0.01, sin(s * 0.421) * 0.2 + 0.5)
  Vec2 scale;     // (0.03125, 0.5)
  float asp;      // the window's width / height
  float angle1;   // 0.33333 * a
  float angle2;   // a * 0.66666
  float alpha1;   // 1.2 ^ 0.333333
  float alpha2;   // 1.2 ^ 0.666666
  float zoom1;    // Z ^ 0.333333
  float zoom2;    // Z ^ 0.666666
  float a;        // the angle step from one layer to the next: sin(s * 0.07123213) * 1.5
  float Z;        // the zoom ratio from one layer to the next: exp(sin(s * 0.34234) * 0.15 - 0.4)
};
// t: music time in milliseconds (s = t * 0.001 seconds).
ParallaxFrame parallaxFrame(float t, float asp);

// The three uniforms of layer i with fade factor x.
struct ParallaxLayer {
  float alpha;  // x * (1.2^i * 0.2)
  float zoom;   // Z^i
  float angle;  // a * i
};
ParallaxLayer parallaxLayer(const ParallaxFrame& f, int32_t i, float x);

// x^n for n >= 0 by repeated squaring (1 for n = 0).
float intPow(float x, int32_t n);

// x * x.
template <class T>
T sq(T x) {
  return x * x;
}

}  // namespace bubbles
