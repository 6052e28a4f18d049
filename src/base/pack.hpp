// Record packing: the storage operations for numbers, tuples, byte strings and
// texts, and helpers that write values into raw memory and read them back.
//
// A type takes part by specialising Storable<T> with sizeOf, alignment, peek and
// poke (the vector types do so beside their own definitions). Addresses are used
// as given: valid memory for the whole image is the caller's precondition.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace base {

template <class T, class Enable = void>
struct Storable;  // sizeOf(const T&), alignment(const T&), peek(const void*), poke(void*, const T&)

// Plain numbers: their native image.
template <class T>
struct Storable<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static int32_t sizeOf(const T&) { return static_cast<int32_t>(sizeof(T)); }
  static int32_t alignment(const T&) { return static_cast<int32_t>(alignof(T)); }
  static T peek(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
  }
  static void poke(void* p, const T& v) { std::memcpy(p, &v, sizeof(T)); }
};

// The eight storage operations.
template <class T> int32_t sizeOf(const T& v) { return Storable<T>::sizeOf(v); }
template <class T> int32_t alignment(const T& v) { return Storable<T>::alignment(v); }
template <class T> T peek(const void* p) { return Storable<T>::peek(p); }
template <class T> void poke(void* p, const T& v) { Storable<T>::poke(p, v); }
template <class T> T peekByteOff(const void* p, int32_t o) { return peek<T>(static_cast<const char*>(p) + o); }
template <class T> void pokeByteOff(void* p, int32_t o, const T& v) { poke(static_cast<char*>(p) + o, v); }
template <class T>
T peekElemOff(const void* p, int32_t i) {
  return peek<T>(static_cast<const char*>(p) + static_cast<int64_t>(i) * Storable<T>::sizeOf(T{}));
}
template <class T>
void pokeElemOff(void* p, int32_t i, const T& v) {
  poke(static_cast<char*>(p) + static_cast<int64_t>(i) * sizeOf(v), v);
}

// The smallest of a non-empty list; the tuple forms take their alignment with it.
int32_t minimum(const std::vector<int32_t>& xs);
// n zero bytes (n >= 1); the string forms pad with them.
std::vector<uint8_t> xs(int32_t n);

// Tuples (std::pair and std::tuple of two to four components): the components back
// to back in field order, no padding; alignment the smallest of the components'.
namespace detail {
template <class Tup, size_t... I>
int32_t tupleSize(const Tup& t, std::index_sequence<I...>) {
  return (0 + ... + sizeOf(std::get<I>(t)));
}
template <class Tup, size_t... I>
int32_t tupleAlign(const Tup& t, std::index_sequence<I...>) {
  return minimum({alignment(std::get<I>(t))...});
}
template <class Tup, size_t... I>
void tuplePoke(char* p, const Tup& t, std::index_sequence<I...>) {
  ((poke(p, std::get<I>(t)), p += sizeOf(std::get<I>(t))), ...);
}
template <class Tup, size_t... I>
Tup tuplePeek(const char* p, std::index_sequence<I...>) {
  Tup t;
  ((std::get<I>(t) = peek<std::tuple_element_t<I, Tup>>(p), p += sizeOf(std::get<I>(t))), ...);
  return t;
}
template <class Tup>
struct TupleStorable {
  static constexpr auto idx = std::make_index_sequence<std::tuple_size_v<Tup>>{};
  static int32_t sizeOf(const Tup& t) { return tupleSize(t, idx); }
  static int32_t alignment(const Tup& t) { return tupleAlign(t, idx); }
  static Tup peek(const void* p) { return tuplePeek<Tup>(static_cast<const char*>(p), idx); }
  static void poke(void* p, const Tup& t) { tuplePoke(static_cast<char*>(p), t, idx); }
};
}  // namespace detail

template <class A, class B>
struct Storable<std::pair<A, B>> : detail::TupleStorable<std::pair<A, B>> {};
template <class A, class B>
struct Storable<std::tuple<A, B>> : detail::TupleStorable<std::tuple<A, B>> {};
template <class A, class B, class C>
struct Storable<std::tuple<A, B, C>> : detail::TupleStorable<std::tuple<A, B, C>> {};
template <class A, class B, class C, class D>
struct Storable<std::tuple<A, B, C, D>> : detail::TupleStorable<std::tuple<A, B, C, D>> {};

