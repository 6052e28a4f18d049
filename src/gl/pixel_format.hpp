// Pixel formats for generated textures: how a computed texel value becomes the raw
// bytes handed to GL, and which three GL enums describe that upload.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "math/vec.hpp"

namespace gl {

// Float to byte, values in [0, 1]: nearest integer to x * 255.45 (ties to even),
// clamped to 0..255; not-a-number gives 0.
uint8_t toUnsignedByte(float x);
// Float to byte, values in [-1, 1] onto the whole range: nearest integer to
// x * 127.4 + 127.5 (ties to even), clamped to 0..255; not-a-number gives 0.
uint8_t toSignedByte(float x);
// Float to 16-bit word, values in [-1, 1]: nearest integer to x * 32767.45 + 32767.5,
// clamped to 0..65535; not-a-number gives 0.
uint16_t toSignedWord(float x);

// Raw pixels: packed, no padding.
struct ByteTriple {
  uint8_t r, g, b;
  bool operator==(const ByteTriple&) const = default;
};
struct ByteQuad {
  uint8_t r, g, b, a;
  bool operator==(const ByteQuad&) const = default;
};
static_assert(sizeof(ByteTriple) == 3 && alignof(ByteTriple) == 1);
static_assert(sizeof(ByteQuad) == 4 && alignof(ByteQuad) == 1);

// Selectors: each the only value of its own type; only the type matters.
struct Alpha_U8 {};
struct Alpha_S8 {};
struct Alpha_S16 {};
struct RGB_U8 {};
struct RGB_S8 {};
struct RGBA_U8 {};
struct RGBA_S8 {};
inline constexpr Alpha_U8 alpha_u8{};
inline constexpr Alpha_S8 alpha_s8{};
inline constexpr Alpha_S16 alpha_s16{};
inline constexpr RGB_U8 rgb_u8{};
inline constexpr RGB_S8 rgb_s8{};
inline constexpr RGBA_U8 rgba_u8{};
inline constexpr RGBA_S8 rgba_s8{};

// One implementation per selector type: the value a generator computes, the raw pixel,
// the three GL enums and the conversion.
template <class Sel>
struct PixelFormat;

// A format whose raw pixel holds each component of the value (a float, Vec3 or Vec4)
// through the one conversion `conv`, in the order x, y, z, w.
template <class V, class R, GLenum format, GLenum type, GLint internal, auto conv>
struct ComponentwiseFormat {
  using Value = V;
  using Raw = R;
  static constexpr GLenum pixelFormat = format, dataType = type;
  static constexpr GLint internalFormat = internal;
  static Raw toRaw(Value v) {
    if constexpr (std::is_same_v<V, float>) return conv(v);
    else if constexpr (std::is_same_v<V, Vec3>) return {conv(v.x), conv(v.y), conv(v.z)};
    else return {conv(v.x), conv(v.y), conv(v.z), conv(v.w)};
  }
};

template <>
struct PixelFormat<Alpha_U8> : ComponentwiseFormat<float, uint8_t, GL_ALPHA, GL_UNSIGNED_BYTE, GL_ALPHA8, toUnsignedByte> {};
template <>
struct PixelFormat<Alpha_S8> : ComponentwiseFormat<float, uint8_t, GL_ALPHA, GL_UNSIGNED_BYTE, GL_ALPHA8, toSignedByte> {};
template <>
struct PixelFormat<Alpha_S16> : ComponentwiseFormat<float, uint16_t, GL_ALPHA, GL_UNSIGNED_SHORT, GL_ALPHA16, toSignedWord> {};
template <>
struct PixelFormat<RGB_U8> : ComponentwiseFormat<Vec3, ByteTriple, GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8, toUnsignedByte> {};
template <>
struct PixelFormat<RGB_S8> : ComponentwiseFormat<Vec3, ByteTriple, GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8, toSignedByte> {};
template <>
struct PixelFormat<RGBA_U8> : ComponentwiseFormat<Vec4, ByteQuad, GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8, toUnsignedByte> {};
template <>
struct PixelFormat<RGBA_S8> : ComponentwiseFormat<Vec4, ByteQuad, GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8, toSignedByte> {};

// The selector types, and the interface they implement.
template <class Sel>
concept FullPixelFormat = requires { typename PixelFormat<Sel>::Raw; typename PixelFormat<Sel>::Value; };
template <FullPixelFormat Sel>
using HasPixelFormat = PixelFormat<Sel>;

template <class Sel>
GLenum pixelFormat(Sel) {
  return PixelFormat<Sel>::pixelFormat;
}
template <class Sel>
GLint internalFormat(Sel) {
  return PixelFormat<Sel>::internalFormat;
}
template <class Sel>
GLenum dataType(Sel) {
  return PixelFormat<Sel>::dataType;
}
template <class Sel>
typename PixelFormat<Sel>::Raw toRawData(Sel, const typename PixelFormat<Sel>::Value& v) {
  return PixelFormat<Sel>::toRaw(v);
}
// Bytes of one raw pixel of the selector.
template <class Sel>
constexpr std::size_t rawSize(Sel) {
  return sizeof(typename PixelFormat<Sel>::Raw);
}

// Raw pixel storage: element i of a packed buffer starts at byte i * sizeof(Raw).
template <class Raw>
void pokeElem(void* buffer, std::size_t i, const Raw& px) {
  std::memcpy(static_cast<unsigned char*>(buffer) + i * sizeof(Raw), &px, sizeof(Raw));
}
template <class Raw>
void pokeByteOff(void* buffer, std::size_t off, const Raw& px) {
  std::memcpy(static_cast<unsigned char*>(buffer) + off, &px, sizeof(Raw));
}
template <class Raw>
Raw peekElem(const void* buffer, std::size_t i) {
  Raw px;
  std::memcpy(&px, static_cast<const unsigned char*>(buffer) + i * sizeof(Raw), sizeof(Raw));
  return px;
}
template <class Raw>
Raw peekByteOff(const void* buffer, std::size_t off) {
  Raw px;
  std::memcpy(&px, static_cast<const unsigned char*>(buffer) + off, sizeof(Raw));
  return px;
}

}  // namespace gl
