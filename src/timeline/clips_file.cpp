/*
 * Reads the clips file text into a map from each Clip to its settings as written, and turns one
 * such settings array into ClipSettings on demand. lexAt cuts one token at a byte offset, skipping
 * white space, and Reader keeps only that offset, lexing again at each peek or next rather than
 * storing tokens. A grammar failure is thrown inside as NoParse, an offset plus the expected text.
 * parseClips turns it into ClipsNoParse with line, column and a clipped copy of the token found,
 * while readClip and readClipList catch it and return no readings. Whole numbers are taken modulo
 * 2^32 by integerModulo; other numbers go through strtof in the C locale.
 */
#include "timeline/clips_file.hpp"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "base/failure.hpp"

namespace timeline {

namespace {

// ---------------------------------------------------------------- tokens

enum class Tok { End, Punct, Symbol, Ident, Number, Other };

// Kind and byte span [begin, end) of one token; the digit offsets of a number let integerModulo
// and negativeExponent read its text again without lexing it twice.
struct Token {
  Tok kind = Tok::End;
  size_t begin = 0, end = 0;
  // Numbers: the digits and parts as written.
  enum Num { Decimal, Hex, Octal, NaN, Infinity } num = Decimal;
  size_t digitsEnd = 0;  // end of the integer digits (Decimal), of all digits (Hex, Octal)
  bool hasFraction = false;
  bool hasExponent = false;
  size_t expDigitsBegin = 0;  // exponent digits run to `end`
  bool expNegative = false;
};

bool isWhite(unsigned char c) { return c == 32 || (c >= 9 && c <= 13) || c == 160; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isOctal(unsigned char c) { return c >= '0' && c <= '7'; }
bool isHex(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isIdentStart(unsigned char c) { return isLetter(c) || c == '_'; }
// The apostrophe continues an identifier, so "x'" is one identifier token.
bool isIdentChar(unsigned char c) { return isIdentStart(c) || isDigit(c) || c == '\''; }
bool isPunct(unsigned char c) {
  switch (c) {
    case '(': case ')': case '[': case ']': case '{': case '}': case ',': case ';': case '`':
      return true;
    default:
      return false;
  }
}
bool isSymbolChar(unsigned char c) {
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '*': case '+': case '.': case '/':
    case ':': case '<': case '=': case '>': case '?': case '@': case '\\': case '^': case '|':
    case '-': case '~':
      return true;
    default:
      return false;
  }
}

// at() gives 0 past the end, which belongs to no character class, so lookaheads such as pos + 2
// need no bounds check of their own.
Token lexAt(std::string_view s, size_t pos) {
  const size_t n = s.size();
  auto at = [&](size_t i) -> unsigned char { return i < n ? static_cast<unsigned char>(s[i]) : 0; };
  while (pos < n && isWhite(at(pos))) ++pos;
  Token t;
  t.begin = pos;
  if (pos >= n) {
    t.kind = Tok::End;
    t.end = pos;
    return t;
  }
  const unsigned char c = at(pos);
  if (isPunct(c)) {
    t.kind = Tok::Punct;
    t.end = pos + 1;
    return t;
  }
  // A run of symbol characters is one token, so "clip_fx =-3" yields the symbol "=-" and
  // symbol("=") fails; "= -3" is needed.
  if (isSymbolChar(c)) {
    size_t e = pos;
    while (e < n && isSymbolChar(at(e))) ++e;
    t.kind = Tok::Symbol;
    t.end = e;
    return t;
  }
  if (isDigit(c)) {
    t.kind = Tok::Number;
    // The prefix counts only when a digit follows it: "0x" alone lexes as the number 0 and then
    // the identifier "x".
    if (c == '0' && (at(pos + 1) == 'x' || at(pos + 1) == 'X') && isHex(at(pos + 2))) {
      size_t e = pos + 2;
      while (e < n && isHex(at(e))) ++e;
      t.num = Token::Hex;
      t.digitsEnd = t.end = e;
      return t;
    }
    if (c == '0' && (at(pos + 1) == 'o' || at(pos + 1) == 'O') && isOctal(at(pos + 2))) {
      size_t e = pos + 2;
      while (e < n && isOctal(at(e))) ++e;
      t.num = Token::Octal;
      t.digitsEnd = t.end = e;
      return t;
    }
    size_t e = pos;
    while (e < n && isDigit(at(e))) ++e;
    t.num = Token::Decimal;
    t.digitsEnd = e;
    // A fraction needs a digit after the dot, and an exponent needs digits after its optional
    // sign: "1." is 1 then the symbol ".", and "1e" is 1 then the identifier "e".
    if (at(e) == '.' && isDigit(at(e + 1))) {
      t.hasFraction = true;
      e += 1;
      while (e < n && isDigit(at(e))) ++e;
    }
    if (at(e) == 'e' || at(e) == 'E') {
      size_t d = e + 1;
      bool neg = false;
      if (at(d) == '+' || at(d) == '-') {
        neg = at(d) == '-';
        ++d;
      }
      if (isDigit(at(d))) {
        t.hasExponent = true;
        t.expNegative = neg;
        t.expDigitsBegin = d;
        e = d;
        while (e < n && isDigit(at(e))) ++e;
      }
    }
    t.end = e;
    return t;
  }
  // These are matched by prefix before identifiers, so "NaNx" lexes as NaN followed by the
  // identifier "x".
  if (s.substr(pos, 3) == "NaN") {
    t.kind = Tok::Number;
    t.num = Token::NaN;
    t.end = pos + 3;
    return t;
  }
  if (s.substr(pos, 8) == "Infinity") {
    t.kind = Tok::Number;
    t.num = Token::Infinity;
    t.end = pos + 8;
    return t;
  }
  if (isIdentStart(c)) {
    size_t e = pos + 1;
    while (e < n && isIdentChar(at(e))) ++e;
    t.kind = Tok::Ident;
    t.end = e;
    return t;
  }
  t.kind = Tok::Other;
  t.end = pos + 1;
  return t;
}

// ---------------------------------------------------------------- numbers

// Whether the exponent of a decimal token is negative (an exponent of -0 is not).
bool negativeExponent(std::string_view s, const Token& t) {
  // An exponent whose digits are all zero is not negative, so "5e-00" still counts as a whole
  // number.
  if (!t.hasExponent || !t.expNegative) return false;
  for (size_t i = t.expDigitsBegin; i < t.end; ++i)
    if (s[i] != '0') return true;
  return false;
}

// "2e3" is the whole number 2000, while "2.0" and "2e-1" are not whole.
bool isIntegerToken(std::string_view s, const Token& t) {
  if (t.num == Token::Hex || t.num == Token::Octal) return true;
  if (t.num != Token::Decimal) return false;
  return !t.hasFraction && !negativeExponent(s, t);
}

// The integer token's value modulo 2^32.
uint32_t integerModulo(std::string_view s, const Token& t) {
  // Arithmetic wraps in uint32_t: "4294967297" gives 1. For hex digits, c | 0x20 lowercases a
  // letter before it is mapped to 10..15.
  uint32_t v = 0;
  if (t.num == Token::Hex || t.num == Token::Octal) {
    const uint32_t base = t.num == Token::Hex ? 16u : 8u;
    for (size_t i = t.begin + 2; i < t.digitsEnd; ++i) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      const uint32_t d = isDigit(c) ? c - '0' : (c | 0x20u) - 'a' + 10u;
      v = v * base + d;
    }
    return v;
  }
  for (size_t i = t.begin; i < t.digitsEnd; ++i) v = v * 10u + static_cast<uint32_t>(s[i] - '0');
  if (t.hasExponent) {
    // 10^32 is a multiple of 2^32, so any exponent from 32 on gives 0.
    uint32_t e = 0;
    // Reading of exponent digits stops once e reaches 32, which also keeps e below 320, and the
    // next loop runs at most 32 times before v becomes 0. Example: "3e2" gives v = 3, e = 2, then
    // 300.
    for (size_t i = t.expDigitsBegin; i < t.end && e < 32; ++i) e = e * 10u + static_cast<uint32_t>(s[i] - '0');
    for (uint32_t k = 0; k < e && v != 0; ++k) v *= 10u;
  }
  return v;
}

// Made once; with the C locale the decimal point is always '.', and if newlocale returns null,
// plain strtof follows the process locale instead.
locale_t cLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

float parseFloatText(const std::string& text) {
  const locale_t loc = cLocale();
  // strtof also reads "0x" text, so a Hex token such as "0x1F" gives 31.
  return loc ? strtof_l(text.c_str(), nullptr, loc) : strtof(text.c_str(), nullptr);
}

// The nearest 32-bit float to the token's exact value (ties to even).
float tokenFloat(std::string_view s, const Token& t) {
  switch (t.num) {
    case Token::NaN: return std::numeric_limits<float>::quiet_NaN();
    case Token::Infinity: return std::numeric_limits<float>::infinity();
    case Token::Decimal:
    case Token::Hex: return parseFloatText(std::string(s.substr(t.begin, t.end - t.begin)));
    case Token::Octal: {
      // Regroup the octal digits' bits as hexadecimal digits.
      std::string bits;
      for (size_t i = t.begin + 2; i < t.digitsEnd; ++i) {
        const int d = s[i] - '0';
        bits += static_cast<char>('0' + ((d >> 2) & 1));
        bits += static_cast<char>('0' + ((d >> 1) & 1));
        bits += static_cast<char>('0' + (d & 1));
      }
      bits.insert(0, (4 - bits.size() % 4) % 4, '0');
      std::string hex = "0x";
      for (size_t i = 0; i < bits.size(); i += 4) {
        const int d = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 + (bits[i + 3] - '0');
        hex += "0123456789abcdef"[d];
      }
      return parseFloatText(hex);
    }
  }
  // Every Num value returns inside the switch.
  return 0.0f;
}

// ---------------------------------------------------------------- grammar

const char* punctName(char c) {
  switch (c) {
    case '(': return "'('";
    case ')': return "')'";
    case '[': return "'['";
    case ']': return "']'";
    case '{': return "'{'";
    case '}': return "'}'";
    // Every other character gets the comma's name; Reader passes only brackets, braces,
    // parentheses and the comma here.
    default: return "','";
  }
}

// Where reading stopped (an offset into the text) and what should have stood there.
struct NoParse {
  // Byte offset where the offending token begins, after any white space before it.
  size_t at = 0;
  const char* expected = "";
};

// A recursive-descent reader. Parentheses around a value are counted in a loop,
// so nesting depth costs no stack.
class Reader {
 public:
  // Holds only the text and a position; every read starts with lexAt at pos_.
  explicit Reader(std::string_view s) : s_(s) {}

