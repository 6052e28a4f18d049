// Pictures in memory and the image decoder.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace gl {

// A picture: rows top to bottom, 8-bit channels interleaved, rows packed without gaps.
struct Image {
  std::vector<uint8_t> rawImage;
  int width = 0, height = 0;  // resolution
  int components = 0;         // 1 to 4
};

// Reads the file at `path` whole and decodes it with `comps` channels (0: as stored).
// Never throws: a failure comes back as its description.
std::variant<std::string, Image> loadImage_p(int comps, const std::string& path);

}  // namespace gl
