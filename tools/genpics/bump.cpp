// Height fields for the refraction panes' normal maps: tileable, smooth, gentle.
#include <cmath>

#include "noise.hpp"
#include "pictures.hpp"

namespace genpics {
namespace {

constexpr int kBump = 512;

// Stretches the heights to [lo, hi].
void normalise(Pic& p, float lo, float hi) {
  float mn = 1e9f, mx = -1e9f;
  for (float v : p.v) mn = std::min(mn, v), mx = std::max(mx, v);
  float s = mx > mn ? (hi - lo) / (mx - mn) : 0.f;
  for (float& v : p.v) v = lo + (v - mn) * s;
}

}  // namespace

Pic bumpHammered() {
  // Overlapping shallow dents, as left by a ball-peen hammer; 9 x 9 dents per tile.
  const int cells = 9;
  Pic p(kBump, kBump, 1);
  parallelRows(kBump, [&](int y) {
    for (int x = 0; x < kBump; ++x) {
      float u = (x + 0.5f) / kBump * cells, v = (y + 0.5f) / kBump * cells;
      Cell c = worley2(u, v, 4242, 0.9f, cells, cells);
      // Each dent is a paraboloid around its point; the edges where dents meet are ridges.
      float depth = 0.6f + 0.4f * unit(hash32(c.id));
      float h = -depth * (1.f - c.f1 * c.f1 * 1.6f);
      h += 0.12f * fbm2(u * 3.f / cells, v * 3.f / cells, 17, 3, 0.5f, 3, 3);  // slow undulation of the sheet
      p.px(x, y)[0] = h;
    }
  });
  // Soften the ridges so the normals turn smoothly.
  boxBlur(p, 3, 3, true);
  normalise(p, 0.12f, 0.88f);
  return p;
}

Pic bumpRippled() {
  // Rippled glass: a few travelling waves with whole-number wave vectors (so the tile wraps),
  // bent by a slow periodic warp.
  Pic p(kBump, kBump, 1);
  struct Wave {
    int kx, ky;
    float amp, phase;
  };
  // One main set of meandering ripples, crossed by two faint ones.
  const Wave waves[] = {{1, 7, 1.0f, 0.3f}, {5, 2, 0.22f, 1.7f}, {-3, 5, 0.14f, 4.1f}};
  parallelRows(kBump, [&](int y) {
    for (int x = 0; x < kBump; ++x) {
      float u = (x + 0.5f) / kBump, v = (y + 0.5f) / kBump;
      float wu = 0.05f * fbm2(u * 3.f, v * 3.f, 555, 3, 0.5f, 3, 3);
      float wv = 0.05f * fbm2(u * 3.f + 17.f, v * 3.f + 3.f, 556, 3, 0.5f, 3, 3);
      float h = 0.f;
      for (const Wave& w : waves) h += w.amp * std::sin(kTau * (w.kx * (u + wu) + w.ky * (v + wv)) + w.phase);
      p.px(x, y)[0] = h;
    }
  });
  boxBlur(p, 2, 2, true);
  normalise(p, 0.1f, 0.9f);
  return p;
}

}  // namespace genpics
