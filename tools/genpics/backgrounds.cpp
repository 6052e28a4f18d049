// The abstract backgrounds of the crusher scenes, their unused relatives, and the calm
// background of the bubble exhibit.
#include <cmath>

#include "draw.hpp"
#include "noise.hpp"
#include "pictures.hpp"

namespace genpics {
namespace {

// All backgrounds share these dimensions; vignette, stars and bubbleBackground also scale or clip
// their work to them.
constexpr int W = kBgWidth, H = kBgHeight;
// Base noise unit: 80 pixels, so a picture spans 16 x 9 whole noise cells and periodic noise
// with those periods makes it tile.
constexpr float kUnit = 80.f;
// Noise periods in cells for x and y; rings passes them to fbm2 with coordinates divided by kUnit,
// so its warp repeats across the picture.
constexpr int PX = 16, PY = 9;

// A brightness factor that is 1 at the centre and falls quadratically towards the border. u and v
// run from -1 to 1, and the weights 0.6 and 0.4 sum to 1, so a corner gets 1 - strength. With
// strength 0.5 a corner is 0.5 and the middle of a side edge is 1 - 0.5 * 0.6 = 0.7.
float vignette(float x, float y, float strength) {
  float u = (x / W) * 2.f - 1.f, v = (y / H) * 2.f - 1.f;
  return 1.f - strength * (0.6f * u * u + 0.4f * v * v);
}

// Screens a star field over p. Each star is a disc in a one-channel mask, and a blurred copy of
// the mask adds a halo. Draws come from Rng(seed), so the same seed places the same stars.
void stars(Pic& p, uint32_t seed, int count, Rgb tint, float maxBright) {
  Pic m(W, H, 1);
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // For draws between 0 and 1, the 2.5th power pushes values towards zero, so most stars are
    // faint. The 6th power on the radius leaves nearly every star near 0.5 pixels and only a few
    // large.
    float b = maxBright * std::pow(rng.f(), 2.5f);
    float r = 0.5f + 1.3f * std::pow(rng.f(), 6.f);
    // disc keeps the larger value where stars overlap.
    disc(m, {rng.range(0, W), rng.range(0, H)}, r, b, 1.f);
  }
  Pic glow = m;
  // The wrapping blur lets a halo near one edge continue on the opposite edge.
  boxBlur(glow, 2, 3, true);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      // The core plus 2.5 times the halo; s can exceed 1 at a bright star's centre.
      float s = m.px(x, y)[0] + 2.5f * glow.px(x, y)[0];
      p.set(x, y, screen(p.get(x, y), tint * s));
    }
  });
}

// 0: nebula: glowing gas around a bright core, dark dust lanes, a star field.
Pic nebula(int variant) {
  // Two palettes of gradient stops; variant & 1 picks one, so odd and even variants share colours
  // but differ in seed and core position.
  static const std::vector<Rgb> pal[2] = {
      {hex(0x020108), hex(0x1a0830), hex(0x5c1a6e), hex(0xc2407a), hex(0xff9b63), hex(0xfff0d0)},
      {hex(0x010608), hex(0x062a33), hex(0x0d6466), hex(0x35a890), hex(0xb8eab0), hex(0xf4fff0)}};
  const auto& stops = pal[variant & 1];
  uint32_t seed = 1000u + static_cast<uint32_t>(variant) * 31u;
  // Any non-zero variant moves the bright core to the left half.
  Pt core = variant ? Pt{W * 0.3f, H * 0.58f} : Pt{W * 0.62f, H * 0.42f};
  Pic p(W, H, 3);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      float u = x / 520.f, v = y / 520.f;
      // Domain warp: two fbm samples at offset positions give a displacement that bends the gas
      // pattern sampled on the next line.
      float qx = fbm2(u, v, seed, 4), qy = fbm2(u + 5.2f, v + 1.3f, seed + 1, 4);
      float d = fbm2(u + 1.1f * qx, v + 1.1f * qy, seed + 4, 7, 0.55f);
      // Distance from the core in units of picture height; glow = exp(-3.2 r) is 1 at the core and
      // about 0.2 at r = 0.5.
      float r = std::hypot(x - core.x, y - core.y) / H;
      float glow = std::exp(-r * 3.2f);
      // Adding glow lifts density near the core, so the gas is thicker there than far away.
      float gas = smoothstep(-0.35f, 0.75f, d + 0.35f * glow);
      // Cubing the ridged noise keeps only its strongest ridges as dust lanes.
      float dust = std::pow(ridged2(u * 1.7f + qx, v * 1.7f + qy, seed + 6, 5, 2.f), 3.f);
      // Dust cuts density by up to 65 percent, and only where gas is present; the squared gas term
      // darkens thin regions further.
      float density = gas * gas * (0.35f + 0.9f * glow) * (1.f - 0.65f * dust * gas);
      Rgb c = gradient(stops, clamp01(density * 1.15f + 0.55f * glow * glow));
      c = c * vignette(x, y, 0.5f);
      p.set(x, y, c);
    }
  });
  // Stars go on after the vignette, so they are not darkened at the corners.
  stars(p, seed + 7, 900, variant ? hex(0xe0fff4) : hex(0xfff0f8), 1.f);
  return p;
}

