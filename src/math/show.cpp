#include "math/show.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A positive decimal 0.d1d2...dn * 10^e, d1 != 0, no trailing zeros.
struct Dec {
  std::string digits;
  int e = 0;
};

// The exact decimal value of a positive finite double (every float and every midpoint
// between neighbouring floats is one). glibc prints the exact digits.
Dec exactDec(double v) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%.130e", v);
  std::string s(buf);
  const auto epos = s.find('e');
  Dec d;
  d.digits = s.substr(0, 1) + s.substr(2, epos - 2);
  d.e = std::atoi(s.c_str() + epos + 1) + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// -1, 0, 1 as a < b, a == b, a > b (both positive).
int compare(const Dec& a, const Dec& b) {
  if (a.e != b.e) return a.e < b.e ? -1 : 1;
  const std::size_t n = std::max(a.digits.size(), b.digits.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char ca = i < a.digits.size() ? a.digits[i] : '0';
    const char cb = i < b.digits.size() ? b.digits[i] : '0';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

Dec normalised(Dec d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// d plus one unit in its last digit.
Dec increment(Dec d) {
  int i = static_cast<int>(d.digits.size()) - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i < 0) {
    d.digits = "1";
    d.e += 1;
  } else {
    d.digits[i] += 1;
  }
  return normalised(d);
}

// The shortest digits strictly inside (lo, hi); nearest to x, a tie taking the larger.
Dec shortestDigits(float x) {
  const double xd = x;
  const float below = std::nextafter(x, 0.0f);
  const float above = std::nextafter(x, INFINITY);
  const double lo = (xd + static_cast<double>(below)) / 2.0;
  const double hi = std::isinf(above) ? xd + std::ldexp(1.0, 103)  // spacing of the top binade
                                      : (xd + static_cast<double>(above)) / 2.0;
  const Dec X = exactDec(xd), LO = exactDec(lo), HI = exactDec(hi);
  auto inside = [&](const Dec& c) { return compare(LO, c) < 0 && compare(c, HI) < 0; };
  for (std::size_t n = 1;; ++n) {
    if (X.digits.size() <= n) return X;
    const Dec down = normalised(Dec{X.digits.substr(0, n), X.e});
    const Dec up = increment(Dec{X.digits.substr(0, n), X.e});
    const bool inDown = inside(down), inUp = inside(up);
    if (inDown && inUp) {
      // Compare the dropped tail 0.rest with one half.
      const std::string rest = X.digits.substr(n);
      const int half = compare(Dec{rest, 0}, Dec{"5", 0});
      return half < 0 ? down : up;
    }
    if (inDown) return down;
    if (inUp) return up;
  }
}

}  // namespace

std::string showFloat(float x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
  if (std::signbit(x)) return "-" + showFloat(-x);
  if (x == 0.0f) return "0.0";
  const Dec d = shortestDigits(x);
  const std::string& ds = d.digits;
  if (d.e == 0) return "0." + ds;
  if (d.e >= 1 && d.e <= 7) {
    const std::size_t e = static_cast<std::size_t>(d.e);
    std::string intPart = ds.substr(0, std::min(e, ds.size()));
    intPart.append(e - intPart.size(), '0');
    const std::string frac = ds.size() > e ? ds.substr(e) : "0";
    return intPart + "." + frac;
  }
  const std::string frac = ds.size() > 1 ? ds.substr(1) : "0";
  return ds.substr(0, 1) + "." + frac + "e" + std::to_string(d.e - 1);
}

std::string show(const Vec2& v) { return "( " + showFloat(v.x) + " , " + showFloat(v.y) + " )"; }
std::string show(const Vec3& v) {
  return "( " + showFloat(v.x) + " , " + showFloat(v.y) + " , " + showFloat(v.z) + " )";
}
std::string show(const Vec4& v) {
  return "( " + showFloat(v.x) + " , " + showFloat(v.y) + " , " + showFloat(v.z) + " , " +
         showFloat(v.w) + " )";
}
std::string show(const Mat2& m) { return show(m.x) + "\n" + show(m.y); }
std::string show(const Mat3& m) { return show(m.x) + "\n" + show(m.y) + "\n" + show(m.z); }
std::string show(const Mat4& m) {
  return show(m.x) + "\n" + show(m.y) + "\n" + show(m.z) + "\n" + show(m.w);
}
std::string showsPrec(int d, const Normal3& n, const std::string& s) {
  const std::string body = "Normal3 " + show(nv2v(n));
  return (d >= 11 ? "(" + body + ")" : body) + s;
}
std::string show(const Normal3& n) { return showsPrec(0, n, ""); }
