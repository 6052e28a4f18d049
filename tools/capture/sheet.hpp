// Pictures of the capture tool: RGB frames, the contact sheet, summary statistics.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// Rows top to bottom, three bytes a pixel, no gaps.
struct Rgb {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};

// The frame as glReadPixels gives it (RGBA rows bottom to top), turned into an Rgb.
Rgb fromReadback(const std::vector<uint8_t>& rgba, int w, int h);

// An area-averaged copy `w` pixels wide (nearest pixels when enlarging), same aspect.
Rgb shrink(const Rgb& src, int w);

struct SheetEntry {
  Rgb thumb;                       // every entry the size of the first
  std::vector<std::string> lines;  // label lines under the thumbnail
};

// The thumbnails `cols` to a row, each with its label lines under it.
Rgb contactSheet(const std::vector<SheetEntry>& entries, int cols = 6);

// Writes a PNG whole or not at all (base::writeWholeFile): "" when done, else the
// cause. Same picture, same bytes.
std::string writePng(const std::string& path, const Rgb& img);

// Summary of a list of timings.
struct Summary {
  double median = 0, p95 = 0, max = 0;
};
Summary summarize(std::vector<double> v);  // all zero for an empty list

}  // namespace capture
