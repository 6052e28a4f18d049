// The film overlay atlases: dust and blots, and the stripe columns.
#include <cmath>

#include "draw.hpp"
#include "noise.hpp"
#include "pictures.hpp"

namespace genpics {
namespace {

constexpr int kCell = 256;
constexpr float kMargin = 22.f;  // black border inside every cell

// Random walk of a curly hair: starts at p, turns smoothly.
std::vector<Pt> hairPath(Rng& rng, Pt p, float heading, int steps, float step, float curl) {
  std::vector<Pt> pts{p};
  float turn = 0.f;
  for (int i = 0; i < steps; ++i) {
    turn = 0.85f * turn + curl * (rng.f() - 0.5f);
    heading += turn;
    p.x += step * std::cos(heading);
    p.y += step * std::sin(heading);
    pts.push_back(p);
  }
  return pts;
}

// Fits a path into the cell's drawable square [kMargin + pad, kCell - kMargin - pad].
void fitInto(std::vector<Pt>& pts, float ox, float oy, float pad) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  float avail = kCell - 2 * (kMargin + pad);
  float s = std::min(1.f, avail / std::max(1e-3f, std::max(x1 - x0, y1 - y0)));
  float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1);
  for (auto& p : pts) {
    p.x = ox + kCell * 0.5f + (p.x - cx) * s;
    p.y = oy + kCell * 0.5f + (p.y - cy) * s;
  }
}

void hair(Pic& m, Rng& rng, float ox, float oy, int steps, float width, float curl, float bright) {
  auto pts = hairPath(rng, {0, 0}, rng.range(0, kTau), steps, 3.f, curl);
  fitInto(pts, ox, oy, width + 2.f);
  std::vector<float> rad, inten;
  for (size_t i = 0; i < pts.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    float taper = std::sin(kPi * (0.06f + 0.88f * t));  // thin at both ends
    rad.push_back(width * (0.45f + 0.55f * taper));
    inten.push_back(bright * (0.75f + 0.25f * taper));
  }
  strokePolyline(m, pts, rad, inten);
}

// Irregular blob: radius modulated by noise around the angle, soft edge.
void blob(Pic& m, float cx, float cy, float r, float wobble, float soft, float bright, uint32_t seed) {
  float ext = r * (1.f + wobble) + 3 * soft + 2;
  for (int y = static_cast<int>(cy - ext); y <= static_cast<int>(cy + ext); ++y)
    for (int x = static_cast<int>(cx - ext); x <= static_cast<int>(cx + ext); ++x) {
      if (x < 0 || y < 0 || x >= m.w || y >= m.h) continue;
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::atan2(dy, dx);
      float rr = r * (1.f + wobble * fbm2(std::cos(a) * 1.5f + 5.f, std::sin(a) * 1.5f + 5.f, seed, 3));
      float v = bright * clamp01((rr - d) / soft + 0.5f);
      float& dst = m.px(x, y)[0];
      if (v > dst) dst = v;
    }
}

// Soft field painted over a whole cell: f(u, v) with u, v in [-1, 1] across the cell.
template <class F>
void paintCell(Pic& m, int col, int row, F f) {
  float ox = col * kCell, oy = row * kCell;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      float u = (x + 0.5f) / kCell * 2.f - 1.f, v = (y + 0.5f) / kCell * 2.f - 1.f;
      float val = clamp01(f(u, v));
      float& dst = m.px(static_cast<int>(ox) + x, static_cast<int>(oy) + y)[0];
      if (val > dst) dst = val;
    }
}

float gauss(float d2, float s) { return std::exp(-d2 / (2.f * s * s)); }