// 1: interference rings of two centres.
Pic rings(int variant) {
  static const std::vector<Rgb> pal[2] = {
      {hex(0x061418), hex(0x0e4550), hex(0x1f9aa0), hex(0xf0b45a), hex(0xfff3da)},
      {hex(0x12061a), hex(0x3d1150), hex(0x9b3aa8), hex(0xff8fc8), hex(0xfff0fa)}};
  const auto& stops = pal[variant & 1];
  Pt c1{W * 0.34f, H * 0.42f}, c2{W * 0.70f, H * 0.60f};
  // Non-zero variants use a different pair of centres, one of them at the picture centre.
  if (variant) c1 = {W * 0.5f, H * 0.5f}, c2 = {W * 0.62f, H * 0.35f};
  Pic p(W, H, 3);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      float d1 = std::hypot(x - c1.x, y - c1.y), d2 = std::hypot(x - c2.x, y - c2.y);
      // Periodic fbm (periods PX and PY on x / kUnit) gives a warp that matches at opposite edges.
      // It is added to one distance and subtracted from the other, so the two ring systems wobble
      // in opposite directions.
      float warp = 6.f * fbm2(x / kUnit, y / kUnit, 2000u + static_cast<uint32_t>(variant), 3, 0.5f, PX, PY);
      // The two frequencies space the rings differently: one cycle every 2π / 0.11 ≈ 57 pixels
      // around c1, and every 2π / 0.085 ≈ 74 pixels around c2.
      float a = std::sin((d1 + warp) * 0.11f), b = std::sin((d2 - warp) * 0.085f);
      // a and b lie in [-1, 1], so f stays in [0, 1]: 1 where both crests meet and 0 where both
      // troughs do.
      float f = 0.5f + 0.25f * (a + b);
      // The weights favour c1 (0.6 against 0.4) and fade with distance; they scale the pattern so
      // the rings are brighter near their centres.
      float glow = std::exp(-d1 / 420.f) * 0.6f + std::exp(-d2 / 380.f) * 0.4f;
      Rgb c = gradient(stops, clamp01(f * (0.35f + 0.75f * glow)));
      c = c * vignette(x, y, 0.45f);
      p.set(x, y, c);
    }
  });
  return p;
}

