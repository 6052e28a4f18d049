/*
 * Turns GL readbacks into top-down RGB images, shrinks them by area averaging, lays them out with
 * text labels on a contact sheet and encodes PNGs; it also summarises timing lists. fromReadback
 * flips the rows and drops alpha. shrink and contactSheet both draw through resample, and text
 * paints labels as filled rectangles taken from stb_easy_font's quads. writePng encodes into
 * memory first and hands the bytes to base::writeWholeFile.
 */
#include "sheet.hpp"

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "base/whole_file.hpp"

namespace capture {

namespace {

constexpr int kPad = 8;
constexpr int kLineH = 20;   // one label line at text scale 2
constexpr float kScale = 2.0f;

void fill(Rgb& img, int x0, int y0, int x1, int y1, uint8_t v) {
  // Clipping to the image lets labels and boxes run past the edges without writing outside px.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, img.w), y1 = std::min(y1, img.h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) img.px[(static_cast<size_t>(y) * img.w + x) * 3 + c] = v;
}

// The text with its top-left corner at (x, y), light grey on the sheet's dark ground.
void text(Rgb& img, int x, int y, const std::string& s) {
  // stb_easy_font writes four 16-byte vertices per axis-aligned quad.
  static thread_local std::vector<char> buf(4 * 16 * 4096);
  // stb_easy_font_print takes a non-const char*, hence the copy.
  std::string t = s;
  int quads = stb_easy_font_print(0, 0, t.data(), nullptr, buf.data(), static_cast<int>(buf.size()));
  for (int q = 0; q < quads; ++q) {
    // Vertices 0 and 2 of a quad are opposite corners, and each vertex begins with its x and y
    // floats. The box is scaled by 2 about the label origin, and min/max below put the corners in
    // order.
    const float* v0 = reinterpret_cast<const float*>(buf.data() + q * 64);
    const float* v2 = reinterpret_cast<const float*>(buf.data() + q * 64 + 32);
    int x0 = x + static_cast<int>(std::lround(v0[0] * kScale)), y0 = y + static_cast<int>(std::lround(v0[1] * kScale));
    int x1 = x + static_cast<int>(std::lround(v2[0] * kScale)), y1 = y + static_cast<int>(std::lround(v2[1] * kScale));
    fill(img, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), 225);
  }
}

// Area average of the source box behind each pixel of the (tw, th) box at (dx, dy).
void resample(Rgb& dst, int dx, int dy, int tw, int th, const Rgb& src) {
  for (int j = 0; j < th; ++j) {
    // Source rows y0 to y1 form the box behind target row j. Shrinking 720 rows to 90 gives rows
    // 8j to 8j+7. When enlarging, y1 is forced to y0 + 1, so each target pixel copies the single
    // source row it falls in.
    int y0 = static_cast<int>(static_cast<int64_t>(j) * src.h / th);
    int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(j + 1) * src.h / th));
    for (int i = 0; i < tw; ++i) {
      int x0 = static_cast<int>(static_cast<int64_t>(i) * src.w / tw);
      int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(i + 1) * src.w / tw));
      uint32_t acc[3] = {0, 0, 0};
      uint32_t n = 0;
      for (int y = y0; y < y1 && y < src.h; ++y)
        for (int x = x0; x < x1 && x < src.w; ++x) {
          const uint8_t* p = &src.px[(static_cast<size_t>(y) * src.w + x) * 3];
          acc[0] += p[0], acc[1] += p[1], acc[2] += p[2];
          ++n;
        }
      int X = dx + i, Y = dy + j;
      // n is zero only when a box starts past the source edge. Such pixels, and those outside dst,
      // keep their old value.
      if (n == 0 || X < 0 || Y < 0 || X >= dst.w || Y >= dst.h) continue;
      // Adding n/2 rounds the mean to nearest: a sum of 5 over 2 pixels gives 3, not 2.
      for (int c = 0; c < 3; ++c)
        dst.px[(static_cast<size_t>(Y) * dst.w + X) * 3 + c] = static_cast<uint8_t>((acc[c] + n / 2) / n);
    }
  }
}

}  // namespace

Rgb fromReadback(const std::vector<uint8_t>& rgba, int w, int h) {
  Rgb img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  for (int y = 0; y < h; ++y) {
    // Row y of the image comes from readback row h-1-y, because the readback's first row is the
    // bottom one.
    const uint8_t* row = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
    uint8_t* out = &img.px[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) out[x * 3] = row[x * 4], out[x * 3 + 1] = row[x * 4 + 1], out[x * 3 + 2] = row[x * 4 + 2];
  }
  return img;
}

Rgb shrink(const Rgb& src, int w) {
  if (src.w <= 0 || src.h <= 0 || w <= 0) return {};
  // The height keeps the aspect ratio, rounded down and at least 1: 1280x720 at width 160 gives
  // 90.
  const int h = std::max(1, static_cast<int>(static_cast<int64_t>(w) * src.h / src.w));
  Rgb out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  resample(out, 0, 0, w, h, src);
  return out;
}

Rgb contactSheet(const std::vector<SheetEntry>& entries, int cols) {
  if (entries.empty()) return {};
  size_t lines = 1;
  for (const auto& e : entries) lines = std::max(lines, e.lines.size());
  // The first thumbnail fixes the cell size, and every other thumbnail is resampled into that box.
  // Each cell reserves room for the longest label list of any entry.
  const int tw = std::max(1, entries.front().thumb.w), th = std::max(1, entries.front().thumb.h);
  // Example: a 160x90 thumbnail with two lines gives cells 168 wide and 90 + 4 + 40 + 8 = 142
  // high.
  const int cellW = tw + kPad, cellH = th + kPad / 2 + static_cast<int>(lines) * kLineH + kPad;
  const int n = static_cast<int>(entries.size());
  // cols is limited to the entry count, so three entries with the default of 6 make a sheet three
  // cells wide.
  cols = std::max(1, std::min(cols, n));
  const int rows = (n + cols - 1) / cols;
  Rgb sheet{kPad + cols * cellW, kPad + rows * cellH, {}};
  // The ground is value 24 in every channel.
  sheet.px.assign(static_cast<size_t>(sheet.w) * sheet.h * 3, 24);
  for (int k = 0; k < n; ++k) {
    const int cx = kPad + (k % cols) * cellW, cy = kPad + (k / cols) * cellH;
    resample(sheet, cx, cy, tw, th, entries[k].thumb);
    for (size_t l = 0; l < entries[k].lines.size(); ++l)
      text(sheet, cx, cy + th + kPad / 2 + static_cast<int>(l) * kLineH + 2, entries[k].lines[l]);
  }
  return sheet;
}

std::string writePng(const std::string& path, const Rgb& img) {
  if (img.w <= 0 || img.h <= 0) return "an empty picture";
  std::string png;
  auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  // Because the picture is encoded into memory first, no file is touched when encoding fails.
  if (!stbi_write_png_to_func(append, &png, img.w, img.h, 3, img.px.data(), img.w * 3) || png.empty())
    return "the picture cannot be encoded";
  return base::writeWholeFile(path, png);
}

Summary summarize(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  Summary s;
  // With an even count the median is the mean of the two middle values.
  s.median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  // Nearest-rank 95th percentile: for 10 timings the rank is ceil(9.5) = 10, the largest; for a
  // single timing it is that timing.
  size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n)));
  s.p95 = v[std::max<size_t>(rank, 1) - 1];
  s.max = v.back();
  return s;
}

}  // namespace capture