void dust(Pic& m) {
  // Cell 0: a cluster of dust grains of many sizes.
  {
    Rng rng(101);
    float ox = 0, oy = 0;
    for (int i = 0; i < 70; ++i) {
      float a = rng.range(0, kTau), rr = 70.f * std::sqrt(rng.f());
      float r = 0.6f + 3.5f * std::pow(rng.f(), 3.f);
      disc(m, {ox + 128 + rr * std::cos(a), oy + 128 + rr * std::sin(a)}, r, rng.range(0.55f, 1.f), 1.2f);
    }
    blob(m, ox + 120, oy + 132, 9, 0.35f, 1.2f, 1.f, 11);
  }
  // Cell 1: one long curly hair.
  {
    Rng rng(202);
    hair(m, rng, kCell, 0, 140, 1.4f, 0.16f, 1.f);
  }
  // Cell 2: fine scratches, nearly straight, with nicks.
  {
    Rng rng(303);
    float ox = 2 * kCell, oy = 0;
    for (int i = 0; i < 5; ++i) {
      Pt a{ox + rng.range(40, 216), oy + rng.range(40, 216)};
      float ang = 0.6f + rng.range(-0.25f, 0.25f), len = rng.range(50, 150);
      Pt b{a.x + len * std::cos(ang), a.y + len * std::sin(ang)};
      b.x = std::min(std::max(b.x, ox + 36.f), ox + 220.f);
      b.y = std::min(std::max(b.y, oy + 36.f), oy + 220.f);
      strokeSegment(m, a, b, rng.range(0.5f, 1.1f), rng.range(0.4f, 0.9f), rng.range(0.6f, 1.f), rng.range(0.3f, 0.8f));
    }
  }
  // Cell 3: a big dust fleck with satellites.
  {
    float ox = 3 * kCell, oy = 0;
    blob(m, ox + 128, oy + 128, 34, 0.45f, 1.5f, 1.f, 33);
    Rng rng(404);
    for (int i = 0; i < 14; ++i) {
      float a = rng.range(0, kTau), rr = rng.range(48, 88);
      disc(m, {ox + 128 + rr * std::cos(a), oy + 128 + rr * std::sin(a)}, rng.range(1.f, 4.f), rng.range(0.6f, 1.f), 1.2f);
    }
  }
  // Cell 4: two crossing fibres.
  {
    Rng rng(505);
    hair(m, rng, 0, kCell, 70, 2.0f, 0.10f, 1.f);
    hair(m, rng, 0, kCell, 55, 1.2f, 0.22f, 0.85f);
  }
  // Cell 5: a spray of tiny grains.
  {
    Rng rng(606);
    float ox = kCell, oy = kCell;
    for (int i = 0; i < 260; ++i) {
      float gx = (rng.f() + rng.f() + rng.f() - 1.5f) * 70.f, gy = (rng.f() + rng.f() + rng.f() - 1.5f) * 70.f;
      disc(m, {ox + 128 + gx, oy + 128 + gy}, 0.4f + 1.6f * std::pow(rng.f(), 4.f), rng.range(0.5f, 1.f), 1.f);
    }
  }
  // Cell 6: a branching crack.
  {
    Rng rng(707);
    float ox = 2 * kCell, oy = kCell;
    struct Branch {
      Pt p;
      float ang, w;
      int depth;
    };
    std::vector<Branch> todo{{{ox + 46, oy + 96}, 0.35f, 1.7f, 0}};
    while (!todo.empty()) {
      Branch b = todo.back();
      todo.pop_back();
      Pt p = b.p;
      int steps = 24 - 7 * b.depth;
      for (int i = 0; i < steps; ++i) {
        b.ang += rng.range(-0.4f, 0.4f);
        b.ang = 0.35f + 0.85f * (b.ang - 0.35f);  // keep the crack's general direction
        Pt q{p.x + 7.f * std::cos(b.ang), p.y + 7.f * std::sin(b.ang)};
        if (q.x < ox + 34.f || q.x > ox + 222.f || q.y < oy + 34.f || q.y > oy + 222.f) break;  // ends at the margin
        float w1 = std::max(0.45f, b.w * 0.96f);
        strokeSegment(m, p, q, b.w, w1, 1.f, 1.f);
        b.w = w1;
        p = q;
        if (b.depth < 2 && rng.f() < 0.2f) todo.push_back({p, b.ang + (rng.f() < 0.5f ? -0.9f : 0.9f), b.w * 0.75f, b.depth + 1});
      }
    }
  }
  // Cell 7: a ring left by a bubble in the emulsion, with a grain inside.
  {
    float ox = 3 * kCell, oy = kCell;
    paintCell(m, 3, 1, [](float u, float v) {
      float d = std::sqrt(u * u + v * v);
      float a = std::atan2(v, u);
      float r = 0.52f + 0.05f * fbm2(std::cos(a) + 3, std::sin(a) + 3, 77, 3);
      float ring = std::exp(-std::pow((d - r) / 0.022f, 2.f));
      return ring * (0.75f + 0.25f * std::sin(a * 3.f + 1.f));
    });
    disc(m, {ox + 110, oy + 140}, 5.f, 1.f, 1.3f);
  }
}

