// The parallax backdrop and the pebble-and-sky reflection cube map.
#include <cmath>

#include "noise.hpp"
#include "pictures.hpp"

namespace genpics {

namespace {

// Sparse points of light with a soft halo, one chance per cell of a periodic grid. Every
// point within reach adds its light, so halos overlap cell borders smoothly.
float sparks(float x, float y, int period) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float sum = 0.f;
  // Halos fall below 1e-4 within a cell's width, so the 3 x 3 cells around the sample do.
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int cx = ix + i, cy = iy + j;
      uint32_t h = hash3(static_cast<uint32_t>((cx % period + period) % period),
                         static_cast<uint32_t>((cy % period + period) % period), 36u);
      if (unit(h) >= 0.14f) continue;
      float px = cx + 0.5f + 0.9f * (unit(hash32(h + 1u)) - 0.5f), py = cy + 0.5f + 0.9f * (unit(hash32(h + 2u)) - 0.5f);
      float d2 = (px - x) * (px - x) + (py - y) * (py - y);
      float r = unit(hash32(h + 3u));
      float size = 0.002f + 0.01f * r * r * r;
      if (d2 > size * 12.f * 20.f) continue;  // below e^-20: nothing to add
      float bright = 0.45f + 0.55f * unit(hash32(h + 7u));
      sum += bright * (std::exp(-d2 / size) + 0.2f * std::exp(-d2 / (size * 12.f)));
    }
  return sum;
}

}  // namespace

Pic parallaxBackdrop() {
  // Mostly dark, with thin bright filaments and sparks; every layer is periodic over the tile.
  const int n = kParallaxSize;
  // The slow fields (warp, haze, tint) on a coarse periodic grid, sampled bilinearly.
  const int g = 256;
  Pic slow(g, g, 4);
  parallelRows(g, [&](int y) {
    for (int x = 0; x < g; ++x) {
      float u = static_cast<float>(x) / g, v = static_cast<float>(y) / g;
      float* p = slow.px(x, y);
      p[0] = 0.35f * fbm2(u * 3.f, v * 3.f, 31, 4, 0.5f, 3, 3);
      p[1] = 0.35f * fbm2(u * 3.f + 7.f, v * 3.f + 1.f, 32, 4, 0.5f, 3, 3);
      p[2] = 0.5f + 0.5f * fbm2(u * 4.f, v * 4.f, 35, 5, 0.55f, 4, 4);
      p[3] = clamp01(0.5f + 0.8f * fbm2(u * 2.f + 11.f, v * 2.f, 37, 3, 0.5f, 2, 2));
    }
  });
  const float k = static_cast<float>(g) / n;
  Pic p(n, n, 3);
  parallelRows(n, [&](int y) {
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      float sx = x * k, sy = y * k;
      float warpX = slow.sampleWrap(sx, sy, 0), warpY = slow.sampleWrap(sx, sy, 1);
      float haze = slow.sampleWrap(sx, sy, 2), hueMix = slow.sampleWrap(sx, sy, 3);
      float fil = ridged2(u * 5.f + warpX, v * 5.f + warpY, 33, 5, 2.f, 5, 5);
      float f2 = fil * fil, lines = f2 * f2 * f2;
      float r = ridged2(u * 12.f + 2.f * warpY, v * 12.f + 2.f * warpX, 34, 3, 2.f, 12, 12);
      float r3 = r * r * r, fine = r3 * r3 * r3 * r3;
      float spark = sparks(u * 40.f, v * 40.f, 40);
      Rgb base = mix(hex(0x020107), hex(0x0a1028), haze * haze);
      Rgb lineCol = mix(hex(0x5f9cff), hex(0xe08cff), hueMix);
      Rgb c = base + lineCol * (1.6f * lines * (0.3f + haze)) + hex(0xbfe6ff) * (0.7f * fine * haze) +
              Rgb{1.f, 0.95f, 0.9f} * (1.2f * spark);
      p.set(x, y, {softClip(c.r * 1.4f) / 0.7534f, softClip(c.g * 1.4f) / 0.7534f, softClip(c.b * 1.4f) / 0.7534f});
      float* q = p.px(x, y);
      for (int ch = 0; ch < 3; ++ch) q[ch] = clamp01(q[ch]);
    }
  });
  return p;
}