  size_t pos() const { return pos_; }
  bool atEnd() const { return lexAt(s_, pos_).kind == Tok::End; }

  // A clip written twice keeps the settings of its last entry, because of insert_or_assign.
  ParsedClipMap mapValue() {
    const size_t k = opens();
    ident("fromList");
    ParsedClipMap m;
    list([&] {
      auto entry = entryValue();
      m.insert_or_assign(entry.first, std::move(entry.second));
    });
    closers(k);
    return m;
  }

  Clip clipValue(int prec) {
    const size_t k = opens();
    // At precedence 12 or more a clip must be wrapped in at least one "(".
    if (k == 0 && prec >= 12) fail(peek(), "'('");
    Clip c = clipBare();
    closers(k);
    return c;
  }

  std::vector<Clip> clipList() {
    std::vector<Clip> cs;
    list([&] { cs.push_back(clipValue(0)); });
    return cs;
  }

 private:
  [[noreturn]] static void fail(const Token& t, const char* expected) { throw NoParse{t.begin, expected}; }

  Token peek() const { return lexAt(s_, pos_); }
  Token next() {
    Token t = lexAt(s_, pos_);
    pos_ = t.end;
    return t;
  }
  std::string_view text(const Token& t) const { return s_.substr(t.begin, t.end - t.begin); }
  bool isPunct(const Token& t, char c) const { return t.kind == Tok::Punct && s_[t.begin] == c; }