void blots(Pic& m) {
  // Rows 2 and 3: soft light leaks and blotches. Every shape falls to black inside its cell.
  const int row0 = 2;
  auto window = [](float u, float v) {
    float e = std::max(std::fabs(u), std::fabs(v));
    return 1.f - smoothstep(0.62f, 0.80f, e);
  };
  // Cell 8: a round light leak with a ragged edge.
  paintCell(m, 0, row0, [&](float u, float v) {
    float d2 = u * u + v * v;
    float n = fbm2(u * 3 + 10, v * 3 + 10, 81, 4);
    return window(u, v) * (gauss(d2, 0.28f) * (0.85f + 0.3f * n));
  });
  // Cell 9: a horizontal flare streak.
  paintCell(m, 1, row0, [&](float u, float v) {
    float core = gauss(u * u * 0.12f + v * v * 6.f, 0.2f);
    float halo = gauss(u * u + v * v * 2.f, 0.3f) * 0.45f;
    return window(u, v) * (core + halo);
  });
  // Cell 10: a cloudy blotch.
  paintCell(m, 2, row0, [&](float u, float v) {
    float n = fbm2(u * 2.2f + 4, v * 2.2f + 9, 103, 5);
    float shape = gauss(u * u + v * v, 0.36f);
    return window(u, v) * smoothstep(0.35f, 0.75f, shape + 0.5f * n) * 0.95f;
  });
  // Cell 11: a water stain ring, brighter at its rim.
  paintCell(m, 3, row0, [&](float u, float v) {
    float a = std::atan2(v, u);
    float d = std::sqrt(u * u + v * v) * (1.f + 0.12f * fbm2(std::cos(a) * 2 + 7, std::sin(a) * 2 + 7, 111, 3));
    float rim = std::exp(-std::pow((d - 0.46f) / 0.06f, 2.f));
    float fill = 0.25f * (1.f - smoothstep(0.3f, 0.47f, d));
    return window(u, v) * (rim * 0.9f + fill);
  });
  // Cell 12: a burn hole: white core, ragged glowing edge.
  paintCell(m, 0, row0 + 1, [&](float u, float v) {
    float a = std::atan2(v, u);
    float d = std::sqrt(u * u + v * v);
    float r = 0.22f * (1.f + 0.35f * fbm2(std::cos(a) * 2 + 1, std::sin(a) * 2 + 1, 121, 4));
    float core = clamp01((r - d) * 60.f + 0.5f);
    float glow = gauss((d - r) * (d - r), 0.12f) * (d > r ? 0.7f : 1.f);
    return window(u, v) * std::max(core, glow);
  });
  // Cell 13: a scatter of soft spots.
  paintCell(m, 1, row0 + 1, [&](float u, float v) {
    Rng rng(131);
    float s = 0.f;
    for (int i = 0; i < 7; ++i) {
      float cx = rng.range(-0.42f, 0.42f), cy = rng.range(-0.42f, 0.42f), r = rng.range(0.05f, 0.14f);
      s += rng.range(0.5f, 1.f) * gauss((u - cx) * (u - cx) + (v - cy) * (v - cy), r);
    }
    return window(u, v) * s;
  });
  // Cell 14: a chemical stain with contour lines.
  paintCell(m, 2, row0 + 1, [&](float u, float v) {
    float a = std::atan2(v, u);
    float d = std::sqrt(u * u + v * v) * (1.f + 0.3f * fbm2(std::cos(a) * 1.4f + 2, std::sin(a) * 1.4f + 6, 141, 4));
    float n = 0.5f - d + 0.08f * fbm2(u * 3.f + 1.f, v * 3.f + 2.f, 142, 3);  // positive inside
    float body = smoothstep(0.0f, 0.2f, n) * 0.35f;
    float lines = std::exp(-std::pow(std::fmod(n * 14.f + 10.f, 1.f) - 0.5f, 2.f) * 40.f) * smoothstep(-0.01f, 0.03f, n);
    return window(u, v) * (body + 0.5f * lines * (1.f - smoothstep(0.25f, 0.45f, n)));
  });
  // Cell 15: a comet-like smear.
  paintCell(m, 3, row0 + 1, [&](float u, float v) {
    float x = u * 0.8f + v * 0.6f, y = -u * 0.6f + v * 0.8f;  // turned streak
    float head = gauss((x - 0.25f) * (x - 0.25f) + y * y, 0.12f);
    float tail = (x < 0.25f ? gauss(y * y, 0.05f + 0.12f * (0.25f - x)) * gauss((x + 0.1f) * (x + 0.1f), 0.3f) : 0.f);
    return window(u, v) * (head + 0.6f * tail);
  });
}

}  // namespace

