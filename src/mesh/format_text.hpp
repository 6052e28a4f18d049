// Vertex formats written as short texts such as "v3n3t2@0": one item per attribute,
// a kind letter and a component count, in the order the attributes lie in a vertex.
//
//   format := item+        item := kind count suffix space*
//   kind   := one of "vncstaVNCSTA" (case folded): vertex, normal, colour,
//             secondary colour, texture coordinates, generic attribute
//   count  := one of "1234"
//   suffix := for t: "@" unit (one of "0123"); for a: "(" name ")" where the name is
//             a letter followed by letters, digits and "_"; nothing for the others
//
// After an item and its white space a kind letter starts another item; anything else
// ends the format and the rest of the text is ignored.
//
// The same parser runs at compile time: FixedFormat<"v3n3"> holds the attribute list,
// stride and per-attribute component counts of a format as constants, and a text
// that does not parse stops the build with the parser's message.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "mesh/vtxar.hpp"

namespace mesh {

namespace fmt_detail {

struct CodePoint {
  char32_t cp;      // the decoded character (an invalid byte stands for itself)
  std::size_t len;  // its length in bytes; 0 at the end of the text
};

constexpr CodePoint decodeAt(std::string_view s, std::size_t i) {
  if (i >= s.size()) return {0, 0};
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t n = b0 >= 0xF0 && b0 < 0xF8 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return {0xDC00u + b0, 1};  // stray byte: one character of its own
  char32_t cp = n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {0xDC00u + b0, 1};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, n};
}

constexpr bool isSpace(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

bool runtimeIsLetter(char32_t c);
bool runtimeIsLetterOrDigit(char32_t c);

constexpr bool isLetter(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  if (std::is_constant_evaluated()) return false;  // build-time texts are plain ASCII
  return runtimeIsLetter(c);
}

constexpr bool isLetterOrDigit(char32_t c) {
  if (c < 0x80) return isLetter(c) || (c >= U'0' && c <= U'9');
  if (std::is_constant_evaluated()) return false;
  return runtimeIsLetterOrDigit(c);
}

constexpr bool isKindLetter(char32_t c) {
  switch (c) {
    case U'v': case U'n': case U'c': case U's': case U't': case U'a':
    case U'V': case U'N': case U'C': case U'S': case U'T': case U'A':
      return true;
    default:
      return false;
  }
}

constexpr AKind kindOf(char32_t c) {
  switch (c | 0x20) {
    case U'v': return AKind::AVertex;
    case U'n': return AKind::ANormal;
    case U'c': return AKind::AColor;
    case U's': return AKind::ASecColor;
    case U't': return AKind::ATexCoord;
    default: return AKind::AAttrib;
  }
}

struct RawItem {
  AKind kind = AKind::AVertex;
  int32_t count = 0;
  int32_t unit = 0;
  std::size_t nameBegin = 0, nameLen = 0;  // AAttrib: the name's bytes in the text
};

// Where and why a parse stopped; failed is false for a text that parsed.
struct ParseStop {
  bool failed = false;
  int line = 1, column = 1;
  bool atEnd = false;                      // unexpected end of input
  std::size_t charBegin = 0, charLen = 0;  // otherwise: the unexpected character's bytes
  const char* expecting = nullptr;         // the named thing expected, if any
};

// Parses `text`, handing each item to emit(RawItem) in text order.
template <class Emit>
constexpr ParseStop parseCore(std::string_view text, Emit&& emit) {
  std::size_t pos = 0;
  int line = 1, column = 1;
  auto peek = [&] { return decodeAt(text, pos); };
  auto advance = [&](CodePoint c) {
    pos += c.len;
    if (c.cp == U'\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  };
  auto stop = [&](CodePoint c, const char* expecting) {
    ParseStop s;
    s.failed = true;
    s.line = line;
    s.column = column;
    s.atEnd = c.len == 0;
    s.charBegin = pos;
    s.charLen = c.len;
    s.expecting = expecting;
    return s;
  };
  for (;;) {
    CodePoint c = peek();
    if (c.len == 0 || !isKindLetter(c.cp)) return stop(c, nullptr);
    RawItem item;
    item.kind = kindOf(c.cp);
    advance(c);
    c = peek();
    if (c.len == 0 || c.cp < U'1' || c.cp > U'4') return stop(c, nullptr);
    item.count = static_cast<int32_t>(c.cp - U'0');
    advance(c);
    if (item.kind == AKind::ATexCoord) {
      c = peek();
      if (c.len == 0 || c.cp != U'@') return stop(c, "\"@\"");
      advance(c);
      c = peek();
      if (c.len == 0 || c.cp < U'0' || c.cp > U'3') return stop(c, nullptr);
      item.unit = static_cast<int32_t>(c.cp - U'0');
      advance(c);
    } else if (item.kind == AKind::AAttrib) {
      c = peek();
      if (c.len == 0 || c.cp != U'(') return stop(c, "\"(\"");
      advance(c);
      c = peek();
      if (c.len == 0 || !isLetter(c.cp)) return stop(c, "letter");
      item.nameBegin = pos;
      advance(c);
      for (c = peek(); c.len != 0 && (isLetterOrDigit(c.cp) || c.cp == U'_'); c = peek()) advance(c);
      item.nameLen = pos - item.nameBegin;
      if (c.len == 0 || c.cp != U')') return stop(c, "\")\"");
      advance(c);
    }
    emit(item);
    for (c = peek(); c.len != 0 && isSpace(c.cp); c = peek()) advance(c);
    if (c.len == 0 || !isKindLetter(c.cp)) return ParseStop{};
  }
}

// The message of a failed parse: position, then the "unexpected" and "expecting" lines.
std::string stopMessage(std::string_view text, const ParseStop& s);

template <std::size_t N>
struct FixedText {
  char chars[N]{};
  constexpr FixedText(const char (&t)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = t[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

// Builds the message text at compile time, so that a build-time failure can show it.
template <std::size_t Cap>
struct MessageText {
  char chars[Cap]{};
  constexpr bool empty() const { return chars[0] == 0; }
};

template <std::size_t Cap>
constexpr MessageText<Cap> compileTimeMessage(std::string_view text, const ParseStop& s) {
  MessageText<Cap> m;
  if (!s.failed) return m;
  std::size_t n = 0;
  auto put = [&](std::string_view piece) {
    for (char ch : piece)
      if (n + 1 < Cap) m.chars[n++] = ch;
  };
  auto putInt = [&](int v) {
    char digits[12]{};
    int k = 0;
    do {
      digits[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    while (k > 0) {
      const char ch[1] = {digits[--k]};
      put(std::string_view(ch, 1));
    }
  };
  if (!text.empty()) {
    put("\"");
    put(text);
    put("\" ");
  }
  put("(line ");
  putInt(s.line);
  put(", column ");
  putInt(s.column);
  put("):\nunexpected ");
  if (s.atEnd) {
    put("end of input");
  } else {
    put("\"");
    put(text.substr(s.charBegin, s.charLen));
    put("\"");
  }
  if (s.expecting) {
    put("\nexpecting ");
    put(s.expecting);
  }
  return m;
}

// A format text that does not parse names this template with its message; the
// build then stops at the missing definition and shows the message.
template <auto Message>
struct FormatTextError;
template <auto Message>
  requires(Message.empty())
struct FormatTextError<Message> {
  static constexpr bool ok = true;
};

template <std::size_t MaxItems>
struct ParsedFixed {
  std::array<RawItem, MaxItems> items{};
  std::size_t n = 0;
  ParseStop stop;
};

template <FixedText T>
constexpr auto parseFixed() {
  ParsedFixed<T.view().size() / 2 + 1> r;
  r.stop = parseCore(T.view(), [&](const RawItem& it) { r.items[r.n++] = it; });
  return r;
}

}  // namespace fmt_detail

// One parsed item: the attribute kind and its component count (1 to 4).
using ATypeItem = std::pair<AType, int32_t>;

// The result of parsing a format text at run time.
struct FormatParse {
  bool ok = false;
  std::vector<ATypeItem> items;
  std::string error;  // the message when !ok
};
FormatParse tryParseAType(std::string_view text);
// Parses a format text; a text that does not match ends the process with the message.
std::vector<ATypeItem> parseAType(std::string_view text);
// Sizes and offsets in bytes from parsed items.
Format fromATypeList(const std::vector<ATypeItem>& items);
// A new array of n vertices in the format of `text` (zero-filled) without element maps.
VtxAr newEmptyVtxAr(std::string_view text, int32_t n);

// A vertex format fixed when the program is built.
template <fmt_detail::FixedText T>
struct FixedFormat {
  static constexpr auto parsed = fmt_detail::parseFixed<T>();
  static constexpr auto message = fmt_detail::compileTimeMessage<T.view().size() + 96>(T.view(), parsed.stop);
  static_assert(fmt_detail::FormatTextError<message>::ok, "the vertex format text does not parse");

  static constexpr std::size_t size = parsed.n;
  static constexpr std::array<int32_t, size> counts = [] {
    std::array<int32_t, size> c{};
    for (std::size_t i = 0; i < size; ++i) c[i] = parsed.items[i].count;
    return c;
  }();
  static constexpr std::array<int32_t, size> offsets = [] {
    std::array<int32_t, size> o{};
    int32_t run = 0;
    for (std::size_t i = 0; i < size; ++i) {
      o[i] = run;
      run += 4 * parsed.items[i].count;
    }
    return o;
  }();
  static constexpr int32_t stride = [] {
    int32_t run = 0;
    for (std::size_t i = 0; i < size; ++i) run += 4 * parsed.items[i].count;
    return run;
  }();

  // The attribute list, one shared constant per format.
  static const std::shared_ptr<const Format>& format() {
    static const std::shared_ptr<const Format> f = [] {
      Format out;
      for (std::size_t i = 0; i < size; ++i) {
        const auto& it = parsed.items[i];
        AType t{it.kind, it.unit, std::string(T.view().substr(it.nameBegin, it.nameLen))};
        out.push_back(Ar{std::move(t), 4 * it.count, offsets[i]});
      }
      return shareFormat(std::move(out));
    }();
    return f;
  }
};

}  // namespace mesh