  void punct(char c) {
    const Token t = next();
    if (!isPunct(t, c)) fail(t, punctName(c));
  }
  void ident(std::string_view name) {
    const Token t = next();
    // The expected text is the identifier itself, taken from a null-terminated literal through
    // data().
    if (t.kind != Tok::Ident || text(t) != name) fail(t, name.data());
  }
  void symbol(std::string_view sym) {
    const Token t = next();
    if (t.kind != Tok::Symbol || text(t) != sym) fail(t, "'='");
  }

  // Consumes and counts the "(" in a row; closers must then find that many ")".
  size_t opens() {
    size_t k = 0;
    while (isPunct(peek(), '(')) {
      next();
      ++k;
    }
    return k;
  }
  void closers(size_t k) {
    for (size_t i = 0; i < k; ++i) punct(')');
  }

  // An optional "-" and the number token after it.
  bool sign() {
    const Token t = peek();
    if (t.kind == Tok::Symbol && text(t) == "-") {
      next();
      return true;
    }
    return false;
  }
  Token number() {
    const Token t = next();
    if (t.kind != Tok::Number) fail(t, "a number");
    return t;
  }

  // Negation is taken modulo 2^32 as well: "-2147483648" gives INT32_MIN, and "4294967295" gives
  // -1.
  int32_t intBare() {
    const bool neg = sign();
    const Token t = number();
    if (!isIntegerToken(s_, t)) fail(t, "a whole number");
    uint32_t v = integerModulo(s_, t);
    if (neg) v = 0u - v;
    return static_cast<int32_t>(v);
  }
  int32_t intValue() {
    const size_t k = opens();
    const int32_t v = intBare();
    closers(k);
    return v;
  }
  // Parentheses come before the sign: "(-1.5)" reads, but "-(1.5)" fails because number() then
  // meets "(". The sign is applied after rounding, so "-0" gives -0.0f.
  float floatValue() {
    const size_t k = opens();
    const bool neg = sign();
    const float v = tokenFloat(s_, number());
    closers(k);
    return neg ? -v : v;
  }

