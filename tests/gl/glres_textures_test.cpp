// Textures from pictures, the texture table, generated 1D textures, normal maps and
// cube maps, read back from GL.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "glres_support.hpp"
#include "gl/cube_map.hpp"
#include "gl/normal_map.hpp"
#include "gl/textures.hpp"
#include "base/failure.hpp"

namespace {

// Deterministic bytes (i·29 + seed·7 + 11) mod 256. For seed 1: 18, 47, 76, … Different seeds
// shift the sequence, so cases and faces can be told apart.
std::vector<uint8_t> pattern(std::size_t n, int seed) {
  std::vector<uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 29 + static_cast<std::size_t>(seed) * 7 + 11) & 0xFF);
  return v;
}

// Reads level 0 of whatever texture is currently bound to target.
GLint levelParam(GLenum target, GLenum what) {
  GLint v = 0;
  glGetTexLevelParameteriv(target, 0, what, &v);
  return v;
}

// Level 0 of `target` read back in `format` as bytes, rows packed.
std::vector<uint8_t> readBack(GLenum target, GLenum format, int w, int h, int comps) {
  std::vector<uint8_t> out(static_cast<std::size_t>(w * h * comps));
  // Pack alignment 1 keeps rows unpadded: a 5-wide RGB read is exactly 15 bytes per row. At the
  // default of 4, rows would be padded to 16 bytes and overrun out, which is sized w·h·comps.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, out.data());
  return out;
}

TEST(Textures, ImagesOfEveryChannelCountUploadWithPackedRows) {
  struct Case {
    int comps;
    GLint internal;
    GLenum readFormat;
  };
  // Widths of 5: the rows are 5, 10, 15 and 20 bytes, most not a multiple of 4.
  const Case cases[] = {{1, GL_LUMINANCE8, GL_LUMINANCE},
                        {2, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA},
                        {3, GL_RGB8, GL_RGB},
                        {4, GL_RGBA8, GL_RGBA}};
  for (const auto& c : cases) {
    const int w = 5, h = 3;
    const auto px = pattern(static_cast<std::size_t>(w * h * c.comps), c.comps);
    // The copy goes to newImage, while px stays untouched as the expected value.
    std::vector<uint8_t> copy = px;
    const gl::Image img = gl::newImage(copy.data(), {}, w, h, c.comps);
    const GLuint t = gl::mkTextureFromImage_p(img, c.comps % 2 == 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The new texture is left bound, and the level queries below rely on that binding.
    EXPECT_EQ(static_cast<GLuint>(bound), t);
    EXPECT_EQ(levelParam(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), c.internal) << c.comps;
    EXPECT_EQ(levelParam(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), w);
    GLint minF = 0, magF = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minF);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magF);
    const GLint want = c.comps % 2 == 0 ? GL_LINEAR : GL_NEAREST;
    EXPECT_EQ(minF, want);
    EXPECT_EQ(magF, want);
    // An exact byte match shows no row padding crept in, even for rows that aren't a multiple of
    // 4.
    EXPECT_EQ(readBack(GL_TEXTURE_2D, c.readFormat, w, h, c.comps), px) << c.comps << " channels";
  }
  GLint align = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  // GL's default unpack alignment is 4, so this checks the upload restored it.
  EXPECT_EQ(align, 4);  // the upload's alignment does not leak out
}

TEST(Textures, ChannelCountOutsideOneToFourFails) {
  std::vector<uint8_t> px(5 * 2 * 2);
  // Five channels is outside 1..4 and is rejected with base::Failure.
  EXPECT_THROW(gl::mkTextureFromImage(gl::newImage(px.data(), {}, 2, 2, 5)), base::Failure);
}

