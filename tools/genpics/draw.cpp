/*
 * Rasterises anti-aliased strokes, discs and text into one channel of a Pic. Strokes and discs
 * keep the larger of old and new coverage, so overlaps do not build up, while glyphs add and
 * saturate at 1. Text goes through stb_truetype: each font file is read once into a cache guarded
 * by a mutex, UTF-8 is decoded to code points, and textWidth and drawText advance the pen by the
 * same rule so that drawText can centre a line on cx.
 */
#include "draw.hpp"

#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace genpics {

void strokeSegment(Pic& m, Pt p0, Pt p1, float r0, float r1, float a0, float a1, int ch) {
  // The bounding box is padded by the wider radius plus 1.5 pixels for the edge ramp, then clipped
  // to the picture.
  float rmax = std::max(r0, r1) + 1.5f;
  int xa = std::max(0, static_cast<int>(std::floor(std::min(p0.x, p1.x) - rmax)));
  int xb = std::min(m.w - 1, static_cast<int>(std::ceil(std::max(p0.x, p1.x) + rmax)));
  int ya = std::max(0, static_cast<int>(std::floor(std::min(p0.y, p1.y) - rmax)));
  int yb = std::min(m.h - 1, static_cast<int>(std::ceil(std::max(p0.y, p1.y) + rmax)));
  float vx = p1.x - p0.x, vy = p1.y - p0.y;
  float len2 = vx * vx + vy * vy;
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      float qx = x + 0.5f - p0.x, qy = y + 0.5f - p0.y;
      // Projects onto the segment and clamps to its ends, so d is the distance to the segment and
      // the ends come out round; a zero-length segment becomes a dot at p0.
      float t = len2 > 0.f ? clamp01((qx * vx + qy * vy) / len2) : 0.f;
      float dx = qx - t * vx, dy = qy - t * vy;
      float d = std::sqrt(dx * dx + dy * dy);
      // Radius and intensity are interpolated at the projected point, which tapers the stroke.
      float r = r0 + (r1 - r0) * t;
      float a = a0 + (a1 - a0) * t;
      // Coverage of a pixel by the edge, plus a thin line stays visible (but dimmer) when r < 0.5.
      float cov = clamp01(r + 0.5f - d);
      // Thin strokes dim instead of vanishing: r = 0.25 gives 0.75 at d = 0, then 0.75 * 0.75 ≈
      // 0.56.
      if (r < 0.5f) cov *= (r + 0.5f);
      float v = cov * a;
      float& dst = m.px(x, y)[ch];
      // Taking the maximum means a vertex shared by two segments is not drawn twice as bright.
      if (v > dst) dst = v;
    }
}

void strokePolyline(Pic& m, const std::vector<Pt>& pts, const std::vector<float>& radius,
                    const std::vector<float>& intensity, int ch) {
  // radius and intensity need at least as many entries as pts; with fewer than two points nothing
  // is drawn.
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    strokeSegment(m, pts[i], pts[i + 1], radius[i], radius[i + 1], intensity[i], intensity[i + 1], ch);
}

void disc(Pic& m, Pt c, float r, float a, float soft, int ch) {
  float ext = r + soft + 1.f;
  int xa = std::max(0, static_cast<int>(std::floor(c.x - ext))), xb = std::min(m.w - 1, static_cast<int>(std::ceil(c.x + ext)));
  int ya = std::max(0, static_cast<int>(std::floor(c.y - ext))), yb = std::min(m.h - 1, static_cast<int>(std::ceil(c.y + ext)));
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
      float d = std::sqrt(dx * dx + dy * dy);
      // soft is the width of the ramp: with r = 3 and soft = 1, d = 3 gives 0.5 and d = 2.5 gives
      // 1.
      float cov = clamp01((r - d) / soft + 0.5f);
      float v = cov * a;
      float& dst = m.px(x, y)[ch];
      if (v > dst) dst = v;
    }
}

std::string fontPath(const std::string& file) { return "/usr/share/fonts/truetype/dejavu/" + file; }

