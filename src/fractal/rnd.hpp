// The fractal's own fixed-seed random stream: an endless sequence of floats in [-1, 1]
// from L'Ecuyer's combined multiplicative congruential generator. Every build of the
// fractal reads it from its first value, so each node gets the same random turns in
// every frame and every run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fractal {

// The generator's two 32-bit states.
struct LEcuyer {
  std::int32_t s1 = 1, s2 = 1;

  // Seeding from a whole number (its magnitude is used).
  static LEcuyer seeded(std::int64_t s);
  // One step: the next whole number in 1 .. 2147483562.
  std::int32_t next();
  // One value uniform over [lo, hi], from two steps.
  float uniformR(float lo, float hi);
  // The value for the signed 32-bit number n that two steps give: the midpoint plus n
  // times (hi - lo) / (2^32 - 1), the factors rounded to float. For [-1, 1] that is
  // float(n) 2^-31: n = -2^31 gives -1 and every n from 2^31 - 64 on gives 1.
  static float scaled(std::int32_t n, float lo, float hi);
};

// An endless stream: the values of a prefix, then those of a generator. Values are made
// on first read and kept; reading within what is already made allocates nothing.
class RndStream {
 public:
  explicit RndStream(LEcuyer g, std::vector<float> prefix = {});
  // Value k (counting from 0).
  float at(std::size_t k);
  // Makes sure the first n values exist.
  void reserve(std::size_t n);
  std::size_t made() const { return values_.size(); }

 private:
  LEcuyer gen_;
  std::vector<float> values_;
};

// The values one depth-3 build reads: three for each of its 456 nodes.
inline constexpr std::size_t kValuesPerBuild = 1368;

// The process-wide stream, seeded with 123456; its first kValuesPerBuild values are made
// when it is first used.
RndStream& rnd();

// A position in a stream: what is left of it from value `pos` on.
struct RndCursor {
  RndStream* stream = nullptr;
  std::size_t pos = 0;

  float head() const { return stream->at(pos); }
  RndCursor tail() const { return {stream, pos + 1}; }
  bool operator==(const RndCursor&) const = default;
};

}  // namespace fractal
