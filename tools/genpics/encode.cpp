// PNG and JPEG encoding on stb_image_write, with zlib doing the PNG compression: zlib's
// deflate is several times faster than stb's own for these large, noisy pictures.
#include "encode.hpp"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace {

unsigned char* zlibCompress(unsigned char* data, int len, int* outLen, int /*quality*/) {
  uLongf size = compressBound(static_cast<uLong>(len));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(len), genpics::kPngZlibLevel) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLen = static_cast<int>(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS zlibCompress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace genpics {
namespace {

// One fixed row filter (Sub) instead of trying all five per row: about the same size for
// these pictures at a fraction of the time. stb keeps the choice in a global, read by every
// encoding; it is set here, once, while the program starts and before any worker thread
// exists, so the encoders running side by side only read it.
[[maybe_unused]] const bool kPngFilterSet = (stbi_write_force_png_filter = 1, true);

void appendBytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(ctx);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

}  // namespace

std::vector<unsigned char> encodePng(const Bytes& b) {
  std::vector<unsigned char> out;
  if (!stbi_write_png_to_func(appendBytes, &out, b.w, b.h, b.c, b.v.data(), b.w * b.c) || out.empty())
    throw std::runtime_error("PNG encoding failed");
  return out;
}

std::vector<unsigned char> encodeJpeg(const Bytes& b, int quality) {
  std::vector<unsigned char> out;
  if (!stbi_write_jpg_to_func(appendBytes, &out, b.w, b.h, b.c, b.v.data(), quality) || out.empty())
    throw std::runtime_error("JPEG encoding failed");
  return out;
}

}  // namespace genpics
