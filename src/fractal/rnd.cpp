/*
 * Implements L'Ecuyer's two-state generator and the lazily extended, cached stream of its values
 * over [-1, 1].
 */
#include "fractal/rnd.hpp"

#include <utility>

namespace fractal {

LEcuyer LEcuyer::seeded(std::int64_t s) {
  // The magnitude is taken in unsigned arithmetic, so the most negative int64 has a value too.
  const std::uint64_t m = s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
  const std::uint64_t q = m / 2147483562u, r = m % 2147483562u;
  // For seed 123456: q = 0 and r = 123456, giving s1 = 123457 and s2 = 1.
  return {static_cast<std::int32_t>(r + 1), static_cast<std::int32_t>(q % 2147483398u + 1)};
}

std::int32_t LEcuyer::next() {
  // Every product fits in 32 signed bits: s1 < 2147483563, 40014 * 53667 < 2^31.
  std::int32_t k = s1 / 53668;
  // Computes 40014 · s1 mod 2147483563 by splitting s1 at 53668, since 40014 × 53668 + 12211 =
  // 2147483563.
  s1 = 40014 * (s1 - k * 53668) - k * 12211;
  if (s1 < 0) s1 += 2147483563;
  k = s2 / 52774;
  s2 = 40692 * (s2 - k * 52774) - k * 3791;
  if (s2 < 0) s2 += 2147483399;
  std::int32_t z = s1 - s2;
  // A difference of zero or less is moved up into 1 .. 2147483562.
  if (z < 1) z += 2147483562;
  return z;
}

float LEcuyer::uniformR(float lo, float hi) {
  const std::uint64_t z1 = static_cast<std::uint64_t>(next());
  const std::uint64_t z2 = static_cast<std::uint64_t>(next());
  // v = z2 + (z1 + 2147483561) * 2147483561 stays below 2^63; only v mod 2^32 is used.
  const std::uint64_t v = z2 + (z1 + 2147483561u) * 2147483561u;
  // (v mod 2^32) - 2^31 as a signed 32-bit number: flipping the top bit of the low word.
  const std::uint32_t low = static_cast<std::uint32_t>(v) ^ 0x80000000u;
  return scaled(static_cast<std::int32_t>(low), lo, hi);
}

float LEcuyer::scaled(std::int32_t n, float lo, float hi) {
  const double l = lo, h = hi;
  return static_cast<float>((l + h) / 2) + static_cast<float>((h - l) / 4294967295.0) * static_cast<float>(n);
}

RndStream::RndStream(LEcuyer g, std::vector<float> prefix) : gen_(g), values_(std::move(prefix)) {}

float RndStream::at(std::size_t k) {
  // Grows to at least double the current size. For example, 1368 values made and k = 1368 fill up
  // to 2736.
  if (k >= values_.size()) reserve(k + 1 > 2 * values_.size() ? k + 1 : 2 * values_.size());
  return values_[k];
}

void RndStream::reserve(std::size_t n) {
  if (n <= values_.size()) return;
  values_.reserve(n);
  while (values_.size() < n) values_.push_back(gen_.uniformR(-1.0f, 1.0f));
}

RndStream& rnd() {
  // The first kValuesPerBuild values are made once, on the first call.
  static RndStream stream = [] {
    RndStream s(LEcuyer::seeded(123456));
    s.reserve(kValuesPerBuild);
    return s;
  }();
  return stream;
}

}  // namespace fractal
