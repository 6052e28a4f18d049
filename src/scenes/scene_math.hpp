// The scene script's small numeric library: the floored float modulo, floored integer
// division of beats, powers, ease curves and the serpentine motion paths.
//
// Everything here is pure and single precision: each result is rounded to a 32-bit
// float. pi is the single-precision constant 3.1415927.
#pragma once
#include <cstdint>
#include <optional>
#include <iterator>
#include <utility>

#include "fx/beat.hpp"
#include "math/vec.hpp"

namespace scenes {

inline constexpr float kPi = 3.1415927f;

// The floored float remainder: x - y * floor(x / y), the result taking the sign of y (unlike
// std::fmod, which takes the sign of x). x / y and y * floor(x / y) are each rounded to a
// float. floorRem(5.5, 4) = 1.5, floorRem(-1, 4) = 3, floorRem(1, -4) = -3. Not-a-number in,
// not-a-number out; a quotient that is not finite (y = 0, x infinite, or an overflow) gives
// not-a-number.
float floorRem(float x, float y);

// Integer division rounding toward minus infinity and the modulo with the sign of the
// divisor (-1 div 2 = -1, -1 mod 64 = 63). A zero divisor ends the run with
// "divide by zero".
int32_t floorDiv(int32_t a, int32_t b);
int32_t floorMod(int32_t a, int32_t b);
// floor(v) mod m for a float v (m > 0), exact for every finite v, or nothing when v is
// not finite: the toolkit's.
using fx::floorWholeMod;
// floor(v) as a 32-bit integer, or nothing when v is not finite or out of range.
std::optional<int32_t> floorToInt(float v);

// x - floor(x), in [0, 1) (not-a-number for non-finite x): the toolkit's.
using fx::ffrac;

// The continuous beat position t * r * 105 / 60000 of a music time t (ms) at the rate r
// (1 beats, 0.5 pairs, 0.25 bars, 0.0625 phrases), in float, multiplied left to right:
// the toolkit's.
using fx::sceneBeats;
inline float sceneBeats(float t) { return fx::sceneBeats(t, 1.0f); }

// exp(e * ln(b + 0.0001)): the offset keeps b = 0 finite.
float power(float e, float b);
template <class T>
T sq(T x) {
  return x * x;
}
Vec2 sincosv2(float a);
float cubicSigmoid(float x);     // Bezier 0, 0, 1, 1
float cubicInvSigmoid(float x);  // Bezier 0, 1, 0, 1
// The ease curve bezier(0, 0.5 + s, 0.5 - s, 1, t): 0 -> 0 and 1 -> 1 for every s.
float megjavitombazdmeg(float s, float t);
float megjavitombazdmeg2(float s1, float s2, float t);

// z^1.5 for z > 0, 0 otherwise: the fall-off of the light map.
float pow15(float z);

// The motion paths: one loop, the serpentine of loops joined end to start, and the
// scaled serpentine with a size that swells within each loop.
using EasePair = std::pair<float, float>;
Vec2 mozgas0(float t);
Vec2 mozgas1(EasePair pq, float w);
std::pair<Vec3, float> mozgas2(EasePair pq, float w);

// (db div p) mod q for the half-beat counter db.
int32_t gimmeTempoOf(int32_t db, int32_t p, int32_t q);
// The same read from the half-beat counter.
int32_t gimmeTempo(int32_t p, int32_t q);

// The action that does nothing.
inline void nop() {}

// Actions assigning a value to a settable GL state variable (a setter), or a value
// marked as present to one whose value may be absent.
template <class Var, class T>
auto glSet(Var var, T v) {
  return [var, v] { var(v); };
}
template <class Var, class T>
auto glSetJust(Var var, T v) {
  return [var, v] { var(std::optional<T>(v)); };
}

}  // namespace scenes

namespace scenes {
// The list-index failure for an index outside a constant table.
[[noreturn]] void listIndexFail(int64_t i);
// Element i of a constant table; an index outside ends the run with the list-index failure.
template <class Table>
const auto& at(const Table& t, int64_t i) {
  if (i < 0 || i >= static_cast<int64_t>(std::size(t))) listIndexFail(i);
  return t[static_cast<std::size_t>(i)];
}
}  // namespace scenes
