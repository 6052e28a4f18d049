#include "gl/image.hpp"

#include <stb/stb_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace gl {

std::variant<std::string, Image> loadImage_p(int comps, const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string(path + ": openBinaryFile: does not exist (" + std::strerror(errno) + ")");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, comps);
    if (!px) {
      const char* why = stbi_failure_reason();
      return std::string(why ? why : "Unknown error");
    }
    Image img;
    img.width = w;
    img.height = h;
    img.components = comps == 0 ? n : comps;
    img.rawImage.assign(px, px + static_cast<size_t>(w) * h * img.components);
    stbi_image_free(px);
    return img;
  } catch (...) {
    return std::string("Unknown error");
  }
}

}  // namespace gl
