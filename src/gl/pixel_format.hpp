// Pixel formats for generated textures: how a computed texel value becomes the raw
// bytes handed to GL, and which three GL enums describe that upload.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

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

template <>
struct PixelFormat<Alpha_U8> {
  using Value = float;
  using Raw = uint8_t;
  static constexpr GLenum pixelFormat = GL_ALPHA, dataType = GL_UNSIGNED_BYTE;
  static constexpr GLint internalFormat = GL_ALPHA8;
  static Raw toRaw(Value v) { return toUnsignedByte(v); }
};
template <>
struct PixelFormat<Alpha_S8> {
  using Value = float;
  using Raw = uint8_t;
  static constexpr GLenum pixelFormat = GL_ALPHA, dataType = GL_UNSIGNED_BYTE;
  static constexpr GLint internalFormat = GL_ALPHA8;
  static Raw toRaw(Value v) { return toSignedByte(v); }
};
template <>
struct PixelFormat<Alpha_S16> {
  using Value = float;
  using Raw = uint16_t;
  static constexpr GLenum pixelFormat = GL_ALPHA, dataType = GL_UNSIGNED_SHORT;
  static constexpr GLint internalFormat = GL_ALPHA16;
  static Raw toRaw(Value v) { return toSignedWord(v); }
};
template <>
struct PixelFormat<RGB_U8> {
  using Value = Vec3;
  using Raw = ByteTriple;
  static constexpr GLenum pixelFormat = GL_RGB, dataType = GL_UNSIGNED_BYTE;
  static constexpr GLint internalFormat = GL_RGB8;
  static Raw toRaw(Value v) { return {toUnsignedByte(v.x), toUnsignedByte(v.y), toUnsignedByte(v.z)}; }
};
template <>
struct PixelFormat<RGB_S8> {
  using Value = Vec3;
  using Raw = ByteTriple;
  static constexpr GLenum pixelFormat = GL_RGB, dataType = GL_UNSIGNED_BYTE;
  static constexpr GLint internalFormat = GL_RGB8;
  static Raw toRaw(Value v) { return {toSignedByte(v.x), toSignedByte(v.y), toSignedByte(v.z)}; }
};
template <>
struct PixelFormat<RGBA_U8> {
  using Value = Vec4;
  using Raw = ByteQuad;
  static constexpr GLenum pixelFormat = GL_RGBA, dataType = GL_UNSIGNED_BYTE;
  static constexpr GLint internalFormat = GL_RGBA8;
  static Raw toRaw(Value v) {
    return {toUnsignedByte(v.x), toUnsignedByte(v.y), toUnsignedByte(v.z), toUnsignedByte(v.w)};
  }
};
template <>
struct PixelFormat<RGBA_S8> {
  using Value = Vec4;
  using Raw = ByteQuad;
  static constexpr GLenum pixelFormat = GL_RGBA, dataType = GL_UNSIGNED_BYTE;
  static constexpr GLint internalFormat = GL_RGBA8;
  static Raw toRaw(Value v) { return {toSignedByte(v.x), toSignedByte(v.y), toSignedByte(v.z), toSignedByte(v.w)}; }
};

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