// 2: stained glass, cells of jewel colours with dark leading.
Pic stainedGlass(int variant) {
  // Seven jewel colours per variant; each cell picks one by its id.
  static const std::vector<Rgb> jewels[2] = {
      {hex(0x9b1b30), hex(0x1d4e89), hex(0xe3a21a), hex(0x2e8b57), hex(0x6a2c91), hex(0xd9531e), hex(0x178f8f)},
      {hex(0x0b3c6e), hex(0x1f6fb2), hex(0x5fb3d9), hex(0x173a5e), hex(0x9ad0e6), hex(0x2b5f8a), hex(0xc8e4f0)}};
  const auto& js = jewels[variant & 1];
  const int sx = variant ? 8 : 12, sy = variant ? 4 : 6;  // cells across and down (whole periods)
  uint32_t seed = 3000u + static_cast<uint32_t>(variant);
  Pic p(W, H, 3);
  // Width of one cell in pixels, used to keep the leading's anti-aliased edge about 1.6 pixels
  // wide whatever the cell count.
  const float pxPerCell = static_cast<float>(W) / sx;
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      // Cell coordinates: u runs from 0 to sx across the width and v from 0 to sy down the height.
      // These match the periods given to worley2 and fbm2, so the pattern repeats at the borders.
      float u = (x + 0.5f) / W * sx, v = (y + 0.5f) / H * sy;
      // A little warp so the leading is hand-made rather than straight.
      float wu = 0.07f * fbm2(u, v, seed + 5, 3, 0.5f, sx, sy), wv = 0.07f * fbm2(u, v, seed + 6, 3, 0.5f, sx, sy);
      // c.id identifies the cell, f1 serves below as the distance to its feature point, and
      // border() as closeness to the edge shared with a neighbour.
      Cell c = worley2(u + wu, v + wv, seed, 0.9f, sx, sy, 2);
      // The modulo spreads cell ids over the seven colours, so two different cells can share a
      // colour.
      Rgb base = js[c.id % js.size()];
      // Cells are brightest at their centre: f1 = 0 gives 0.55 + 0.6 = 1.15, and f1 of 0.75 or
      // more gives 0.55.
      float shade = 0.55f + 0.6f * (1.f - smoothstep(0.f, 0.75f, c.f1));
      float grain = 0.9f + 0.1f * fbm2(x / 9.f, y / 9.f, seed + 9, 2);
      float edge = 2.f * c.border();  // in cell units
      // lead is 0 within 0.045 cell units of a border and rises to 1 over 1.6 pixels, converted to
      // cell units through pxPerCell.
      float lead = smoothstep(0.045f, 0.045f + 1.6f / pxPerCell, edge);
      Rgb col = base * (shade * grain);
      // The leading itself lightens a little over its first 0.05 units, which gives it a rounded
      // look.
      Rgb leadCol = hex(0x0d0b0a) + hex(0x2a2622) * smoothstep(0.f, 0.05f, edge);
      // mix keeps leadCol where lead is 0 and the glass colour where it is 1.
      col = mix(leadCol, col, lead);
      p.set(x, y, col * vignette(x, y, 0.35f));
    }
  });
  return p;
}

