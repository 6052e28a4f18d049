// Beat and clock readers: the music time as beats, beat phases and whole beat numbers,
// and the half-beat counter as beats. The tempo is 105 beats a minute.
//
// Two beat positions exist on purpose, each exact to its own rule:
//   beatPosition(t, x)  the toolkit's: ((t * x) * 105) / 60000 carried wider than double
//                       and rounded once to a float (getBeatF and friends use it);
//   sceneBeats(t, r)    the scene script's: the same formula in 32-bit floats, each
//                       operation rounded (multiplying first).
// At t = 39946.25 ms and a factor 1 the first gives 69.9059372, the second 69.9059296.
#pragma once

#include <cstdint>
#include <optional>

namespace fx {

inline constexpr float bpm = 105.0f;

// ---- pure forms (time as an argument) ----

// ((t * x) * 105) / 60000, rounded to a float once.
float beatPosition(float t, float x);
// ((t * r) * 105) / 60000 in 32-bit floats, one rounding per operation.
float sceneBeats(float t, float r);

// x - floor(x), rounded once: in [0, 1), except that a negative x no further from zero
// than 2^-25 gives exactly 1. Infinities and not-a-number give not-a-number.
float ffrac(float x);
double ffrac(double x);

// floor(v) as a 32-bit or 64-bit integer. Not-a-number gives 0; values beyond the
// type's range give its smallest or largest value.
int32_t floorToInt32(float v);
int64_t floorToInt64(float v);

// floor(v) exactly, for every finite v, as a whole number held in a double. The floor of
// a float is itself a float, so nothing is rounded; floats reach about 3.4e38, beyond every
// built-in integer type. Not-a-number and the infinities have no floor: nothing.
std::optional<double> floorWhole(float v);
// floor(v) mod m in 0 .. m - 1 (m > 0), exact for every finite v; nothing for not-a-number,
// the infinities or m <= 0.
std::optional<int32_t> floorWholeMod(float v, int32_t m);

// Floored division and modulo (the quotient rounded towards minus infinity); b != 0.
constexpr int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// The beat of a half-beat counter: counter div 2, rounded towards minus infinity.
int32_t beatOfDoubleBeat(int32_t doubleBeat);

// ---- readers (the music time from the clock cell, the counter from the timeline) ----

float getBeatF(float x);        // beatPosition(getMilisecs(), x)
int32_t getBeat_p(float x);     // floor of getBeatF x, 32-bit
int64_t getBeat_pWide(float x);  // floor of getBeatF x, 64-bit
std::optional<double> getBeat_pWhole(float x);  // floor of getBeatF x, exact (floorWhole)
float getModuloBeat_p(float x);  // ffrac of getBeatF x
float getModuloBeat();           // ffrac of the beat position at factor 1
int32_t getDoubleBeat();         // the half-beat counter
int32_t getBeat();               // the half-beat counter div 2

}  // namespace fx
