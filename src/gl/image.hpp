// Pictures in memory and the image decoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace gl {

// The pixel bytes of a picture, shared by every copy of its Image (copying never
// copies pixels). The memory is released by its own rule when the last holder goes.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  // Takes over `bytes` (moved, not copied).
  explicit PixelBuffer(std::vector<uint8_t> bytes);
  // Wraps `len` bytes at `p`; `release` runs once the last holder is gone (may be empty: never released).
  PixelBuffer(const uint8_t* p, std::size_t len, std::function<void(const uint8_t*)> release);

  const uint8_t* data() const { return ptr_.get(); }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  const uint8_t& operator[](std::size_t i) const { return ptr_.get()[i]; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + len_; }

  // Equal lengths, then the same memory or equal contents byte by byte.
  friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

 private:
  std::shared_ptr<const uint8_t> ptr_;
  std::size_t len_ = 0;
};

// A picture: rows top to bottom, 8-bit channels interleaved, rows packed without gaps.
// rawImage holds exactly width * height * components bytes.
struct Image {
  PixelBuffer rawImage;
  int width = 0, height = 0;  // resolution
  int components = 0;         // 1 to 4

  // Pixel buffers first, then width, height and channel count.
  friend bool operator==(const Image& a, const Image& b) {
    return a.rawImage == b.rawImage && a.width == b.width && a.height == b.height &&
           a.components == b.components;
  }
};

// (width, height) and the channel count in the caller's number type.
template <class T = int>
std::pair<T, T> resolution(const Image& img) {
  return {static_cast<T>(img.width), static_cast<T>(img.height)};
}
template <class T = int>
T components(const Image& img) {
  return static_cast<T>(img.components);
}

// Decodes encoded file bytes with `comps` channels (0: as stored; 1..4: converted).
// A failure comes back as the decoder's own reason ("bad req_comp", "unknown image type", ...).
std::variant<std::string, Image> decodeImage_p(int comps, const uint8_t* bytes, std::size_t len);
std::variant<std::string, Image> decodeImage_p(int comps, const std::vector<uint8_t>& bytes);
std::variant<std::string, Image> decodeImage(const std::vector<uint8_t>& bytes);

// Reads the file at `path` whole and decodes it with `comps` channels (0: as stored).
// Never throws: a failure comes back as its description (a missing file: "... does not exist ...").
// With `maxSide` > 0 a picture wider or higher than that is refused from its header, before
// any decoding: "<path>: the picture is WxH, the GL's largest texture is MxM".
std::variant<std::string, Image> loadImage_p(int comps, const std::string& path, int maxSide = 0);
std::variant<std::string, Image> loadImage(const std::string& path);

// Wraps pixels the program computed; nothing is copied. `release` runs when the last
// holder goes (pass an empty function for memory that lives for the whole process).
template <class W, class H, class C>
Image newImage(const uint8_t* memory, std::function<void(const uint8_t*)> release, W width, H height,
               C comps) {
  Image img;
  img.width = static_cast<int32_t>(width);
  img.height = static_cast<int32_t>(height);
  img.components = static_cast<int32_t>(comps);
  const std::size_t len = img.width > 0 && img.height > 0 && img.components > 0
                              ? static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) *
                                    static_cast<std::size_t>(img.components)
                              : 0;
  img.rawImage = PixelBuffer(memory, len, std::move(release));
  return img;
}

// Calls f(first pixel byte, (width, height), components) and keeps the pixels alive meanwhile.
template <class F>
auto withImage(const Image& img, F&& f) {
  PixelBuffer keep = img.rawImage;
  return f(keep.data(), resolution<int>(img), img.components);
}

}  // namespace gl