// 3: polished stone. Variant 0: malachite, concentric green bands around several eyes;
// variant 1: lapis lazuli, mottled ultramarine with pale veins and gold flecks.
Pic marble(int variant) {
  uint32_t seed = 4000u + static_cast<uint32_t>(variant);
  Pic p(W, H, 3);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      float u = x / kUnit, v = y / kUnit;
      Rgb c;
      // Variant 0 draws malachite; every other value takes the lapis branch.
      if (variant == 0) {
        float n = fbm2(u * 0.3f, v * 0.3f, seed, 5, 0.5f);
        // Large Worley cells, displaced by n, form the eyes; the bands are contours of distance
        // from their feature points.
        Cell eye = worley2(u * 0.22f + 0.4f * n, v * 0.22f + 0.4f * n, seed + 1, 0.8f);
        float field = eye.f1 * 2.2f + 0.35f * n + 0.012f * fbm2(u * 2.f, v * 2.f, seed + 2, 3);
        // Nine bands per unit of field. Subtracting the floor keeps only the fraction, so t in [0,
        // 1) is the position within a band.
        float t = field * 9.f;
        t -= std::floor(t);
        // Each band darkens towards its outer edge and ends in a thin dark line.
        float edge = smoothstep(0.9f, 1.0f, t);
        Rgb band = gradient({hex(0x9ee6b8), hex(0x3fb07a), hex(0x137a4c), hex(0x06402a)}, t);
        // Each band gets its own tone, 0.8 plus up to 0.2 from a hash of the band number. The
        // +1000 keeps the value positive, so the cast to int rounds down like floor, and every
        // pixel of one band shares the tone.
        float tone = 0.8f + 0.2f * unit(hash32(static_cast<uint32_t>(static_cast<int>(field * 9.f + 1000.f))));
        // Beyond the gradient's own darkening, the last tenth of each band blends up to 80 percent
        // towards the dark line colour.
        c = mix(band * tone, hex(0x021a10), edge * 0.8f);
      } else {
        // Mottling: fbm shifted around 0.5 and clamped picks the blue from the gradient.
        float m = clamp01(0.5f + 0.8f * fbm2(u * 0.6f, v * 0.6f, seed, 6, 0.55f));
        c = gradient({hex(0x030824), hex(0x0b1f6e), hex(0x1c3aa8), hex(0x3558cc)}, m);
        float vein = ridged2(u * 0.25f + 0.5f * m, v * 0.25f, seed + 3, 5, 2.f);
        // vein is raised to the eighth power, so only the highest ridges show as thin pale veins.
        float v2 = vein * vein, v4 = v2 * v2;
        c = mix(c, hex(0xd5dcea), clamp01(v4 * v4 * 1.2f));
        // Pyrite: gold flecks of varying size, gathered in a few streaks.
        float gather = smoothstep(0.1f, 0.45f, fbm2(u * 0.5f + 9.f, v * 0.5f, seed + 5, 3));
        // Fine cells, four per noise unit, each one a candidate fleck.
        Cell g = worley2(u * 4.f, v * 4.f, seed + 4, 0.9f);
        // The product of two hashed values makes most flecks small, and only a few reach the top
        // of the 0.05 + 0.16 range.
        float size = 0.05f + 0.16f * unit(hash32(g.id + 2u)) * unit(hash32(g.id + 3u));
        // A cell shows a fleck only when its hash falls below 0.7 * gather, so none appear where
        // gather is 0. The fleck is a disc of radius size with a soft edge 0.05 cell units wide
        // (slope 20).
        float gold = unit(hash32(g.id)) < 0.7f * gather ? clamp01((size - g.f1) * 20.f + 0.5f) : 0.f;
        c = mix(c, hex(0xf0c75a) * (0.8f + 0.4f * unit(hash32(g.id + 1u))), gold);
      }
      p.set(x, y, c * vignette(x, y, 0.4f));
    }
  });
  return p;
}

// 4: halftone dots over a gradient; variant 2 is the grey print of variant 0.
Pic halftone(int variant) {
  // Screen angle in radians. Variant 1 turns the other way and uses larger cells; variant 2 copies
  // variant 0's angle and cell size.
  float ang = variant == 1 ? -0.35f : 0.42f;
  float cell = variant == 1 ? 22.f : 18.f;
  // Variant 2 reuses variant 0's seed, so its dots match variant 0 one for one.
  uint32_t seed = 5000u + static_cast<uint32_t>(variant == 2 ? 0 : variant);
  float ca = std::cos(ang), sa = std::sin(ang);
  Pic p(W, H, 3);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      // Rotates the pixel into the screen's grid, measured in cells; (fx, fy) on the next line is
      // the cell it falls in.
      float gx = (x * ca + y * sa) / cell, gy = (-x * sa + y * ca) / cell;
      float fx = std::floor(gx), fy = std::floor(gy);
      // Tone at the dot's centre, back in picture space.
      float cx = (fx + 0.5f) * cell, cy = (fy + 0.5f) * cell;
      // Inverse rotation of the cell centre back to pixel coordinates, so every pixel of one dot
      // samples the same tone.
      float px = cx * ca - cy * sa, py = cx * sa + cy * ca;
      float tone = 0.5f + 0.5f * fbm2(px / 300.f, py / 300.f, seed, 4);
      float rad = std::hypot(px - W * 0.5f, py - H * 0.55f) / H;
      // Tone falls away from a point just below the centre (rad is in picture heights) and is
      // clamped to [0, 1].
      tone = clamp01(tone * 1.2f - 0.35f * rad + 0.1f);
      // The square root makes dot area follow tone. At tone 1 the radius is 0.62 cells: the middle
      // of a cell edge at 0.5 is inked, while a corner at about 0.71 stays paper.
      float r = std::sqrt(tone) * 0.62f;  // radius in cells
      float d = std::hypot(gx - fx - 0.5f, gy - fy - 0.5f);
      // (r - d) * cell is the signed distance to the dot's rim in pixels; the +0.5 centres a
      // one-pixel anti-aliasing ramp on it.
      float dot = clamp01((r - d) * cell + 0.5f);
      float tt = x / static_cast<float>(W);
      Rgb paper, ink;
      if (variant == 1) {
        paper = mix(hex(0x0b1a3a), hex(0x18305e), y / static_cast<float>(H));
        ink = mix(hex(0xff8a1e), hex(0xffd25a), tt);
      } else {
        paper = mix(hex(0x14052a), hex(0x061f33), tt);
        ink = gradient({hex(0xff2a8a), hex(0xff6ad5), hex(0x38e1ff)}, 0.5f * tt + 0.5f * y / static_cast<float>(H));
      }
      Rgb c = mix(paper, ink, dot);
      if (variant == 2) {
        // A weighted grey, then a slight warm tint from the unequal 1.05 and 0.95 factors.
        float g = 0.25f * c.r + 0.6f * c.g + 0.15f * c.b;
        c = {g * 1.05f, g, g * 0.95f};
      }
      p.set(x, y, c * vignette(x, y, 0.3f));
    }
  });
  return p;
}

