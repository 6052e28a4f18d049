#include "gl/pixel_format.hpp"

#include <cmath>

namespace gl {

namespace {

// Nearest integer (ties to even) of an already scaled value, held within 0..top.
// Clamping instead of wrapping: a value a hair above 1 stays white, not black.
template <class T>
T roundClamped(float t, float top) {
  if (std::isnan(t)) return 0;
  const float n = std::nearbyint(t);  // default rounding mode: ties to even
  if (n <= 0.0f) return 0;
  if (n >= top) return static_cast<T>(top);
  return static_cast<T>(n);
}

}  // namespace

uint8_t toUnsignedByte(float x) {
  const float t = x * 255.45f;
  return roundClamped<uint8_t>(t, 255.0f);
}

uint8_t toSignedByte(float x) {
  const float p = x * 127.4f;
  const float t = p + 127.5f;
  return roundClamped<uint8_t>(t, 255.0f);
}

uint16_t toSignedWord(float x) {
  const float p = x * 32767.45f;
  const float t = p + 32767.5f;
  return roundClamped<uint16_t>(t, 65535.0f);
}

}  // namespace gl