  // "(" a "," b ")" with any parentheses around the pair and around a, whose
  // bare form never starts with "(": the ")" directly after a say how many of
  // the leading "(" belong to a; one more is the pair's own.
  template <class FirstBare, class SecondValue>
  auto tuple(FirstBare first, SecondValue second) {
    const size_t k = opens();
    if (k == 0) fail(peek(), "'('");
    auto a = first();
    // Example: in "((3),4)" k = 2, one ")" follows 3, so c = 1 and no closers remain; in "((3,4))"
    // c = 0 and one ")" closes the outer pair. c stays below k, so at least one "(" belongs to the
    // pair.
    size_t c = 0;
    while (c < k - 1 && isPunct(peek(), ')')) {
      next();
      ++c;
    }
    punct(',');
    auto b = second();
    punct(')');
    closers(k - 1 - c);
    return std::make_pair(std::move(a), std::move(b));
  }

  std::pair<int32_t, int32_t> pairValue() {
    // The first component is read bare, so only the parentheses counted by tuple can surround it;
    // the second may carry its own.
    return tuple([&] { return intBare(); }, [&] { return intValue(); });
  }

  // The three fields must appear in exactly this order, each followed by "=".
  Clip clipBare() {
    ident("Clip");
    punct('{');
    Clip c;
    ident("clip_interval");
    symbol("=");
    c.clip_interval = pairValue();
    punct(',');
    ident("clip_fx");
    symbol("=");
    c.clip_fx = intValue();
    punct(',');
    ident("clip_x");
    symbol("=");
    c.clip_x = intValue();
    punct('}');
    return c;
  }

  // The whole list may be parenthesised and "[]" is allowed; a trailing comma is not, since "[1,]"
  // makes item() meet "]".
  template <class Item>
  void list(Item item) {
    const size_t k = opens();
    punct('[');
    if (isPunct(peek(), ']')) {
      next();
    } else {
      item();
      while (isPunct(peek(), ',')) {
        next();
        item();
      }
      punct(']');
    }
    closers(k);
  }

  // Bounds and element indices are not checked here; convertSettings checks them when the settings
  // are built.
  ParsedSettings settingsValue() {
    const size_t k = opens();
    ident("array");
    ParsedSettings ps;
    std::tie(ps.lower, ps.upper) = pairValue();
    list([&] { ps.elements.push_back(tuple([&] { return intBare(); }, [&] { return floatValue(); })); });
    closers(k);
    return ps;
  }