// 5: aurora curtains over a night sky: bright, folded lower edges and rays fading upwards.
Pic aurora(int variant) {
  Rgb low = variant ? hex(0x46f0e0) : hex(0x3dff8f), high = variant ? hex(0xff5fc8) : hex(0x8a4dff);
  uint32_t seed = 6000u + static_cast<uint32_t>(variant);
  Pic p(W, H, 3);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      // v is 0 at the top and 1 at the bottom.
      float v = y / static_cast<float>(H);
      Rgb sky = mix(hex(0x02030c), variant ? hex(0x1a0c2a) : hex(0x0a1630), std::pow(v, 1.5f));
      Rgb acc{};
      // Two curtains at different heights, summed; k = 1 sits higher, is fainter and has a shorter
      // fade.
      for (int k = 0; k < 2; ++k) {
        uint32_t s = seed + static_cast<uint32_t>(k) * 11u;
        float fx = x / 520.f + k * 3.f;
        // The curtain's lower edge as a fraction of height: 0.68 or 0.5, plus noise along x, plus
        // a small sinusoidal fold whose phase is bent by noise.
        float edge = (k ? 0.5f : 0.68f) + 0.14f * fbm2(fx, 0.5f, s, 4) + 0.025f * std::sin(x / 37.f + k + 3.f * fbm2(fx * 2.f, 1.5f, s + 4, 2));
        // along is a distorted horizontal coordinate, so the rays lean and sway with height.
        float along = x / kUnit + 0.8f * fbm2(fx * 0.7f, v * 0.8f, s + 2, 2);
        float ray = 0.5f + 0.5f * fbm2(along * 3.f, v * 0.5f, s + 1, 4);
        // Squaring and scaling the ray value adds contrast between bright and dark rays.
        ray = ray * ray * 1.6f;
        float above = edge - v;  // height above the curtain's lower edge
        // Above the edge: a long fade (0.22 or 0.16 of the height) scaled by the rays, plus a thin
        // bright band 0.018 high at the edge. Below it: a drop with scale 0.006, almost a hard
        // cut. For k = 0, at 0.22 above the edge the first term is exp(-1) ≈ 0.37 of the ray
        // value.
        float curtain = above > 0.f ? std::exp(-above / (0.22f - 0.06f * k)) * ray + 0.5f * std::exp(-above / 0.018f)
                                    : std::exp(above / 0.006f);
        // The colour moves from low to high over the first 0.3 of height above the edge and stays
        // at high beyond that.
        float tcol = clamp01(above / 0.3f);
        acc = acc + mix(low, high, tcol) * (curtain * (k ? 0.55f : 0.85f));
      }
      // The screen blend only lightens the sky.
      Rgb c = screen(sky, acc);
      p.set(x, y, c * vignette(x, y, 0.35f));
    }
  });
  // Stars come after the aurora and the vignette and are screened over both.
  stars(p, seed + 5, 500, hex(0xf0f4ff), 0.8f);
  return p;
}

