// Pixel formats of generated textures, the normal-map kernel, the cube-map face
// directions, the location-table key rule and the projection bounds: no GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gl/cube_map.hpp"
#include "gl/misc.hpp"
#include "gl/normal_map.hpp"
#include "gl/pixel_format.hpp"
#include "gl/shaders.hpp"

namespace {

struct ByteCase {
  float in;
  int out;
};

TEST(PixelFormat, UnsignedByteRoundsTiesToEvenAndClamps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const ByteCase cases[] = {
      {0.0f, 0}, {0.5f, 128}, {1.0f, 255},
      {1.001f, 255},   // 255.705 would wrap to 0: held at white
      {-0.002f, 0},    // -0.511 would wrap to 255: held at black
      {2.0f, 255}, {-1.0f, 0}, {nan, 0}, {inf, 255}, {-inf, 0},
      {0.0019579f, 1},  // 0.50014..: just above the half
  };
  for (const auto& c : cases) EXPECT_EQ(gl::toUnsignedByte(c.in), c.out) << c.in;
}

TEST(PixelFormat, SignedByteMapsMinusOneToOneOntoTheWholeRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ByteCase cases[] = {{-1.0f, 0},  {-0.5f, 64}, {0.0f, 128} /* 127.5 tie -> even 128 */,
                            {0.5f, 191}, {1.0f, 255}, {1.5f, 255}, {-1.5f, 0}, {nan, 0}};
  for (const auto& c : cases) EXPECT_EQ(gl::toSignedByte(c.in), c.out) << c.in;
}

TEST(PixelFormat, SignedWord) {
  EXPECT_EQ(gl::toSignedWord(-1.0f), 0);
  EXPECT_EQ(gl::toSignedWord(0.0f), 32768);  // 32767.5 tie -> even
  EXPECT_EQ(gl::toSignedWord(1.0f), 65535);
  EXPECT_EQ(gl::toSignedWord(1.01f), 65535);
  EXPECT_EQ(gl::toSignedWord(-1.01f), 0);
  EXPECT_EQ(gl::toSignedWord(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(PixelFormat, SelectorsGiveTheirFormatsAndRawPixels) {
  struct Row {
    GLenum pf;
    GLint inf;
    GLenum dt;
    std::size_t size;
  };
  const Row rows[] = {
      {gl::pixelFormat(gl::alpha_u8), gl::internalFormat(gl::alpha_u8), gl::dataType(gl::alpha_u8), gl::rawSize(gl::alpha_u8)},
      {gl::pixelFormat(gl::alpha_s8), gl::internalFormat(gl::alpha_s8), gl::dataType(gl::alpha_s8), gl::rawSize(gl::alpha_s8)},
      {gl::pixelFormat(gl::alpha_s16), gl::internalFormat(gl::alpha_s16), gl::dataType(gl::alpha_s16), gl::rawSize(gl::alpha_s16)},
      {gl::pixelFormat(gl::rgb_u8), gl::internalFormat(gl::rgb_u8), gl::dataType(gl::rgb_u8), gl::rawSize(gl::rgb_u8)},
      {gl::pixelFormat(gl::rgb_s8), gl::internalFormat(gl::rgb_s8), gl::dataType(gl::rgb_s8), gl::rawSize(gl::rgb_s8)},
      {gl::pixelFormat(gl::rgba_u8), gl::internalFormat(gl::rgba_u8), gl::dataType(gl::rgba_u8), gl::rawSize(gl::rgba_u8)},
      {gl::pixelFormat(gl::rgba_s8), gl::internalFormat(gl::rgba_s8), gl::dataType(gl::rgba_s8), gl::rawSize(gl::rgba_s8)},
  };
  const Row want[] = {
      {GL_ALPHA, GL_ALPHA8, GL_UNSIGNED_BYTE, 1},  {GL_ALPHA, GL_ALPHA8, GL_UNSIGNED_BYTE, 1},
      {GL_ALPHA, GL_ALPHA16, GL_UNSIGNED_SHORT, 2}, {GL_RGB, GL_RGB8, GL_UNSIGNED_BYTE, 3},
      {GL_RGB, GL_RGB8, GL_UNSIGNED_BYTE, 3},      {GL_RGBA, GL_RGBA8, GL_UNSIGNED_BYTE, 4},
      {GL_RGBA, GL_RGBA8, GL_UNSIGNED_BYTE, 4},
  };
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(rows[i].pf, want[i].pf) << i;
    EXPECT_EQ(rows[i].inf, want[i].inf) << i;
    EXPECT_EQ(rows[i].dt, want[i].dt) << i;
    EXPECT_EQ(rows[i].size, want[i].size) << i;
  }
  EXPECT_EQ(gl::toRawData(gl::rgb_u8, Vec3{1.0f, 0.5f, 0.0f}), (gl::ByteTriple{255, 128, 0}));
  EXPECT_EQ(gl::toRawData(gl::rgb_s8, Vec3{0.0f, 0.0f, 1.0f}), (gl::ByteTriple{128, 128, 255}));
  EXPECT_EQ(gl::toRawData(gl::rgba_s8, Vec4{-1.0f, 0.0f, 1.0f, 1.0f}), (gl::ByteQuad{0, 128, 255, 255}));
  EXPECT_EQ(gl::toRawData(gl::rgba_u8, Vec4{0.0f, 0.5f, 1.0f, 1.001f}), (gl::ByteQuad{0, 128, 255, 255}));
  EXPECT_EQ(gl::toRawData(gl::alpha_s16, 0.0f), 32768);
}

TEST(PixelFormat, PackedBuffersPlaceElementIAtIPixelSizes) {
  std::vector<uint8_t> buf(32, 0);
  gl::pokeElem(buf.data(), 5, gl::ByteTriple{1, 2, 3});
  EXPECT_EQ(buf[15], 1);
  EXPECT_EQ(buf[16], 2);
  EXPECT_EQ(buf[17], 3);
  gl::pokeElem(buf.data(), 5, uint16_t{0x0102});
  EXPECT_EQ(buf[10], 0x02);  // host order: low byte first on x86
  EXPECT_EQ(buf[11], 0x01);
  EXPECT_EQ(gl::peekElem<uint16_t>(buf.data(), 5), 0x0102);
}

// ---- normal maps ----

// A one-channel w x h picture from a height function.
std::vector<uint8_t> heights(int w, int h, int (*f)(int x, int y)) {
  std::vector<uint8_t> px(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = static_cast<uint8_t>(f(x, y));
  return px;
}

std::vector<uint8_t> normals(float strength, const std::vector<uint8_t>& px, int w, int h, int c = 1) {
  std::vector<uint8_t> out(static_cast<std::size_t>(w * h * 3), 0xEE);
  gl::normalMapKernel(strength, px.data(), w, h, c, out.data());
  return out;
}

TEST(NormalMap, SlopesAndSignConvention) {
  struct Case {
    const char* what;
    float strength;
    int (*f)(int, int);
    uint8_t r, g, b;  // texel (7, 7) of a 16 x 16 picture
  };
  const Case cases[] = {
      {"flat", 2.5f, [](int, int) { return 77; }, 128, 128, 255},
      {"rising right by 10 a column", 2.5f, [](int x, int) { return 10 * x; }, 151, 128, 253},
      {"falling right by 10 a column", 2.5f, [](int x, int) { return 200 - 10 * x; }, 104, 128, 253},
      {"step of 255 between the rows above and below", 2.5f, [](int, int y) { return y >= 7 ? 255 : 0; }, 128, 207, 227},
      {"steep rise, weak strength", 0.5f, [](int x, int) { return x >= 7 ? 255 : 0; }, 251, 128, 158},
  };
  for (const auto& c : cases) {
    const auto out = normals(c.strength, heights(16, 16, c.f), 16, 16);
    const std::size_t i = 3 * (7 * 16 + 7);
    EXPECT_EQ(out[i], c.r) << c.what;
    EXPECT_EQ(out[i + 1], c.g) << c.what;
    EXPECT_EQ(out[i + 2], c.b) << c.what;
  }
}

TEST(NormalMap, WrapsAroundAtTheEdges) {
  // Height 255 only in column w-3: column 0 takes its left sample from there (dx < 0),
  // column w-6 its right sample (dx > 0).
  const int w = 10, h = 8;
  auto px = heights(w, h, [](int x, int) { return x == 7 ? 255 : 0; });
  auto out = normals(2.5f, px, w, h);
  EXPECT_LT(out[3 * 0], 128);            // column 0: left neighbour 0-3 = column 7
  EXPECT_GT(out[3 * 4], 128);            // column 4: right neighbour 7
  EXPECT_EQ(out[3 * 1], 128);            // column 1: neighbours 8 and 4
  // Rows wrap the same way: height 255 in row h-3 = 5 tilts row 0 (upper sample) and row 2 (lower sample).
  px = heights(w, h, [](int, int y) { return y == 5 ? 255 : 0; });
  out = normals(2.5f, px, w, h);
  EXPECT_LT(out[3 * (0 * w) + 1], 128);
  EXPECT_GT(out[3 * (2 * w) + 1], 128);
  EXPECT_EQ(out[3 * (1 * w) + 1], 128);
}

TEST(NormalMap, NarrowPicturesAndOtherChannels) {
  // At most three columns wide: both horizontal samples fall on one column, dx = 0.
  for (int w = 1; w <= 3; ++w) {
    auto px = heights(w, 8, [](int x, int) { return 90 * x; });
    auto out = normals(2.5f, px, w, 8);
    for (int x = 0; x < w; ++x) EXPECT_EQ(out[3 * static_cast<std::size_t>(x)], 128) << "w=" << w;
  }
  // Three channels: only red is the height; varying green and blue changes nothing.
  std::vector<uint8_t> rgb(8 * 8 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = i % 3 == 0 ? 40 : static_cast<uint8_t>(i * 37);
  auto out = normals(2.5f, rgb, 8, 8, 3);
  for (std::size_t t = 0; t < 64; ++t) {
    EXPECT_EQ(out[3 * t], 128);
    EXPECT_EQ(out[3 * t + 1], 128);
    EXPECT_EQ(out[3 * t + 2], 255);
  }
  // Strength 0 on a flat picture: the zero vector gives the flat normal, not garbage.
  out = normals(0.0f, heights(4, 4, [](int, int) { return 9; }), 4, 4);
  EXPECT_EQ(out[0], 128);
  EXPECT_EQ(out[1], 128);
  EXPECT_EQ(out[2], 255);
}

// ---- cube maps ----

TEST(CubeMap, FaceDirectionsFollowTheGLFaceOrientation) {
  const float k = 1.0f / std::sqrt(3.0f);
  struct Case {
    int face, n, i, j;
    float x, y, z;
  };
  const Case cases[] = {
      {0, 4, 0, 0, k, k, k},          // +X first texel: (1, 1, 1)/sqrt 3
      {0, 4, 3, 3, k, -k, -k},        // +X last texel
      {2, 4, 0, 0, -k, k, -k},        // +Y first texel
      {0, 5, 2, 2, 1, 0, 0},          // centres of odd faces: the face axes
      {1, 5, 2, 2, -1, 0, 0},
      {2, 5, 2, 2, 0, 1, 0},
      {3, 5, 2, 2, 0, -1, 0},
      {4, 5, 2, 2, 0, 0, 1},
      {5, 5, 2, 2, 0, 0, -1},
      {1, 2, 0, 0, -k, k, -k},        // -X (-1, -t, s) with s = t = -1
      {3, 2, 1, 0, k, -k, k},         // -Y (s, -1, -t), s = 1, t = -1
      {4, 2, 1, 1, k, -k, k},         // +Z (s, -t, 1)
      {5, 2, 1, 0, -k, k, -k},        // -Z (-s, -t, -1)
  };
  for (const auto& c : cases) {
    const Vec3 d = gl::cubeFaceDirection(c.face, c.n, c.i, c.j);
    EXPECT_NEAR(d.x, c.x, 1e-6) << c.face << " " << c.i << "," << c.j;
    EXPECT_NEAR(d.y, c.y, 1e-6) << c.face << " " << c.i << "," << c.j;
    EXPECT_NEAR(d.z, c.z, 1e-6) << c.face << " " << c.i << "," << c.j;
  }
  const GLenum targets[] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                            GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                            GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
  for (int f = 0; f < 6; ++f) EXPECT_EQ(gl::cubeFaces[static_cast<std::size_t>(f)].target, targets[f]);
}

// ---- location keys ----

TEST(LocationKey, ArraysGetTheIdentifierWithBrackets) {
  struct Case {
    const char* name;
    GLint size;
    const char* key;
  };
  const Case cases[] = {
      {"lights", 3, "lights[]"},   {"lights[0]", 3, "lights[]"},   {"falloff[0]", 2, "falloff[]"},
      {"ambient", 1, "ambient"},   {"single[0]", 1, "single[0]"},  // size 1 keeps the reported name
      {"s.member", 1, "s.member"}, {"s.arr[0]", 4, "s[]"},         {"weird", 0, "weird[]"},
      {"parallax_xy", 1, "parallax_xy"},
  };
  for (const auto& c : cases) EXPECT_EQ(gl::locationKey(c.name, c.size), c.key) << c.name;
}

// ---- projection bounds ----

TEST(Projection, BoundsOnAWideWindow) {
  const double a = 1920.0 / 1080.0;
  const auto ox = gl::orthoXBounds(a);
  EXPECT_DOUBLE_EQ(ox.bottom, -0.5625);
  EXPECT_DOUBLE_EQ(ox.top, 0.5625);
  EXPECT_EQ(ox.left, -1.0);
  const auto oy = gl::orthoYBounds(a);
  EXPECT_DOUBLE_EQ(oy.right, 1.7777777777777777);
  EXPECT_EQ(oy.top, 1.0);
  const auto p = gl::perspectiveBounds(90.0f, {1.0f, 80.0f}, a);
  EXPECT_EQ(p.right, 1.0);  // tan 45 deg rounds to exactly 1 as a float
  EXPECT_EQ(p.top, 1.0 / a);
  EXPECT_EQ(p.nearZ, 1.0);
  EXPECT_EQ(p.farZ, 80.0);
  const auto b = gl::perspectiveBigBounds(90.0f, {1.0f, 80.0f}, a);
  EXPECT_EQ(b.right, a);
  EXPECT_EQ(b.top, 1.0);
}

TEST(Angles, Conversions) {
  EXPECT_EQ(gl::radianToDegrees(3.14159265f), 180.0f);
  EXPECT_EQ(gl::degreesToRadian(180.0f), 3.14159274f);
  EXPECT_EQ(gl::degreesToRadian(180.0), 3.141592653589793);
}

}  // namespace