namespace {

struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

const Font& loadFont(const std::string& path) {
  static std::mutex mu;
  // Fonts stay in the cache for the program's lifetime. unique_ptr keeps each Font at a fixed
  // address, so returned references stay valid when the map grows.
  static std::map<std::string, std::unique_ptr<Font>> cache;
  std::lock_guard<std::mutex> lock(mu);
  auto it = cache.find(path);
  if (it != cache.end()) return *it->second;
  auto f = std::make_unique<Font>();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the font " + path + " (install fonts-dejavu-core)");
  f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Uses font index 0 of the file; an empty file or a failed init throws.
  if (f->data.empty() || !stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0)))
    throw std::runtime_error("cannot parse the font " + path);
  const Font& ref = *f;
  cache.emplace(path, std::move(f));
  return ref;
}

// Decodes one UTF-8 code point and advances i; invalid bytes come back as '?'.
int nextCodepoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte gives the number of continuation bytes; a stray continuation byte (0x80 to 0xbf)
  // returns '?'.
  int extra = (c >= 0xf0) ? 3 : (c >= 0xe0) ? 2 : (c >= 0xc0) ? 1 : -1;
  if (extra < 0) return '?';
  // Masks the payload bits with 0x1f, 0x0f or 0x07. For 0xc3 0xa9 this gives (0x03 << 6) | 0x29 =
  // 0xe9.
  int cp = c & (0x3f >> extra);
  for (int k = 0; k < extra; ++k) {
    // On a missing or wrong continuation byte, i stays on that byte, so it is decoded again as the
    // next code point.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
  }
  return cp;
}

std::vector<int> codepoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) out.push_back(nextCodepoint(s, i));
  return out;
}

}  // namespace

float textWidth(const std::string& text, const std::string& fontFile, float pixelHeight, float tracking) {
  const Font& f = loadFont(fontFile);
  float scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
  std::vector<int> cps = codepoints(text);
  float x = 0.f;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cps[i], &adv, &lsb);
    x += adv * scale;
    // Kerning and tracking are added only between characters, never after the last one.
    if (i + 1 < cps.size()) x += stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]) * scale + tracking;
  }
  return x;
}

TextBox drawText(Pic& m, const std::string& text, const std::string& fontFile, float pixelHeight, float cx,
                 float baseline, float tracking) {
  const Font& f = loadFont(fontFile);
  float scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
  std::vector<int> cps = codepoints(text);
  // Starts the pen half the text's width to the left, so the line is centred on cx.
  float x = cx - 0.5f * textWidth(text, fontFile, pixelHeight, tracking);
  // The baseline is split into an integer row and a subpixel shift that is passed to stb.
  float by = std::floor(baseline);
  float shiftY = baseline - by;
  // The box starts inverted and stays so when no glyph has pixels, as with empty text.
  TextBox box{1e9f, 1e9f, -1e9f, -1e9f};
  std::vector<unsigned char> glyph;
  for (size_t i = 0; i < cps.size(); ++i) {
    // Each glyph is placed at an integer column, with the fraction passed as the horizontal
    // subpixel shift.
    float fx = std::floor(x);
    float shiftX = x - fx;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cps[i], scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      glyph.assign(static_cast<size_t>(gw) * gh, 0);
      stbtt_MakeCodepointBitmapSubpixel(&f.info, glyph.data(), gw, gh, gw, scale, scale, shiftX, shiftY, cps[i]);
      int ox = static_cast<int>(fx) + x0, oy = static_cast<int>(by) + y0;
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
          int px = ox + gx, py = oy + gy;
          // Pixels outside the picture are skipped, while the box still counts the whole glyph.
          if (px < 0 || py < 0 || px >= m.w || py >= m.h) continue;
          float& dst = m.px(px, py)[0];
          dst = std::min(1.f, dst + glyph[static_cast<size_t>(gy) * gw + gx] / 255.f);
        }
      box.x0 = std::min(box.x0, static_cast<float>(ox));
      box.y0 = std::min(box.y0, static_cast<float>(oy));
      box.x1 = std::max(box.x1, static_cast<float>(ox + gw));
      box.y1 = std::max(box.y1, static_cast<float>(oy + gh));
    }
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cps[i], &adv, &lsb);
    x += adv * scale;
    // The same advance as in textWidth, so the centring computed above matches the drawn line.
    if (i + 1 < cps.size()) x += stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]) * scale + tracking;
  }
  return box;
}

}  // namespace genpics
