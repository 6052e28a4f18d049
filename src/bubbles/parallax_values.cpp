/*
 * Computes the parallax shader values: the per-frame ones from the music clock, and the per-layer
 * ones from the layer number and fade factor. Fractional powers go through exp and log, integer
 * powers through intPow.
 */
#include "bubbles/parallax_values.hpp"

#include <cmath>

namespace bubbles {

float intPow(float x, int32_t n) {
  if (n <= 0) return 1.0f;
  // Square down to the lowest set bit, then carry the odd factors along.
  while ((n & 1) == 0) {
    x = x * x;
    n >>= 1;
  }
  if (n == 1) return x;
  // Trace for n = 6: one squaring gives x^2 and n = 3; then acc = x^2, x = x^4 and n = 1; the loop
  // returns x^4 * x^2 = x^6.
  float acc = x;
  x = x * x;
  n >>= 1;
  for (;;) {
    if ((n & 1) == 0) {
      x = x * x;
      n >>= 1;
    } else if (n == 1) {
      return x * acc;
    } else {
      acc = x * acc;
      x = x * x;
      n >>= 1;
    }
  }
}

ParallaxFrame parallaxFrame(float t, float asp) {
  const float s = t * 0.001f;
  const float a = std::sin(s * 0.07123213f) * 1.5f;
  const float Z = std::exp(std::sin(s * 0.34234f) * 0.15f + (-0.4f));
  const float lnAlpha = std::log(1.2f);
  const float lnZ = std::log(Z);
  ParallaxFrame f{};
  f.hue = std::sin(s) * 0.4f + 0.5f;
  f.center = Vec2{s * 0.01f, std::sin(s * 0.421f) * 0.2f + 0.5f};
  f.scale = Vec2{0.03125f, 0.5f};
  f.asp = asp;
  f.angle1 = 0.33333f * a;
  f.angle2 = a * 0.66666f;
  // exp(ln 1.2 * 0.333333) is the cube root of 1.2, about 1.0627.
  f.alpha1 = std::exp(lnAlpha * 0.333333f);
  f.alpha2 = std::exp(lnAlpha * 0.666666f);
  f.zoom1 = std::exp(lnZ * 0.333333f);
  f.zoom2 = std::exp(lnZ * 0.666666f);
  f.a = a;
  f.Z = Z;
  return f;
}

ParallaxLayer parallaxLayer(const ParallaxFrame& f, int32_t i, float x) {
  return ParallaxLayer{x * (intPow(1.2f, i) * 0.2f), intPow(f.Z, i), f.a * static_cast<float>(i)};
}

}  // namespace bubbles
