// The developers' contact sheet: every picture as a labelled thumbnail, the cube map unfolded
// as a cross and the tileable pictures repeated 2 x 2 so that seams would show.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw.hpp"
#include "pictures.hpp"

namespace genpics {
namespace {

// Decoded image stored as floats in [0, 1], with rows from top to bottom and three values per
// pixel.
struct Loaded {
  int w = 0, h = 0;
  std::vector<float> rgb;  // always three channels
  // There is no bounds check, so x must lie in [0, w) and y in [0, h); callers wrap their
  // coordinates first.
  Rgb at(int x, int y) const {
    const float* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

Loaded load(const std::string& path) {
  Loaded l;
  int n = 0;
  // Asking for 3 channels makes stb_image expand grey and drop alpha, whatever n reports.
  unsigned char* px = stbi_load(path.c_str(), &l.w, &l.h, &n, 3);
  if (!px) throw std::runtime_error("cannot decode " + path);
  l.rgb.resize(static_cast<size_t>(l.w) * l.h * 3);
  for (size_t i = 0; i < l.rgb.size(); ++i) l.rgb[i] = px[i] / 255.f;
  stbi_image_free(px);
  return l;
}

// Area-averaged copy of the source region (sx, sy, sw, sh) into the box (dx, dy, dw, dh).
void blit(Pic& dst, const Loaded& src, float sx, float sy, float sw, float sh, int dx, int dy, int dw, int dh) {
  parallelRows(dh, [&](int j) {
    for (int i = 0; i < dw; ++i) {
      // Destination column i covers source [sx + sw*i/dw, sx + sw*(i+1)/dw). The span is widened
      // to at least one pixel, so enlarging still samples something.
      int x0 = static_cast<int>(sx + sw * i / dw), x1 = std::max(x0 + 1, static_cast<int>(sx + sw * (i + 1) / dw));
      int y0 = static_cast<int>(sy + sh * j / dh), y1 = std::max(y0 + 1, static_cast<int>(sy + sh * (j + 1) / dh));
      Rgb acc{};
      int cnt = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          // Source coordinates wrap, which is what repeats an image when sw or sh exceed its size.
          acc = acc + src.at(x % src.w, y % src.h);
          ++cnt;
        }
      int X = dx + i, Y = dy + j;
      // Pixels outside the sheet are skipped, and each row call writes only row dy + j.
      if (X >= 0 && Y >= 0 && X < dst.w && Y < dst.h) dst.set(X, Y, acc * (1.f / cnt));
    }
  });
}

}  // namespace

int writeSheet(const std::string& dir, const std::string& out) {
  const int tw = 384, th = 216, label = 30, pad = 12, cols = 6;
  struct Entry {
    std::string title;
    std::vector<std::string> files;
    int kind;  // 0 picture, 1 tiled 2 x 2, 2 cube cross
  };
  std::vector<Entry> entries;
  for (const Job& j : jobs())
    if (j.name.rfind("kavics", 0) != 0) entries.push_back({j.name, {j.name}, 0});
  entries.push_back({"kavics0-5 (cube cross)", {"kavics0.png", "kavics1.png", "kavics2.png", "kavics3.png", "kavics4.png", "kavics5.png"}, 2});
  for (const char* t : {"bumptextura01.png", "bumptextura02.png", "parallax_2048legjobb2.jpg"})
    entries.push_back({std::string(t) + " 2x2", {t}, 1});
  // Kind 3 shades a height map as a normal map instead of showing it directly.
  for (const char* t : {"bumptextura01.png", "bumptextura02.png"})
    entries.push_back({std::string(t) + " lit normals", {t}, 3});

  // Ceiling division, so 20 entries in 6 columns make 4 rows.
  int rows = (static_cast<int>(entries.size()) + cols - 1) / cols;
  Pic sheet(cols * (tw + pad) + pad, rows * (th + label + pad) + pad, 3);
  for (float& v : sheet.v) v = 0.16f;
  // Labels are drawn into a separate coverage mask, which is blended over the finished thumbnails
  // at the end.
  Pic text(sheet.w, sheet.h, 1);
  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    int cx = pad + static_cast<int>(k % cols) * (tw + pad), cy = pad + static_cast<int>(k / cols) * (th + label + pad);
    if (e.kind == 2) {
      // Cross: +Y on top, then -X +Z +X -Z, -Y below (each face as GL stores it).
      int f = th / 3;
      // Column and row, in face units, of faces 0..5 in the cross. With f = 72 the four-face row
      // is 288 pixels wide, centred 48 pixels in from the cell edge.
      const int place[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
      for (int i = 0; i < 6; ++i) {
        Loaded l = load(dir + "/" + e.files[static_cast<size_t>(i)]);
        blit(sheet, l, 0, 0, l.w, l.h, cx + (tw - 4 * f) / 2 + place[i][0] * f, cy + place[i][1] * f, f, f);
      }
    } else if (e.kind == 3) {
      // The normal map the refraction panes get (neighbours 3 texels away, strength 2.5),
      // lit from the upper left, so that its slopes can be judged.
      Loaded l = load(dir + "/" + e.files[0]);
      Loaded lit = l;
      // Heights come from the red channel scaled to 0..255 and wrap at the edges like a tiled
      // texture.
      auto H = [&](int x, int y) { return l.at(((x % l.w) + l.w) % l.w, ((y % l.h) + l.h) % l.h).r * 255.f; };
      for (int y = 0; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x) {
          float dx = H(x + 3, y) - H(x - 3, y), dy = H(x, y + 3) - H(x, y - 3), dz = 127.f * 2.5f;
          float inv = 1.f / std::sqrt(dx * dx + dy * dy + dz * dz);
          // Dot product of the unit normal (dx, dy, dz) with (-0.5, -0.5, 0.7), clamped and then
          // squared below for contrast.
          float shade = clamp01((-dx * 0.5f - dy * 0.5f + dz * 0.7f) * inv);
          float* q = &lit.rgb[(static_cast<size_t>(y) * l.w + x) * 3];
          q[0] = q[1] = q[2] = shade * shade;
        }
      int side = std::min(tw, th);
      blit(sheet, lit, 0, 0, l.w, l.h, cx + (tw - side) / 2, cy, side, side);
    } else {
      Loaded l = load(dir + "/" + e.files[0]);
      // Tiled entries sample a region twice the image's size, which blit wraps into 2 x 2 copies.
      // A 512 x 512 image then gets s = min(384/1024, 216/1024), giving a 216-pixel square
      // thumbnail.
      float reps = e.kind == 1 ? 2.f : 1.f;
      float sw = l.w * reps, sh = l.h * reps;
      float s = std::min(tw / sw, th / sh);
      int dw = static_cast<int>(sw * s), dh = static_cast<int>(sh * s);
      blit(sheet, l, 0, 0, sw, sh, cx + (tw - dw) / 2, cy + (th - dh) / 2, dw, dh);
      // Plain pictures get their pixel size appended to the label and skip the shared label call
      // below.
      if (e.kind == 0) {
        char size[32];
        std::snprintf(size, sizeof size, "  %dx%d", l.w, l.h);
        drawText(text, e.title + size, fontPath("DejaVuSans.ttf"), 17.f, cx + tw * 0.5f, cy + th + 21.f);
        continue;
      }
    }
    drawText(text, e.title, fontPath("DejaVuSans.ttf"), 17.f, cx + tw * 0.5f, cy + th + 21.f);
  }
  for (int y = 0; y < sheet.h; ++y)
    for (int x = 0; x < sheet.w; ++x) {
      float a = text.px(x, y)[0];
      // The mask value acts as alpha toward near-white.
      if (a > 0.f) sheet.set(x, y, mix(sheet.get(x, y), Rgb{0.95f, 0.95f, 0.95f}, a));
    }
  Bytes b = quantise(sheet, false, 0);
  if (!stbi_write_png(out.c_str(), b.w, b.h, 3, b.v.data(), b.w * 3)) throw std::runtime_error("cannot write " + out);
  std::printf("genpics: contact sheet %s (%dx%d)\n", out.c_str(), b.w, b.h);
  return 0;
}

}  // namespace genpics
