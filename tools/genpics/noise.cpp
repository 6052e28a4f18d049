/*
 * Implements the noise functions declared in the header on top of its integer hashes. gnoise2
 * hashes the four lattice corners around a sample into gradient directions and blends their dot
 * products with a quintic fade. fbm2 and ridged2 sum reseeded octaves of it at doubling frequency
 * and period. worley2 hashes the cells around a sample into jittered feature points and keeps the
 * nearest two. Periodicity comes only from wrapping lattice indices before they are hashed.
 */
#include "noise.hpp"

#include <cmath>

namespace genpics {
namespace {

// Floor to int for the bounded coordinates the generators use; clamped so that no float
// outside the int range reaches the conversion.
inline int ifloor(float x) {
  // NaN fails both comparisons and takes the lower clamp. For negatives the cast truncates toward
  // zero and is corrected down: -1.5 casts to -1, which exceeds -1.5, giving -2.
  if (!(x > -1e9f)) return -1000000000;
  if (!(x < 1e9f)) return 1000000000;
  int i = static_cast<int>(x);
  return (static_cast<float>(i) > x) ? i - 1 : i;
}
inline int wrapi(int i, int p) {
  // A period of zero or less means no wrapping. C++ % keeps the dividend's sign, so -1 % 4 is -1
  // and is lifted to 3.
  if (p <= 0) return i;
  int m = i % p;
  return m < 0 ? m + p : m;
}
// 6t^5 - 15t^4 + 10t^3 maps 0 to 0 and 1 to 1 with zero first and second derivatives there, so
// neighbouring cells join without creases.
inline float fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

inline float grad2(uint32_t h, float x, float y) {
  // 16 evenly spread unit directions.
  static const float gx[16] = {1.f, 0.92388f, 0.70711f, 0.38268f, 0.f, -0.38268f, -0.70711f, -0.92388f,
                               -1.f, -0.92388f, -0.70711f, -0.38268f, 0.f, 0.38268f, 0.70711f, 0.92388f};
  static const float gy[16] = {0.f, 0.38268f, 0.70711f, 0.92388f, 1.f, 0.92388f, 0.70711f, 0.38268f,
                               0.f, -0.38268f, -0.70711f, -0.92388f, -1.f, -0.92388f, -0.70711f, -0.38268f};
  // The low four bits pick one of the 16 directions; the result is its dot product with the offset
  // from the corner.
  unsigned k = h & 15u;
  return gx[k] * x + gy[k] * y;
}

}  // namespace

float gnoise2(float x, float y, uint32_t seed, int px, int py) {
  int ix = ifloor(x), iy = ifloor(y);
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  // Corners are wrapped only for hashing, while fx and fy come from the unwrapped floor. With px =
  // 2, the sample x = 2.25 hashes corners 0 and 1 with fx = 0.25, exactly as x = 0.25 does.
  int x0 = wrapi(ix, px), x1 = wrapi(ix + 1, px), y0 = wrapi(iy, py), y1 = wrapi(iy + 1, py);
  auto h = [&](int a, int b) { return hash3(static_cast<uint32_t>(a), static_cast<uint32_t>(b), seed); };
  float n00 = grad2(h(x0, y0), fx, fy);
  float n10 = grad2(h(x1, y0), fx - 1.f, fy);
  float n01 = grad2(h(x0, y1), fx, fy - 1.f);
  float n11 = grad2(h(x1, y1), fx - 1.f, fy - 1.f);
  float u = fade(fx), v = fade(fy);
  float a = n00 + (n10 - n00) * u;
  float b = n01 + (n11 - n01) * u;
  return (a + (b - a) * v) * 1.4142f;
}

float fbm2(float x, float y, uint32_t seed, int octaves, float gain, int px, int py) {
  float sum = 0.f, amp = 1.f, norm = 0.f;
  for (int o = 0; o < octaves; ++o) {
    // Each octave gets its own seed offset, so octaves do not reuse one lattice.
    sum += amp * gnoise2(x, y, seed + static_cast<uint32_t>(o) * 1013u, px, py);
    norm += amp;
    amp *= gain;
    x *= 2.f;
    y *= 2.f;
    px *= 2;
    py *= 2;
  }
  // Dividing by the summed amplitudes keeps the range near that of one octave; three octaves at
  // gain 0.5 give a norm of 1.75.
  return sum / norm;
}

float ridged2(float x, float y, uint32_t seed, int octaves, float sharpness, int px, int py) {
  float sum = 0.f, amp = 1.f, norm = 0.f, weight = 1.f;
  for (int o = 0; o < octaves; ++o) {
    float n = 1.f - std::fabs(gnoise2(x, y, seed + static_cast<uint32_t>(o) * 7919u, px, py));
    n = sharpness == 2.f ? n * n : std::pow(n, sharpness);
    sum += amp * n * weight;
    // The next octave is scaled by this one's ridge value, so fine ridges appear mainly along
    // bright coarse ones.
    weight = n;
    norm += amp;
    amp *= 0.5f;
    x *= 2.f;
    y *= 2.f;
    px *= 2;
    py *= 2;
  }
  return sum / norm;
}

Cell worley2(float x, float y, uint32_t seed, float jitter, int px, int py, int reach) {
  int ix = ifloor(x), iy = ifloor(y);
  Cell c;
  c.f1 = c.f2 = 1e9f;
  for (int j = -reach; j <= reach; ++j)
    for (int i = -reach; i <= reach; ++i) {
      int cx = ix + i, cy = iy + j;
      uint32_t h = hash3(static_cast<uint32_t>(wrapi(cx, px)), static_cast<uint32_t>(wrapi(cy, py)), seed);
      // Each point sits at its cell centre, moved by up to jitter/2 on each axis. The y offset
      // rehashes h so that it differs from the x offset.
      float fx = static_cast<float>(cx) + 0.5f + jitter * (unit(h) - 0.5f);
      float fy = static_cast<float>(cy) + 0.5f + jitter * (unit(hash32(h)) - 0.5f);
      float dx = fx - x, dy = fy - y;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d < c.f1) {
        // A new nearest point demotes the previous nearest point, together with its vector, to
        // second place.
        c.f2 = c.f1;
        c.ex = c.dx;
        c.ey = c.dy;
        c.f1 = d;
        c.dx = dx;
        c.dy = dy;
        c.id = h;
      } else if (d < c.f2) {
        c.f2 = d;
        c.ex = dx;
        c.ey = dy;
      }
    }
  return c;
}

}  // namespace genpics