  std::pair<Clip, ParsedSettings> entryValue() {
    return tuple([&] { return clipBare(); }, [&] { return settingsValue(); });
  }

  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

// The failure's message is always kNoParse; position and reason are kept only in the fields.
ClipsNoParse::ClipsNoParse(size_t l, size_t c, std::string e, std::string f)
    : base::Failure(kNoParse), line(l), column(c), expected(std::move(e)), found(std::move(f)) {}

std::string ClipsNoParse::where() const {
  return std::to_string(line) + ":" + std::to_string(column) + ": expected " + expected + " but found " + found;
}

ParsedClipMap parseClips(std::string_view text) {
  try {
    Reader r(text);
    ParsedClipMap m = r.mapValue();
    // Anything but white space after the map is rejected.
    if (!r.atEnd()) throw NoParse{lexAt(text, r.pos()).begin, "the end of the text"};
    return m;
  } catch (const NoParse& e) {
    size_t line = 1, column = 1;
    // Columns count bytes since the last newline: offset 5 in "ab\ncde" gives 2:3.
    for (size_t i = 0; i < e.at && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    const Token t = lexAt(text, e.at);
    std::string found = "the end of the text";
    if (t.kind != Tok::End) {
      // The found text is cut to 24 bytes, with "..." put before the closing quote when the token
      // is longer.
      found = "'" + std::string(text.substr(t.begin, std::min<size_t>(t.end - t.begin, 24))) + "'";
      if (t.end - t.begin > 24) found.insert(found.size() - 1, "...");
    }
    throw ClipsNoParse(line, column, e.expected, found);
  }
}

ClipSettings convertSettings(const Clip& clip, const ParsedSettings& ps) {
  int32_t n = 0;
  if (ps.upper >= ps.lower)
    n = static_cast<int32_t>(static_cast<uint32_t>(ps.upper) - static_cast<uint32_t>(ps.lower) + 1u);
  if (n < 0) throw base::Failure("Negative range size");
  if (n > kMaxSettingsElements)
    throw base::Failure("the settings of " + showClip(clip) + " ask for " + std::to_string(n) +
                        " elements; at most " + std::to_string(kMaxSettingsElements) + " are allowed");
  std::vector<float> values(static_cast<size_t>(n), 0.0f);
  std::vector<char> filled(static_cast<size_t>(n), 0);
  // A repeated index overwrites the earlier value; every index in range must still appear at least
  // once.
  for (const auto& [index, value] : ps.elements) {
    // Widened to 64 bits so that index minus lower cannot overflow.
    const int64_t p = static_cast<int64_t>(index) - static_cast<int64_t>(ps.lower);
    if (p < 0 || p >= n) throw base::Failure("Error in array index");
    values[static_cast<size_t>(p)] = value;
    filled[static_cast<size_t>(p)] = 1;
  }
  for (char f : filled)
    if (!f) throw base::Failure("(Array.!): undefined array element");
  return ClipSettings(ps.lower, ps.upper, std::move(values));
}

// No spaces inside the interval pair; at precedence 11 or more the text is wrapped in parentheses.
std::string showClip(const Clip& c, int prec) {
  std::string s = "Clip {clip_interval = (" + std::to_string(c.start()) + "," + std::to_string(c.end()) +
                  "), clip_fx = " + std::to_string(c.clip_fx) + ", clip_x = " + std::to_string(c.clip_x) + "}";
  return prec >= 11 ? "(" + s + ")" : s;
}

std::string showClipList(const std::vector<Clip>& cs) {
  std::string s = "[";
  for (size_t i = 0; i < cs.size(); ++i) {
    if (i) s += ",";
    s += showClip(cs[i], 0);
  }
  return s + "]";
}

std::vector<std::pair<Clip, std::string>> readClip(std::string_view text, int prec) {
  try {
    Reader r(text);
    Clip c = r.clipValue(prec);
    // The rest starts right after the clip, including any white space after it; a failure anywhere
    // gives an empty vector.
    return {{c, std::string(text.substr(r.pos()))}};
  } catch (const NoParse&) {
    return {};
  }
}

// At most one reading: the list and the text after its "]" or closing parentheses, or nothing when
// reading fails.
std::vector<std::pair<std::vector<Clip>, std::string>> readClipList(std::string_view text) {
  try {
    Reader r(text);
    auto cs = r.clipList();
    return {{std::move(cs), std::string(text.substr(r.pos()))}};
  } catch (const NoParse&) {
    return {};
  }
}

}  // namespace timeline