TEST(Textures, TableFilledFromDataFilesAndLookedUpByName) {
  glres::ScratchDemoDir dir;
  // Empties the table so the "not loaded" failure can be observed.
  gl::resetTextureTableForTesting();
  // Before the fill a lookup fails at once, with a message that says why.
  try {
    (void)gl::getTexture("a.png");
    FAIL() << "no failure";
  } catch (const base::Failure& e) {
    EXPECT_NE(std::string(e.what()).find("before the texture table was loaded"), std::string::npos) << e.what();
  }
  glres::writeDataPng("a.png", 7, 3, 3, pattern(7 * 3 * 3, 1));
  glres::writeDataPng("b.png", 6, 2, 1, pattern(6 * 2, 2));
  // The list names a.png twice; lookups still work and give the textures their own sizes.
  gl::loadAllTextures({"a.png", "b.png", "a.png"});
  const gl::Tex a = gl::getTexture("a.png");
  EXPECT_EQ(a.size, (std::pair<int32_t, int32_t>{7, 3}));
  glBindTexture(GL_TEXTURE_2D, a.name);
  EXPECT_EQ(readBack(GL_TEXTURE_2D, GL_RGB, 7, 3, 3), pattern(7 * 3 * 3, 1));
  EXPECT_EQ(gl::getTexture("b.png").size, (std::pair<int32_t, int32_t>{6, 2}));
  EXPECT_NE(gl::getTexture("b.png").name, a.name);
  // Lookup is case-sensitive. A miss throws base::UserError, whose what() wraps the text as "user
  // error (...)".
  try {
    (void)gl::getTexture("A.PNG");
    FAIL() << "no failure";
  } catch (const base::UserError& e) {
    EXPECT_EQ(e.text, "texture 'A.PNG' not found!");
    EXPECT_STREQ(e.what(), "user error (texture 'A.PNG' not found!)");
  }
  // Forcing the channel count.
  const gl::Tex f = gl::loadTextureForceComps(4, "b.png", false);
  glBindTexture(GL_TEXTURE_2D, f.name);
  EXPECT_EQ(levelParam(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
  // A picture that does not decode fails at its load.
  std::FILE* junk = std::fopen("Data/junk.png", "wb");
  std::fputs("not a picture", junk);
  std::fclose(junk);
  // The file holds text, not PNG data, so decoding fails and loadTexture throws.
  EXPECT_THROW(gl::loadTexture("junk.png"), base::Failure);
  // An empty list gives an empty result.
  EXPECT_TRUE(gl::loadTextureList({}).empty());
}

TEST(Textures, Generated1DTexture) {
  // Channel values i·0.25 become bytes by rounding to nearest: 0.25·255 = 63.75 → 64, 0.5 → 128,
  // 0.75 → 191.25 → 192, which gives the expected vector.
  const GLuint t = gl::mkTexture1D(gl::rgb_u8, 5, [](int i) { return Vec3{i * 0.25f, 1.0f - i * 0.25f, 0.5f}; }, true);
  EXPECT_NE(t, 0u);
  EXPECT_EQ(levelParam(GL_TEXTURE_1D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
  const auto got = readBack(GL_TEXTURE_1D, GL_RGB, 5, 1, 3);
  const std::vector<uint8_t> want = {0, 255, 128, 64, 192, 128, 128, 128, 128, 192, 64, 128, 255, 0, 128};
  EXPECT_EQ(got, want);
}

TEST(NormalMaps, UploadMatchesTheKernel) {
  // One channel in, RGB out: 27-byte rows are not a multiple of 4, so packing is exercised.
  const int w = 9, h = 5;  // 27-byte rows
  std::vector<uint8_t> px(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = static_cast<uint8_t>(x * 20 + y * 9);
  const gl::Image img = gl::newImage(px.data(), {}, w, h, 1);
  const GLuint t = gl::mkNormalMap(2.5f, img);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), t);
  EXPECT_EQ(levelParam(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
  std::vector<uint8_t> want(static_cast<std::size_t>(w * h * 3));
  // The reference is the same kernel with the same strength, written 3 bytes per texel into want.
  gl::normalMapKernel(2.5f, px.data(), w, h, 1, want.data());
  EXPECT_EQ(readBack(GL_TEXTURE_2D, GL_RGB, w, h, 3), want);
}

TEST(CubeMaps, GeneratedFacesReadBack) {
  const int n = 3;  // 9-byte rows
  auto colour = [](Vec3 d) { return Vec3{d.x * 0.5f + 0.5f, d.y * 0.5f + 0.5f, d.z * 0.5f + 0.5f}; };
  const GLuint t = gl::mkCubeMap(gl::rgb_u8, n, colour, false);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), t);
  GLint minF = 0;
  glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minF);
  EXPECT_EQ(minF, GL_NEAREST);
  for (int f = 0; f < 6; ++f) {
    // Expected bytes come from cubeFaceDirection per texel, with j as the row and i as the column,
    // matching the packed readback.
    const GLenum target = gl::cubeFaces[static_cast<std::size_t>(f)].target;
    EXPECT_EQ(levelParam(target, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
    std::vector<uint8_t> want;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const auto px = gl::toRawData(gl::rgb_u8, colour(gl::cubeFaceDirection(f, n, i, j)));
        want.insert(want.end(), {px.r, px.g, px.b});
      }
    EXPECT_EQ(readBack(target, GL_RGB, n, n, 3), want) << "face " << f;
  }
  // The centre texel of +X points along +X: red 255, green and blue at the middle.
  const auto px = readBack(GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_RGB, n, n, 3);
  // In a 3×3 face the centre is texel 4, so byte 3·4. For direction (1, 0, 0): x gives 1·0.5 + 0.5
  // = 1 → 255, and y gives 0.5 → 128.
  EXPECT_EQ(px[3 * 4 + 0], 255);
  EXPECT_EQ(px[3 * 4 + 1], 128);
  EXPECT_THROW(gl::mkCubeMap(gl::rgb_u8, 1, colour, true), base::Failure);
}

TEST(CubeMaps, LoadedFromSixFaceFiles) {
  glres::ScratchDemoDir dir;
  // Faces kavics0..5 use mixed channel counts; each face keeps its own internal format.
  const int comps[6] = {3, 1, 4, 3, 2, 3};
  for (int k = 0; k < 6; ++k)
    glres::writeDataPng("kavics" + std::to_string(k) + ".png", 5, 5, comps[k], pattern(static_cast<std::size_t>(25 * comps[k]), k));
  const GLuint t = gl::loadCubeMap("kavics", "png");
  EXPECT_NE(t, 0u);
  // Both tables are indexed by channel count; index 0 is unused.
  const GLint internals[5] = {0, GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_RGB8, GL_RGBA8};
  const GLenum formats[5] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
  for (int k = 0; k < 6; ++k) {
    const GLenum target = gl::cubeFaces[static_cast<std::size_t>(k)].target;
    EXPECT_EQ(levelParam(target, GL_TEXTURE_INTERNAL_FORMAT), internals[comps[k]]) << k;
    EXPECT_EQ(readBack(target, formats[comps[k]], 5, 5, comps[k]), pattern(static_cast<std::size_t>(25 * comps[k]), k)) << k;
  }
  // With one face file gone, loading the cube map fails.
  std::remove("Data/kavics3.png");
  EXPECT_THROW(gl::loadCubeMap("kavics", "png"), base::Failure);
}

}  // namespace