// 6: Truchet tiles of quarter-circle tubes.
Pic truchet(int variant) {
  Rgb bg0 = variant ? hex(0x060b14) : hex(0x14030a), bg1 = variant ? hex(0x132238) : hex(0x3a0a1e);
  Rgb tubeA = variant ? hex(0xc8d8e8) : hex(0xf2b640), tubeB = variant ? hex(0x5a86b5) : hex(0xd9482b);
  const float tile = 80.f;  // 16 x 9 tiles: the pattern tiles
  uint32_t seed = 7000u + static_cast<uint32_t>(variant);
  Pic p(W, H, 3);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      // Tile index; lx and ly are the pixel centre's position inside the tile, in [0, 1).
      int tx = static_cast<int>(x / tile), ty = static_cast<int>(y / tile);
      float lx = (x + 0.5f) / tile - tx, ly = (y + 0.5f) / tile - ty;
      uint32_t h = hash3(static_cast<uint32_t>(tx), static_cast<uint32_t>(ty), seed);
      // The low hash bit mirrors the tile, choosing between the two arc orientations. Either way
      // the arcs end at the four edge midpoints, so tubes always join their neighbours.
      if (h & 1u) lx = 1.f - lx;
      // Two arcs of radius 1/2 about opposite corners.
      float d1 = std::fabs(std::hypot(lx, ly) - 0.5f), d2 = std::fabs(std::hypot(1.f - lx, 1.f - ly) - 0.5f);
      // Distance from the centre line of the nearer arc, in tile units.
      float d = std::min(d1, d2);
      const float half = 0.16f;
      // The tube's half-width is 0.16 tiles; coverage ramps from 0 to 1 across one pixel at the
      // tube's edge.
      float inside = clamp01((half - d) * tile + 0.5f);
      // A circular cross-section: 1 on the centre line and 0 at the tube's edge; the pow 18 below
      // turns it into a narrow highlight.
      float prof = std::sqrt(clamp01(1.f - (d / half) * (d / half)));
      float along = 0.5f + 0.5f * std::sin((x + 0.6f * y) / 110.f);  // continuous across tiles
      Rgb tube = mix(tubeB, tubeA, along) * (0.25f + 0.85f * prof) + Rgb{1, 1, 1} * (0.35f * std::pow(prof, 18.f));
      // The background darkens by up to 60 percent under a tube and recovers along a Gaussian 1.6
      // half-widths wide, giving a soft shadow.
      float shadow = 1.f - 0.6f * std::exp(-std::pow(d / (half * 1.6f), 2.f));
      Rgb back = mix(bg0, bg1, 0.5f + 0.5f * fbm2(x / 300.f, y / 300.f, seed + 3, 3)) * shadow;
      p.set(x, y, mix(back, tube, inside) * vignette(x, y, 0.4f));
    }
  });
  return p;
}

// 7: demo-scene plasma in sunset colours, with soft contour bands.
Pic plasma(int variant) {
  // variant is unused, so every variant gives the same picture.
  Pic p(W, H, 3);
  (void)variant;
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      float u = x / 58.f, v = y / 58.f;
      // Low-frequency fbm, scaled by 0.8, warps the plasma coordinates.
      float wu = u + 0.8f * fbm2(u * 0.25f, v * 0.25f, 8000, 3), wv = v + 0.8f * fbm2(u * 0.25f + 4.f, v * 0.25f, 8001, 3);
      // Four sines, so f lies in [-4, 4] and t on the next line in [0, 1].
      float f = std::sin(wu * 0.9f + 0.5f) + std::sin(wv * 1.1f + std::sin(wu * 0.5f) * 1.5f) +
                std::sin((wu + wv) * 0.6f) + std::sin(std::hypot(wu - 7.f, wv - 2.5f) * 1.2f);
      float t = 0.5f + 0.125f * f;
      Rgb c = gradient({hex(0x1a0533), hex(0x5c0f4a), hex(0xb3224a), hex(0xf05a28), hex(0xffb43c), hex(0xffe48c),
                        hex(0xffb43c), hex(0xf05a28), hex(0x8a1846), hex(0x1a0533)},
                       std::fmod(t * 1.6f + 10.f, 1.f));
      // Six bands per palette cycle (1.6 * τ * 6) give a 12 percent brightness ripple that marks
      // contours.
      float band = 0.5f + 0.5f * std::cos(t * 1.6f * kTau * 6.f);
      c = c * (0.88f + 0.12f * band);
      p.set(x, y, c * vignette(x, y, 0.45f));
    }
  });
  return p;
}

}  // namespace

