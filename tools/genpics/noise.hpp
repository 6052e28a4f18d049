// Deterministic hashing and noise: 2-D gradient noise (optionally periodic, for tileable
// pictures), fractal sums of it and cellular (Worley) noise. Everything is a pure function of its inputs.
#pragma once
#include <cmath>
#include <cstdint>

namespace genpics {

// Integer hash with good avalanche (the "lowbias32" mixer).
inline uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
inline uint32_t hash2(uint32_t a, uint32_t b) { return hash32(a ^ hash32(b + 0x9e3779b9U)); }
inline uint32_t hash3(uint32_t a, uint32_t b, uint32_t c) { return hash32(a ^ hash2(b, c + 0x85ebca6bU)); }
// Uniform float in [0, 1) from a hash.
inline float unit(uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

// Small deterministic generator for placing shapes.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(hash32(seed ^ 0xa511e9b3U)) {}
  uint32_t next() {
    state += 0x6d2b79f5U;
    return hash32(state);
  }
  float f() { return unit(next()); }                        // [0, 1)
  float range(float a, float b) { return a + (b - a) * f(); }
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// 2-D gradient noise in about [-1, 1]. With period px, py > 0 the lattice wraps, so the noise
// repeats every px units in x and py units in y (px, py whole numbers of lattice cells).
float gnoise2(float x, float y, uint32_t seed, int px = 0, int py = 0);
// Fractal sum of gnoise2: `octaves` octaves, each twice the frequency and `gain` times the
// amplitude of the one before; normalised to about [-1, 1]. Periods double with each octave.
float fbm2(float x, float y, uint32_t seed, int octaves, float gain = 0.5f, int px = 0, int py = 0);
// Ridged fractal sum in [0, 1]: thin bright ridges where the noise crosses zero.
float ridged2(float x, float y, uint32_t seed, int octaves, float sharpness, int px = 0, int py = 0);

// Cellular noise over the unit lattice (one jittered feature point per cell).
struct Cell {
  float f1 = 0, f2 = 0;  // distances to the nearest and second-nearest point
  float dx = 0, dy = 0;  // vector from the sample to the nearest point
  float ex = 0, ey = 0;  // vector from the sample to the second-nearest point
  uint32_t id = 0;       // hash of the nearest cell (wrapped), stable per cell
  // Distance to the border between the two nearest cells (the perpendicular bisector of
  // their points): unlike f2 - f1 it grows at the same rate everywhere, so lines drawn
  // along it keep their width.
  float border() const {
    float qx = ex - dx, qy = ey - dy;
    float len = qx * qx + qy * qy;
    return len > 0.f ? (f2 * f2 - f1 * f1) / (2.f * std::sqrt(len)) : 0.f;
  }
};
// `reach` is how many cells around the sample are searched: 1 is exact for f1 and nearly
// always for f2; 2 is exact for both (for drawing cell borders), at about three times the cost.
Cell worley2(float x, float y, uint32_t seed, float jitter = 0.85f, int px = 0, int py = 0, int reach = 1);
}  // namespace genpics
