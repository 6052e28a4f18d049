/*
 * Provides the fractional part of a float or double, and readWholeNumber, which parses one signed
 * whole number, optionally in parentheses, written in decimal, 0x hex or 0o octal. Reader walks
 * the text with index i: value handles parentheses and sign, literal reads the digits, and
 * readWholeNumber accepts a result only when i reaches the end.
 */
#include "base/helpers.hpp"

#include <cctype>

#include "base/failure.hpp"

namespace base {

namespace {
// The largest whole number not above x (x finite), as T.
template <class T>
T floorWhole(T x) {
  T n = std::trunc(x);  // whole part toward zero, exact
  // E.g. x = -2.5: trunc gives -2, x - n is -0.5, so n becomes -3 and fracf returns 0.5.
  if (x - n < 0) n -= 1;  // exact for |x| < 2^(mantissa bits)
  return n;
}
}  // namespace

float fracf(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  return x - floorWhole(x);
}

double frac(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  return x - floorWhole(x);
}

namespace {
struct Reader {
  std::string_view s;
  size_t i = 0;
  void skipSpace() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  // An unsigned literal: decimal, 0x hex or 0o octal. Overflow beyond 2^63 fails.
  std::optional<uint64_t> literal() {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    unsigned base = 10;
    if (s[i] == '0' && i + 1 < s.size()) {
      char p = s[i + 1];
      auto digitOk = [&](size_t k, unsigned b) {
        if (k >= s.size()) return false;
        char c = s[k];
        if (b == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        return c >= '0' && c <= '7';
      };
      // A prefix is taken only when a valid digit follows; "0x" alone stays decimal, reads 0 and
      // then fails on the glued x.
      if ((p == 'x' || p == 'X') && digitOk(i + 2, 16)) base = 16, i += 2;
      else if ((p == 'o' || p == 'O') && digitOk(i + 2, 8)) base = 8, i += 2;
    }
    uint64_t v = 0;
    bool overflow = false;
    size_t start = i;
    while (i < s.size()) {
      char c = s[i];
      unsigned d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else break;
      if (d >= base) break;
      // Overflow is noted but digits keep being consumed, so the whole token is passed before the
      // literal is rejected.
      if (v > (UINT64_MAX - d) / base) overflow = true;
      else v = v * base + d;
      ++i;
    }
    if (i == start) return std::nullopt;
    // A decimal literal continued by a fraction or exponent is a floating literal.
    if (base == 10 && i < s.size() && (s[i] == '.' || s[i] == 'e' || s[i] == 'E')) {
      size_t k = i + 1;
      // "12.5" and "1e5" are rejected here; "12." is not, but its dot is left unread and fails the
      // end check.
      if (s[i] == '.' && k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) return std::nullopt;
      if (s[i] != '.') {
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) return std::nullopt;
      }
    }
    // An identifier character glued to the literal makes one longer token.
    if (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '\''))
      return std::nullopt;
    if (overflow) return std::nullopt;
    return v;
  }
  std::optional<int64_t> value(int depth) {
    skipSpace();
    // Beyond 64 levels of nesting the parenthesis is not consumed and the literal read fails.
    if (i < s.size() && s[i] == '(' && depth < 64) {
      ++i;
      auto v = value(depth + 1);
      if (!v) return std::nullopt;
      skipSpace();
      if (i >= s.size() || s[i] != ')') return std::nullopt;
      ++i;
      return v;
    }
    bool neg = false;
    // The minus applies directly to a literal, with space allowed between: "- 5" is read, "-(5)"
    // and "--5" are not.
    if (i < s.size() && s[i] == '-') {
      neg = true;
      ++i;
      skipSpace();
    }
    auto u = literal();
    if (!u) return std::nullopt;
    if (neg) {
      if (*u > static_cast<uint64_t>(INT64_MAX) + 1) return std::nullopt;
      // 2^63 is allowed here; the unsigned subtraction wraps it to INT64_MIN.
      return static_cast<int64_t>(0 - *u);
    }
    if (*u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(*u);
  }
};
}  // namespace

std::optional<int64_t> readWholeNumber(std::string_view text) {
  Reader r{text};
  auto v = r.value(0);
  // No trailing space is skipped, so "5 " fails while " 5" and "( 5 )" are read.
  if (!v || r.i != text.size()) return std::nullopt;
  return v;
}

void throw_fromMaybe() { patternFail("Control/Ext:27:1-26", "function fromMaybe"); }

}  // namespace base
