// Title cards and the end title: the production's name set in DejaVu, over a glowing knot.
#include <cmath>

#include "draw.hpp"
#include "noise.hpp"
#include "pictures.hpp"

namespace genpics {
namespace {

constexpr int W = kTitleWidth, H = kTitleHeight;
const char* kName = "modularis";

// A (p, q) torus knot, turned in 3-D and projected, drawn as a thin wire into `m`;
// nearer parts are brighter. Centre (cx, cy), overall radius `size` in pixels.
void knot(Pic& m, int p, int q, float cx, float cy, float size, float tilt, float width) {
  const int n = 2400;
  std::vector<Pt> pts;
  std::vector<float> rad, inten;
  float ct = std::cos(tilt), st = std::sin(tilt);
  for (int i = 0; i <= n; ++i) {
    float phi = kTau * i / n;
    float r = 2.f + std::cos(q * phi);
    float x = r * std::cos(p * phi), y = r * std::sin(p * phi), z = -std::sin(q * phi);
    float y2 = y * ct - z * st, z2 = y * st + z * ct;
    pts.push_back({cx + x * size / 3.f, cy + y2 * size / 3.f});
    float nearness = 0.5f + 0.5f * (z2 / 3.f);
    rad.push_back(width * (0.6f + 0.6f * nearness));
    inten.push_back(0.25f + 0.75f * nearness);
  }
  strokePolyline(m, pts, rad, inten);
}

// Wide soft glow of a mask: blurred at a quarter of the size (a glow has no fine detail),
// then scaled back up bilinearly.
Pic glowOf(const Pic& m, int radius) {
  const int f = 4;
  Pic small(m.w / f, m.h / f, 1);
  parallelRows(small.h, [&](int y) {
    for (int x = 0; x < small.w; ++x) {
      float s = 0.f;
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) s += m.px(x * f + i, y * f + j)[0];
      small.px(x, y)[0] = s / (f * f);
    }
  });
  boxBlur(small, std::max(1, radius / f), 3, false);
  Pic g(m.w, m.h, 1);
  parallelRows(m.h, [&](int y) {
    float sy = std::min(std::max((y + 0.5f) / f - 0.5f, 0.f), small.h - 1.001f);
    int y0 = static_cast<int>(sy);
    float ay = sy - y0;
    for (int x = 0; x < m.w; ++x) {
      float sx = std::min(std::max((x + 0.5f) / f - 0.5f, 0.f), small.w - 1.001f);
      int x0 = static_cast<int>(sx);
      float ax = sx - x0;
      float a = small.px(x0, y0)[0] + (small.px(x0 + 1, y0)[0] - small.px(x0, y0)[0]) * ax;
      float b = small.px(x0, y0 + 1)[0] + (small.px(x0 + 1, y0 + 1)[0] - small.px(x0, y0 + 1)[0]) * ax;
      g.px(x, y)[0] = a + (b - a) * ay;
    }
  });
  return g;
}

struct Look {
  Rgb bgCentre, bgEdge, wire, wireGlow, textGlow, text;
};

Pic compose(const Look& look, const Pic& wire, const Pic& text, float bgRadius) {
  Pic wireGlow = glowOf(wire, 12), textGlowWide = glowOf(text, 28), textGlowNear = glowOf(text, 8);
  Pic p(W, H, 3);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      float dx = (x - W * 0.5f) / W, dy = (y - H * 0.5f) / W;
      float r = std::sqrt(dx * dx + dy * dy) / bgRadius;
      Rgb c = mix(look.bgCentre, look.bgEdge, smoothstep(0.f, 1.f, r));
      c = c * (0.94f + 0.06f * fbm2(x / 300.f, y / 300.f, 4711, 3));
      c = c + look.wireGlow * (1.6f * wireGlow.px(x, y)[0]) + look.wire * wire.px(x, y)[0];
      c = c * (1.f - 0.75f * text.px(x, y)[0]);  // the letters stand on a dark cut in the wire
      c = c + look.textGlow * (0.9f * textGlowWide.px(x, y)[0] + 0.6f * textGlowNear.px(x, y)[0]);
      c = mix(c, look.text, text.px(x, y)[0]);
      p.set(x, y, {softClip(c.r * 1.1f), softClip(c.g * 1.1f), softClip(c.b * 1.1f)});
    }
  });
  // softClip maps 1.1 to 0.667: rescale so that white stays white and highlights roll off.
  for (float& v : p.v) v = clamp01(v / 0.6671f);
  return p;
}

}  // namespace

Pic mainTitle(int which) {
  Pic wire(W, H, 1), text(W, H, 1);
  Look look;
  if (which == 1) {
    knot(wire, 3, 7, W * 0.5f, H * 0.47f, 430.f, 0.9f, 1.6f);
    drawText(text, kName, fontPath("DejaVuSans-ExtraLight.ttf"), 250.f, W * 0.5f, H * 0.52f, 6.f);
    drawText(text, "a real-time audio-visual demo", fontPath("DejaVuSans.ttf"), 36.f, W * 0.5f, H * 0.64f, 7.f);
    look = {hex(0x1a1440), hex(0x020208), hex(0x7ad8ff), hex(0x2a5cff), hex(0x6fb8ff), hex(0xffffff)};
  } else {
    knot(wire, 5, 3, W * 0.5f, H * 0.5f, 470.f, -0.7f, 1.8f);
    drawText(text, kName, fontPath("DejaVuSans-Bold.ttf"), 210.f, W * 0.5f, H * 0.55f, 24.f);
    drawText(text, "knots \xc2\xb7 bubbles \xc2\xb7 cubes", fontPath("DejaVuSans.ttf"), 38.f, W * 0.5f, H * 0.67f, 6.f);
    look = {hex(0x3a0d12), hex(0x060102), hex(0xffc46a), hex(0xff5a1e), hex(0xff7a3a), hex(0xfff4e6)};
  }
  return compose(look, wire, text, 0.55f);
}

Pic endTitle() {
  // Everything visible lies inside the central 68% (the title grows to 1.47 times).
  Pic wire(W, H, 1), text(W, H, 1);
  knot(wire, 2, 5, W * 0.5f, H * 0.45f, 260.f, 1.1f, 1.4f);
  drawText(text, kName, fontPath("DejaVuSans-ExtraLight.ttf"), 190.f, W * 0.5f, H * 0.52f, 4.f);
  drawText(text, "thank you for watching", fontPath("DejaVuSans.ttf"), 34.f, W * 0.5f, H * 0.70f, 8.f);
  Look look{hex(0x10202c), hex(0x000000), hex(0x9ff0e0), hex(0x1f8f88), hex(0x5fd0c0), hex(0xffffff)};
  Pic p = compose(look, wire, text, 0.3f);
  // Fade to pure black outside the central region.
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      float ex = std::fabs(x + 0.5f - W * 0.5f) / (W * 0.34f), ey = std::fabs(y + 0.5f - H * 0.5f) / (H * 0.34f);
      // A rounded square: at least max(ex, ey), so everything outside the region is black.
      float ex2 = ex * ex, ey2 = ey * ey;
      float k = 1.f - smoothstep(0.7f, 1.0f, std::sqrt(std::sqrt(ex2 * ex2 + ey2 * ey2)));
      float* px = p.px(x, y);
      for (int c = 0; c < 3; ++c) px[c] *= k;
    }
  });
  return p;
}

}  // namespace genpics