namespace {

struct V3 {
  float x, y, z;
};
inline V3 norm3(V3 a) {
  float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / l, a.y / l, a.z / l};
}
inline float dot3(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

const V3 kSun = norm3({0.45f, 0.52f, -0.72f});
const V3 kLamp = norm3({-0.75f, 0.22f, 0.62f});
const Rgb kHorizon = hex(0xdfe6ef);
const Rgb kZenith = hex(0x2f64c4);

// Lights and glow in the air, the same above and below the horizon.
Rgb lights(V3 d) {
  float cs = dot3(d, kSun), cl = dot3(d, kLamp);
  float sun = smoothstep(0.99955f, 0.99975f, cs) * 6.f + std::pow(std::max(cs, 0.f), 300.f) * 1.5f +
              std::pow(std::max(cs, 0.f), 12.f) * 0.25f;
  float lamp = smoothstep(0.9990f, 0.9994f, cl) * 4.f + std::pow(std::max(cl, 0.f), 120.f) * 0.8f;
  return Rgb{1.f, 0.96f, 0.88f} * sun + Rgb{1.f, 0.7f, 0.4f} * lamp;
}

Rgb sky(V3 d) {
  float h = std::max(d.y, 0.f);
  Rgb c = mix(kHorizon, kZenith, std::pow(h, 0.55f));
  // Clouds on a plane above, thinning towards the horizon where they would alias.
  float k = 1.f / (h + 0.12f);
  float n = fbm2(d.x * k * 1.3f + 20.f, d.z * k * 1.3f + 20.f, 7100, 6, 0.5f);
  float cloud = smoothstep(0.05f, 0.55f, n) * smoothstep(0.0f, 0.18f, h);
  float lit = 0.75f + 0.25f * std::max(0.f, dot3(d, kSun));
  c = mix(c, Rgb{0.97f, 0.97f, 0.99f} * lit, cloud * 0.85f);
  return c;
}

// Height of a pebble at a point of the ground plane (0 in the gaps). The ratio of the two
// nearest distances has round contours, so the stones come out as rounded pebbles.
float pebbleHeight(float x, float z, uint32_t& id) {
  Cell c = worley2(x, z, 7200, 0.95f);
  id = c.id;
  float q = 2.f * c.f1 / (c.f1 + c.f2 + 1e-6f);  // 0 at the stone's centre, 1 on the cell border
  float r = 0.78f + 0.1f * unit(hash32(c.id + 5u));
  float e = clamp01(q / r);
  return std::sqrt(clamp01(1.f - e * e)) * (0.7f + 0.3f * unit(hash32(c.id + 9u)));
}

Rgb ground(V3 d) {
  float g = -d.y;
  if (g < 1e-4f) return kHorizon;
  float px = d.x / g, pz = d.z / g;  // point on the ground plane one unit below the eye
  float dist = std::sqrt(px * px + pz * pz);
  float fog = std::exp(-dist * 0.09f);
  if (fog < 0.002f) return kHorizon;
  const float scale = 4.5f;
  float x = px * scale, z = pz * scale;
  uint32_t id;
  float h = pebbleHeight(x, z, id);
  uint32_t idx, idz;
  const float e = 0.03f;
  float hx = pebbleHeight(x + e, z, idx), hz = pebbleHeight(x, z + e, idz);
  V3 n = norm3({-(hx - h) / e * 0.25f, 1.f, -(hz - h) / e * 0.25f});
  static const Rgb stones[] = {hex(0x8c8478), hex(0xb8ad9a), hex(0x6e6a66), hex(0x9a7a62),
                               hex(0xc9c2b5), hex(0x5c6670), hex(0xa58f7a), hex(0x7d7468)};
  Rgb stone = stones[id % 8u] * (0.85f + 0.3f * unit(hash32(id)));
  // Grain of the stone: a soft mottle and small darker flecks.
  float fleck = smoothstep(0.35f, 0.6f, gnoise2(x * 40.f, z * 40.f, 7301));
  stone = stone * ((0.88f + 0.14f * fbm2(x * 6.f, z * 6.f, 7300, 2)) * (1.f - 0.25f * fleck));
  Rgb sand = hex(0x3a3128) * (0.7f + 0.3f * (1.f + gnoise2(x * 25.f, z * 25.f, 7302)));  // grit
  float diffuse = std::max(0.f, dot3(n, kSun)) * 1.0f + std::max(0.f, dot3(n, kLamp)) * 0.35f + 0.35f;
  float gloss = std::pow(std::max(0.f, dot3(norm3({kSun.x - d.x, kSun.y - d.y, kSun.z - d.z}), n)), 40.f) * 0.35f;
  Rgb c = mix(sand * (0.5f + 0.3f * diffuse), stone * diffuse + Rgb{1, 1, 1} * gloss, smoothstep(0.0f, 0.12f, h));
  return mix(kHorizon, c, fog);
}

Rgb environment(V3 d) {
  Rgb c = d.y >= 0.f ? sky(d) : ground(d);
  c = c + lights(d);
  return {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
}

// Direction through face point (s, t), both -1..1, with GL's cube-map orientation.
V3 faceDir(int face, float s, float t) {
  switch (face) {
    case 0: return {1.f, -t, -s};
    case 1: return {-1.f, -t, s};
    case 2: return {s, 1.f, t};
    case 3: return {s, -1.f, -t};
    case 4: return {s, -t, 1.f};
    default: return {-s, -t, -1.f};
  }
}

}  // namespace

Pic cubeFace(int face) {
  const int n = kCubeFace;
  Pic p(n, n, 3);
  // Corner-aligned: the first and last texel of a row lie on the cube's edges, so the texels
  // two faces share along an edge see the same directions.
  const float c = (n - 1) * 0.5f;
  parallelRows(n, [&](int j) {
    for (int i = 0; i < n; ++i) {
      Rgb acc{};
      // 2 x 2 samples per texel, symmetric about its centre; border texels keep their samples
      // on the edge line itself, so the neighbouring face sees exactly the same directions.
      const float ki = (i == 0 || i == n - 1) ? 0.f : 0.5f, kj = (j == 0 || j == n - 1) ? 0.f : 0.5f;
      for (int sj = 0; sj < 2; ++sj)
        for (int si = 0; si < 2; ++si) {
          float s = (i - c + (si - 0.5f) * ki) / c, t = (j - c + (sj - 0.5f) * kj) / c;
          acc = acc + environment(norm3(faceDir(face, s, t)));
        }
      p.set(i, j, acc * 0.25f);
    }
  });
  return p;
}

}  // namespace genpics
