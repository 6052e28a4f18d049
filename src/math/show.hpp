// Text form of vectors, matrices and normals, for diagnostics.
//
//   Vec3 (1, -2.5, 0)   ->  "( 1.0 , -2.5 , 0.0 )"
//   Mat2 identity       ->  "( 1.0 , 0.0 )\n( 0.0 , 1.0 )"   (no line break after the last row)
//   Normal3 along x     ->  "Normal3 ( 1.0 , 0.0 , 0.0 )", bracketed at precedence 11 and up
//   lists               ->  "[" elements joined by "," "]", "[]" when empty
//
// A float prints with the shortest digits that lie strictly between the midpoints to its
// neighbours (nearest such string; a tie takes the larger), in fixed notation for
// 0.1 <= |x| < 10^7 and as d.ddde<exp> otherwise; NaN, Infinity, -Infinity.
#pragma once

#include <string>
#include <vector>

#include "math/vec.hpp"

std::string showFloat(float x);

std::string show(const Vec2& v);
std::string show(const Vec3& v);
std::string show(const Vec4& v);
std::string show(const Mat2& m);
std::string show(const Mat3& m);
std::string show(const Mat4& m);
std::string show(const Normal3& n);

// Only Normal3 looks at the precedence d.
template <class T>
std::string showsPrec(int /*d*/, const T& v, const std::string& s) {
  return show(v) + s;
}
std::string showsPrec(int d, const Normal3& n, const std::string& s);

template <class T>
std::string showList(const std::vector<T>& xs, const std::string& s) {
  if (xs.empty()) return "[]" + s;
  std::string out = "[";
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i) out += ",";
    out += showsPrec(0, xs[i], "");
  }
  return out + "]" + s;
}
