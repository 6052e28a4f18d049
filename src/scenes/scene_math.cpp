/*
 * Implements the scene script's numeric helpers: floored float and integer division, float-to-int
 * conversion with range checks, powers, cubic ease curves and the serpentine motion paths. mozgas0
 * traces one loop. mozgas1 eases the fraction of w through two nested curves and mirrors and
 * shifts each loop by its segment index. mozgas2 scales that path into a position and adds a size
 * that swells within each loop. gimmeTempo derives choices from the half-beat counter.
 */
#include "scenes/scene_math.hpp"

#include <cmath>
#include <limits>

#include "base/failure.hpp"
#include "math/bezier.hpp"
#include "timeline/engine.hpp"

namespace scenes {

float floorRem(float x, float y) {
  const float q = x / y;
  if (!std::isfinite(q)) return std::numeric_limits<float>::quiet_NaN();
  const float p = y * std::floor(q);
  return x - p;
}

int32_t floorDiv(int32_t a, int32_t b) {
  if (b == 0) throw base::Failure("divide by zero");
  // Widened so that INT32_MIN div -1 cannot overflow; the quotient is then cut back.
  const int64_t q = int64_t{a} / b, r = int64_t{a} % b;
  // C++ division truncates, so the quotient is stepped down when the remainder is nonzero and its
  // sign differs from the divisor's. For example, -1 / 2 gives q = 0 and r = -1, so f = -1.
  const int64_t f = (r != 0 && ((r < 0) != (b < 0))) ? q - 1 : q;
  // Keeping the low 32 bits makes INT32_MIN div -1 (2^31) wrap back to INT32_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(f)));
}

int32_t floorMod(int32_t a, int32_t b) {
  if (b == 0) throw base::Failure("divide by zero");
  const int64_t r = int64_t{a} % b;
  // For -1 mod 64, r = -1 differs in sign from 64, so the result is -1 + 64 = 63.
  return static_cast<int32_t>((r != 0 && ((r < 0) != (b < 0))) ? r + b : r);
}

std::optional<int32_t> floorToInt(float v) {
  if (!std::isfinite(v)) return std::nullopt;
  // Floored in double so the range comparison is exact; 2^31 itself is rejected.
  const double f = std::floor(static_cast<double>(v));
  if (f < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      f > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return static_cast<int32_t>(f);
}

float power(float e, float b) { return std::exp(e * std::log(b + 0.0001f)); }

Vec2 sincosv2(float a) { return Vec2{std::cos(a), std::sin(a)}; }

float cubicSigmoid(float x) { return x * x * x + 3.0f * x * x * (1.0f - x); }
float cubicInvSigmoid(float x) { return x * x * x + 3.0f * x * (1.0f - x) * (1.0f - x); }

float megjavitombazdmeg(float s, float t) { return bezier(0.0f, 0.5f + s, 0.5f - s, 1.0f, t); }
float megjavitombazdmeg2(float s1, float s2, float t) { return megjavitombazdmeg(s2, megjavitombazdmeg(s1, t)); }

float pow15(float z) {
  // For z <= 0 the same expression at 0: exp(1.5 * -inf) = 0, formed once.
  static const float atZero = std::exp(1.5f * std::log(0.0f));
  return z > 0.0f ? std::exp(1.5f * std::log(z)) : atZero;
}

Vec2 mozgas0(float t) {
  // power(1.3, 1) is about 1.0001, so x peaks near 8 at t = 0.5 and is near 0 at whole t.
  const float x = 8.0f * power(1.3f, std::sin(kPi * t));
  const float y = std::sin(2.0f * kPi * t) + std::cos(kPi * t) - 0.8f * std::sin(4.0f * kPi * t);
  return Vec2{x, y};
}

namespace {
// The segment index floor(w) and whether it is odd, for any float (huge values are even,
// non-finite ones give not-a-number positions further down anyway).
struct Segment {
  double m;
  bool odd;
};
Segment segmentOf(float w) {
  const double m = std::floor(static_cast<double>(w));
  // Parity is tested on the double floor. For example, w = -2.5 gives m = -3, and fmod(-3, 2) = -1
  // makes it odd; an infinite m counts as even.
  const bool odd = std::isfinite(m) && std::fmod(m, 2.0) != 0.0;
  return {m, odd};
}
}  // namespace

Vec2 mozgas1(EasePair pq, float w) {
  const float f = ffrac(w);
  const float r = megjavitombazdmeg(pq.second, megjavitombazdmeg(pq.first, f));
  const Vec2 xy = mozgas0(r);
  const Segment s = segmentOf(w);
  // 2m - 3 is formed exactly and rounded to a float once.
  const float off = static_cast<float>(2.0 * s.m - 3.0);
  // Odd loops are mirrored in x so that consecutive loops join. Each loop is lifted by 3 - 2m: w =
  // 0.5 adds 3 to y, and w = 1.5 adds 1.
  return Vec2{s.odd ? -xy.x : xy.x, xy.y - off};
}

std::pair<Vec3, float> mozgas2(EasePair pq, float w) {
  const Vec2 p = mozgas1(pq, w);
  const float f = ffrac(w);
  // The size is 0.225 at both ends of a loop (f = 0) and 0.425 at its middle (f = 0.5).
  const float size = 0.225f + 0.2f * std::sqrt(std::sin(kPi * f));
  return {Vec3{0.2f * p.x, 0.2f * p.y, 0.0f}, size};
}

// For example, db = -1, p = 2 and q = 4 give floorDiv = -1 and then floorMod = 3, so negative
// counters still land in 0..q-1.
int32_t gimmeTempoOf(int32_t db, int32_t p, int32_t q) { return floorMod(floorDiv(db, p), q); }
int32_t gimmeTempo(int32_t p, int32_t q) { return gimmeTempoOf(timeline::getDoubleBeatCount(), p, q); }

}  // namespace scenes

namespace scenes {
void listIndexFail(int64_t i) {
  throw base::Failure(i < 0 ? "Prelude.(!!): negative index\n" : "Prelude.(!!): index too large\n");
}
}  // namespace scenes