Pic filmAtlas() {
  Pic m(4 * kCell, 4 * kCell, 1);
  dust(m);
  blots(m);
  // Hard guarantee of the black cell margins, whatever a shape did.
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float cx = std::fmod(x + 0.5f, static_cast<float>(kCell)), cy = std::fmod(y + 0.5f, static_cast<float>(kCell));
      if (cx < 8.f || cy < 8.f || cx > kCell - 8.f || cy > kCell - 8.f) m.px(x, y)[0] = 0.f;
    }
  return m;
}

Pic stripeAtlas() {
  constexpr int kCol = 16, kH = 1024;
  Pic m(8 * kCol, kH, 1);
  auto line = [](float dx, float sigma) { return std::exp(-dx * dx / (2.f * sigma * sigma)); };
  for (int k = 0; k < 8; ++k) {
    uint32_t seed = 900u + static_cast<uint32_t>(k) * 17u;
    for (int y = 0; y < kH; ++y) {
      float t = (y + 0.5f) / kH;
      float slow = 0.5f + 0.5f * fbm2(t * 6.f, 0.5f, seed, 3);
      float fast = 0.5f + 0.5f * fbm2(t * 90.f, 2.5f, seed + 1, 2);
      for (int xi = 0; xi < kCol; ++xi) {
        float dx = xi + 0.5f - kCol * 0.5f;
        float v = 0.f;
        switch (k) {
          case 0: v = line(dx, 0.8f) * (0.7f + 0.3f * slow); break;                       // sharp scratch
          case 1: v = line(dx, 2.0f) * (0.35f + 0.35f * slow); break;                      // soft wide line
          case 2: {                                                                         // broken scratch
            float on = 0.5f + 0.5f * fbm2(t * 30.f, 4.5f, seed + 4, 3);
            v = line(dx, 0.9f) * smoothstep(0.42f, 0.5f, on) * (0.7f + 0.3f * fast);
            break;
          }
          case 3: v = (line(dx - 2.f, 0.7f) + line(dx + 2.f, 0.6f) * 0.7f) * (0.6f + 0.4f * slow); break;  // double
          case 4: {                                                                         // wandering line
            float off = 2.6f * fbm2(t * 4.f, 7.5f, seed + 2, 3);
            v = line(dx - off, 1.0f) * 0.9f;
            break;
          }
          case 5: v = line(dx, 1.3f) * std::pow(std::sin(kPi * t), 1.5f) * (0.5f + 0.5f * slow); break;  // fading
          case 6: {  // dusty trail: a faint line strung with round grains
            float dots = 0.f;
            const int segs = 40;
            int q0 = static_cast<int>(t * segs);
            for (int q = q0 - 1; q <= q0 + 1; ++q) {
              uint32_t hq = hash2(static_cast<uint32_t>(q + 1000), seed + 3);
              if (unit(hq) > 0.55f) continue;
              float yc = (q + 0.2f + 0.6f * unit(hash32(hq))) / segs * kH;
              float r = 1.2f + 1.6f * unit(hash32(hq + 1u));
              float dy = y + 0.5f - yc;
              dots = std::max(dots, std::exp(-(dx * dx + dy * dy) / (2.f * r * r * 0.5f)));
            }
            v = line(dx, 0.6f) * 0.35f + dots;
            break;
          }
          default: {  // rough, grainy scratch
            float grain = unit(hash2(static_cast<uint32_t>(y), seed));
            v = line(dx, 1.3f + 0.5f * fast) * (0.55f + 0.45f * grain) * (0.6f + 0.4f * slow);
            break;
          }
        }
        // Three black texels on each side keep linear filtering inside the column.
        if (xi < 3 || xi >= kCol - 3) v = 0.f;
        m.px(k * kCol + xi, y)[0] = clamp01(v);
      }
    }
  }
  return m;
}

}  // namespace genpics
