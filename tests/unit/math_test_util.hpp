// Bit-exact comparison helpers for the vector math tests.
#pragma once
#include "failure_of.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "math/show.hpp"
#include "math/vec.hpp"

namespace mt {

inline const float inf = std::numeric_limits<float>::infinity();
inline const float NaN = std::numeric_limits<float>::quiet_NaN();
inline float p2(int e) { return std::ldexp(1.0f, e); }
inline float nextUp(float x) { return std::nextafter(x, inf); }
inline float nextDown(float x) { return std::nextafter(x, -inf); }

// Same bits, any NaN matching any NaN.
inline bool sameBits(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline ::testing::AssertionResult same(float a, float b) {
  if (sameBits(a, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << showFloat(a) << " vs " << showFloat(b);
}
template <VectorSpace T>
::testing::AssertionResult same(const T& a, const T& b) {
  const auto fa = stored(a), fb = stored(b);
  for (std::size_t i = 0; i < fa.size(); ++i)
    if (!sameBits(fa[i], fb[i]))
      return ::testing::AssertionFailure() << "\n" << show(a) << "\nvs\n" << show(b);
  return ::testing::AssertionSuccess();
}

// The message of the failure that f raises ("" if none).
template <class F>
std::string failureText(F&& f) {
  return failureOf(std::forward<F>(f));
}

}  // namespace mt
