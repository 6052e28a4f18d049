/*
 * Turns encoded picture bytes or files into Image values whose pixels live in a reference-counted
 * PixelBuffer. Loading reads the file whole, may refuse an oversized picture from its header
 * alone, then hands the bytes to the decoder. The decoder's own buffer is adopted without copying
 * and freed by stbi_image_free when the last copy goes. Every failure returns as a string in the
 * variant.
 */
#include "gl/image.hpp"

#include <stb/stb_image.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

namespace gl {

// The vector is moved to the heap so its data pointer stays put. The shared pointer aliases that
// data, and its deleter deletes the whole vector, so the bytes live as long as the last
// PixelBuffer copy.
PixelBuffer::PixelBuffer(std::vector<uint8_t> bytes) {
  auto* owner = new std::vector<uint8_t>(std::move(bytes));
  len_ = owner->size();
  ptr_ = std::shared_ptr<const uint8_t>(owner->data(), [owner](const uint8_t*) { delete owner; });
}

PixelBuffer::PixelBuffer(const uint8_t* p, std::size_t len, std::function<void(const uint8_t*)> release)
    : len_(len) {
  // An empty release still needs a deleter, because the default one would delete p. The no-op
  // lambda leaves the memory to its owner.
  if (release)
    ptr_ = std::shared_ptr<const uint8_t>(p, [r = std::move(release)](const uint8_t* q) { r(q); });
  else
    ptr_ = std::shared_ptr<const uint8_t>(p, [](const uint8_t*) {});
}

// Lengths decide first. Shared memory, or two empty buffers, compare equal without reading any
// bytes, so memcmp is never reached with len_ 0.
bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.len_ != b.len_) return false;
  if (a.data() == b.data() || a.len_ == 0) return true;
  return std::memcmp(a.data(), b.data(), a.len_) == 0;
}

std::variant<std::string, Image> decodeImage_p(int comps, const uint8_t* bytes, std::size_t len) {
  // The decoder takes an int length, so larger inputs are refused before the cast could wrap.
  if (len > static_cast<std::size_t>(INT_MAX)) return std::string("file too large");
  int w = 0, h = 0, n = 0;
  // The decoder keeps its last failure in process-wide state: read it right after the call.
  unsigned char* px = stbi_load_from_memory(bytes, static_cast<int>(len), &w, &h, &n, comps);
  if (!px) {
    const char* why = stbi_failure_reason();
    return std::string(why ? why : "Unknown error");
  }
  // n is the channel count stored in the file. With comps 0 an RGB file gives c 3, and comps 4
  // gives 4 whatever the file holds.
  const int c = comps >= 1 && comps <= 4 ? comps : n;
  Image img;
  img.width = w;
  img.height = h;
  img.components = c;
  // The decoder's buffer becomes the image's pixels; stbi_image_free releases it with the last holder.
  img.rawImage = PixelBuffer(px, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(c),
                             [](const uint8_t* q) { stbi_image_free(const_cast<uint8_t*>(q)); });
  return img;
}

std::variant<std::string, Image> decodeImage_p(int comps, const std::vector<uint8_t>& bytes) {
  return decodeImage_p(comps, bytes.data(), bytes.size());
}

std::variant<std::string, Image> decodeImage(const std::vector<uint8_t>& bytes) {
  return decodeImage_p(0, bytes);
}

// Open and read failures come back as messages naming the path (the open message adds the errno
// text). Any exception, such as a failed allocation for a huge file, becomes "Unknown error".
std::variant<std::string, Image> loadImage_p(int comps, const std::string& path, int maxSide) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string(path + ": openBinaryFile: does not exist (" + std::strerror(errno) + ")");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::string(path + ": hGetContents: read error");
    int w = 0, h = 0, n = 0;
    // A header the decoder cannot read is left to the decoding, which says why.
    if (maxSide > 0 && bytes.size() <= static_cast<std::size_t>(INT_MAX) &&
        stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) && (w > maxSide || h > maxSide)) {
      // Refused from the header alone: with maxSide 4096, a 5000x3000 file gives "<path>: the
      // picture is 5000x3000, the GL's largest texture is 4096x4096".
      const std::string m = std::to_string(maxSide);
      return path + ": the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", the GL's largest texture is " +
             m + "x" + m;
    }
    return decodeImage_p(comps, bytes);
  } catch (...) {
    return std::string("Unknown error");
  }
}

std::variant<std::string, Image> loadImage(const std::string& path) { return loadImage_p(0, path); }

}  // namespace gl