// style selects a generator; any value outside 0 to 6, negative values included, falls through to
// plasma.
Pic background(int style, int variant) {
  switch (style) {
    case 0: return nebula(variant);
    case 1: return rings(variant);
    case 2: return stainedGlass(variant);
    case 3: return marble(variant);
    case 4: return halftone(variant);
    case 5: return aurora(variant);
    case 6: return truchet(variant);
    default: return plasma(variant);
  }
}

Pic bubbleBackground() {
  // Calm: a deep blue-green wash with a few large, out-of-focus discs of light.
  Pic p(W, H, 3);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      float v = y / static_cast<float>(H), u = x / static_cast<float>(W);
      Rgb c = mix(hex(0x15404f), hex(0x081824), v);
      // An elliptical highlight centred 30 percent across and 25 percent down, blending up to 40
      // percent towards the lighter colour; the factors 4 and 6 make it wider than tall.
      c = mix(c, hex(0x2d6a78), 0.4f * std::exp(-((u - 0.3f) * (u - 0.3f) * 4.f + (v - 0.25f) * (v - 0.25f) * 6.f)));
      // Slow noise modulates the brightness by a few percent.
      c = c * (0.93f + 0.07f * fbm2(x / 240.f, y / 240.f, 9100, 3));
      p.set(x, y, c);
    }
  });
  Pic bokeh(W, H, 1);
  // A fixed seed puts the lights in the same places every run.
  Rng rng(9200);
  // Out-of-focus lights: discs that add up where they overlap, a little brighter at the rim.
  for (int i = 0; i < 24; ++i) {
    // Radius from 25 to 90 pixels with a faint strength.
    float r = rng.range(25.f, 90.f), a = rng.range(0.04f, 0.13f);
    float cx = rng.range(0, W), cy = rng.range(0, H);
    // Loops only over the disc's box, padded by 4 pixels for the soft rim and clipped to the
    // picture.
    for (int y = std::max(0, static_cast<int>(cy - r - 4)); y < std::min(H, static_cast<int>(cy + r + 5)); ++y)
      for (int x = std::max(0, static_cast<int>(cx - r - 4)); x < std::min(W, static_cast<int>(cx + r + 5)); ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        // Coverage ramps over 2 pixels around radius r; inside the disc, brightness rises from 0.8
        // at the centre to 1.0 at the rim.
        float inside = clamp01((r - d) / 2.f + 0.5f);
        // A Gaussian ring that peaks 2 pixels inside the edge and is about 3 pixels wide.
        float rim = std::exp(-std::pow((r - 2.f - d) / 3.f, 2.f));
        // Unlike disc, values add here, so overlaps get brighter and can exceed 1.
        bokeh.px(x, y)[0] += a * (inside * (0.8f + 0.2f * d / r) + 0.35f * rim);
      }
  }
  // A non-wrapping blur, so lights cut off at one border do not appear on the opposite one.
  boxBlur(bokeh, 2, 3, false);
  parallelRows(H, [&](int y) {
    for (int x = 0; x < W; ++x) {
      float b = bokeh.px(x, y)[0];
      p.set(x, y, screen(p.get(x, y), hex(0x9fd8e0) * b) * vignette(x, y, 0.35f));
    }
  });
  return p;
}

}  // namespace genpics