// Byte strings and texts: the length L as a signed 32-bit number, the L bytes,
// zero bytes up to the next multiple of 4. Texts store each character's code
// modulo 256 and read each byte back as the character with that code.
using ByteString = std::vector<uint8_t>;
using Text = std::u32string;
ByteString toAsciiString(const Text& t);
Text fromAsciiString(const ByteString& b);

namespace detail {
int32_t stringSize(size_t len);
void stringPoke(void* p, const ByteString& s);
ByteString stringPeek(const void* p);  // a negative stored length reads as empty
}  // namespace detail

template <>
struct Storable<ByteString> {
  static int32_t sizeOf(const ByteString& s) { return detail::stringSize(s.size()); }
  static int32_t alignment(const ByteString&) { return 4; }
  static ByteString peek(const void* p) { return detail::stringPeek(p); }
  static void poke(void* p, const ByteString& s) { detail::stringPoke(p, s); }
};
template <>
struct Storable<Text> {
  static int32_t sizeOf(const Text& s) { return detail::stringSize(s.size()); }
  static int32_t alignment(const Text&) { return 4; }
  static Text peek(const void* p) { return fromAsciiString(detail::stringPeek(p)); }
  static void poke(void* p, const Text& s) { detail::stringPoke(p, toAsciiString(s)); }
};
// The string forms have no element-indexed read: their size depends on the value.
template <> ByteString peekElemOff<ByteString>(const void*, int32_t) = delete;
template <> Text peekElemOff<Text>(const void*, int32_t) = delete;

// Packing helpers.
template <class T> void pack(void* p, const T& v) { poke(p, v); }
template <class T> T depack(const void* p) { return peek<T>(p); }

// A malloc'ed block holding the value's image; the caller frees it.
template <class T>
void* pack_m(const T& v) {
  void* p = std::malloc(static_cast<size_t>(std::max(sizeOf(v), 1)));
  if (p) poke(p, v);
  return p;
}
// A managed buffer holding the value's image, released with its last holder.
template <class T>
std::shared_ptr<uint8_t[]> pack_mf(const T& v) {
  std::shared_ptr<uint8_t[]> b(new uint8_t[static_cast<size_t>(std::max(sizeOf(v), 1))]);
  poke(b.get(), v);
  return b;
}

// The values one after another, each moving the address on by its own size.
template <class T>
void packL(void* p, const std::vector<T>& list) {
  char* a = static_cast<char*>(p);
  for (const T& v : list) {
    poke(a, v);
    a += sizeOf(v);
  }
}
// Value i at p + i * step (gaps untouched, overlaps: the later value wins).
template <class T>
void packL_p(void* p, int32_t step, const std::vector<T>& list) {
  for (size_t i = 0; i < list.size(); ++i) poke(static_cast<char*>(p) + static_cast<int64_t>(i) * step, list[i]);
}
// n values read one after another (n <= 0 reads nothing).
template <class T>
std::vector<T> depackL(const void* p, int32_t n) {
  std::vector<T> out;
  const char* a = static_cast<const char*>(p);
  for (int32_t i = 0; i < n; ++i) {
    out.push_back(peek<T>(a));
    a += sizeOf(out.back());
  }
  return out;
}

// A block sized from the first element times the count (every element must have
// the first one's size), holding the packed list. The empty list gives 0 bytes.
template <class T>
void* packL_m(const std::vector<T>& list) {
  const size_t bytes = list.empty() ? 0 : static_cast<size_t>(sizeOf(list.front())) * list.size();
  void* p = std::malloc(std::max<size_t>(bytes, 1));
  if (p) packL(p, list);
  return p;
}
template <class T>
std::shared_ptr<uint8_t[]> packL_mf(const std::vector<T>& list) {
  const size_t bytes = list.empty() ? 0 : static_cast<size_t>(sizeOf(list.front())) * list.size();
  std::shared_ptr<uint8_t[]> b(new uint8_t[std::max<size_t>(bytes, 1)]);
  packL(b.get(), list);
  return b;
}

}  // namespace base
