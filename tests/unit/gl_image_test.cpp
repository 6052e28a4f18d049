// Decoding pictures and wrapping computed pixels (no GL context).
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <variant>
#include <vector>

#include "gl/assets.hpp"
#include "gl/image.hpp"
#include "gl/shaders.hpp"

namespace {

// PNG bytes of a w x h picture with c channels, pixel bytes from f(index).
std::vector<uint8_t> png(int w, int h, int c, uint8_t (*f)(int)) {
  // One byte per channel per pixel: w*h*c bytes.
  std::vector<uint8_t> px(static_cast<std::size_t>(w * h * c));
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = f(static_cast<int>(i));
  std::vector<uint8_t> out;
  // stb calls the lambda once per output chunk, and each call appends to out. The row stride is
  // w*c bytes.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, c, px.data(), w * c);
  return out;
}

// The cast wraps mod 256, so neighbouring indices get different bytes.
uint8_t ramp(int i) { return static_cast<uint8_t>(i * 7 + 3); }

TEST(Image, DecodesWithStoredOrRequestedChannels) {
  struct Case {
    int stored, requested, components;
  };
  // A requested count of 0 keeps the stored channel count; any other count converts to it, up or
  // down.
  const Case cases[] = {{3, 0, 3}, {2, 0, 2}, {1, 0, 1}, {4, 0, 4}, {3, 4, 4}, {4, 3, 3}, {1, 3, 3}};
  for (const auto& c : cases) {
    auto r = gl::decodeImage_p(c.requested, png(5, 3, c.stored, ramp));
    // On failure the streamed text shows the decoder's message.
    ASSERT_TRUE(std::holds_alternative<gl::Image>(r)) << std::get<std::string>(r);
    const auto& img = std::get<gl::Image>(r);
    EXPECT_EQ(img.components, c.components);
    EXPECT_EQ(gl::resolution(img), (std::pair<int, int>{5, 3}));
    // Pixels are tightly packed: width × height × components bytes.
    EXPECT_EQ(img.rawImage.size(), static_cast<std::size_t>(5 * 3 * c.components));
  }
  // The first bytes are the top-left pixel, rows top to bottom.
  const auto img = std::get<gl::Image>(gl::decodeImage(png(5, 3, 3, ramp)));
  // 45 = 5 × 3 pixels × 3 channels, compared byte for byte with the encoded ramp.
  for (int i = 0; i < 45; ++i) EXPECT_EQ(img.rawImage[static_cast<std::size_t>(i)], ramp(i));
}

TEST(Image, FailuresComeBackAsText) {
  // A requested count of 5 is outside stb's 0..4, so stb rejects it with its own text.
  auto bad = gl::decodeImage_p(5, png(2, 2, 3, ramp));
  ASSERT_TRUE(std::holds_alternative<std::string>(bad));
  EXPECT_EQ(std::get<std::string>(bad), "bad req_comp");

  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 1, 2, 3};
  auto unknown = gl::decodeImage(junk);
  ASSERT_TRUE(std::holds_alternative<std::string>(unknown));
  EXPECT_EQ(std::get<std::string>(unknown), "unknown image type");

  // A missing file is reported as text rather than thrown.
  auto missing = gl::loadImage("/nonexistent/dir/picture.png");
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_NE(std::get<std::string>(missing).find("does not exist"), std::string::npos);
}

TEST(Image, NewImageWrapsWithoutCopyingAndReleasesWithTheLastHolder) {
  // 256 × 256 × 1 = 65536 bytes. The empty release function means nothing is freed.
  static uint8_t table[65536];
  auto img = gl::newImage(table, {}, 256, 256, 1u);
  EXPECT_EQ(img.rawImage.data(), table);
  EXPECT_EQ(img.rawImage.size(), 65536u);
  // The component count is returned in the requested integer type.
  EXPECT_EQ(gl::components<long>(img), 1L);

  int released = 0;
  // 12 bytes = 2 × 2 pixels × 3 channels, zeroed.
  auto* mem = new uint8_t[12]();
  {
    // The release function counts its calls and frees the array.
    auto a = gl::newImage(mem, [&](const uint8_t* p) { ++released; delete[] p; }, 2, 2, 3);
    gl::Image b = a;  // a copy shares the pixels
    EXPECT_EQ(b.rawImage.data(), mem);
    EXPECT_TRUE(a == b);
    // withImage hands the pixel pointer, the (width, height) pair and the component count to the
    // callback, and gives back its result.
    gl::withImage(b, [&](const uint8_t* p, std::pair<int, int> wh, int c) {
      EXPECT_EQ(p, mem);
      EXPECT_EQ(wh, (std::pair<int, int>{2, 2}));
      EXPECT_EQ(c, 3);
      return 0;
    });
  }
  // Both holders are gone at the closing brace and the pixels were released exactly once.
  EXPECT_EQ(released, 1);
}

TEST(Image, EqualityComparesPixelsThenSizes) {
  std::vector<uint8_t> x = {1, 2, 3, 4}, y = {1, 2, 3, 4}, z = {1, 2, 3, 5};
  auto a = gl::newImage(x.data(), {}, 2, 2, 1), b = gl::newImage(y.data(), {}, 2, 2, 1);
  auto c = gl::newImage(z.data(), {}, 2, 2, 1), d = gl::newImage(y.data(), {}, 4, 1, 1);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  // d holds the same bytes as a but is 4 × 1 instead of 2 × 2, so the sizes break the tie.
  EXPECT_FALSE(a == d);
}

}  // namespace

TEST(ProgramTable, DerivedShaderNameListsComeInProgramNameOrderEachOnce) {
  const std::vector<std::string> want = {"buborek",     "buborek_lyuk",     "buborek_metal", "buborek_metal_lyuk",
                                         "buborek_pass1", "firstpass",      "flatshading",   "flatshading_lyuk",
                                         "noiz256",     "parallax",         "refmap",        "refmap_lyuk",
                                         "refraction"};
  // The full table must give every shader name once, sorted, for both stages.
  const gl::ProgramDefs defs = gl::programDefsOf(gl::programNames());
  EXPECT_EQ(gl::vertexShaderNames(defs), want);
  EXPECT_EQ(gl::fragmentShaderNames(defs), want);
  // Programs are visited in name order ("a" before "b"), and each shader is kept at its first
  // appearance. Vertex names give y from a, then x from b, with b's y dropped. Fragment names give
  // f and g from a, with b's f dropped.
  const gl::ProgramDefs shared = {{"b", {{"x", "y"}, {"f"}}}, {"a", {{"y"}, {"f", "g"}}}};
  EXPECT_EQ(gl::vertexShaderNames(shared), (std::vector<std::string>{"y", "x"}));
  EXPECT_EQ(gl::fragmentShaderNames(shared), (std::vector<std::string>{"f", "g"}));
}
