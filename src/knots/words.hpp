// Knot words, their matrices, and the small list and vector helpers of the knot builder.
//
// A word (a1, a2, a3, ...) of run lengths stands for L^a1 R^a2 L^a3 ... with the
// generators L = E(0) = rows (1 0) (1 1) and R = E(1) = rows (1 1) (0 1), where
// E(b) = rows (1, b) (1 - b, 1). Products are Mat2 products (the left factor acts first).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/failure.hpp"
#include "knots/records.hpp"
#include "math/vec.hpp"

namespace knots {

// ---- words and matrices

// Each (count, value) pair gives count copies of value; a count of 0 or less gives none.
template <class T>
std::vector<T> expandRuns(const std::vector<std::pair<int32_t, T>>& runs) {
  std::vector<T> out;
  for (const auto& [c, v] : runs)
    for (int32_t i = 0; i < c; ++i) out.push_back(v);
  return out;
}

// E(b) = rows (1, b) (1 - b, 1), b converted to float.
Mat2 matUV(int32_t b);
// E(b1) .*. E(b2) .*. ... .*. E(bm), accumulated from the right; the identity when empty.
Mat2 mkMat_p(const std::vector<int32_t>& bs);
// The letters of a word: run i repeats letter i mod 2 (0, 1, 0, ...); a count of 0 or
// less still uses up its letter.
std::vector<int32_t> mk01(const std::vector<int32_t>& word);
Mat2 mkMat(const std::vector<int32_t>& word);
inline Mat2 mat2(float a, float b, float c, float d) { return Mat2{{a, b}, {c, d}}; }

// Matrices of determinant 1 for trying things out.
inline constexpr Mat2 m1{{2, 3}, {5, 8}};
inline constexpr Mat2 m2{{13, 8}, {21, 13}};
inline constexpr Mat2 m3{{43, 163}, {67, 254}};
inline constexpr Mat2 m4{{6, 5}, {403, 336}};
inline constexpr Mat2 m5{{61, 81}, {3, 4}};

// n points of the trefoil g2^3 = 27 g3^2 on the unit 3-sphere.
std::vector<Vec4> trefoil(int32_t n);

// ---- sample grid and matrix hand-over

// (i + 0.5) / n for i = 0 .. n - 1; empty for n <= 0.
std::vector<float> uniformList(int32_t n);
// uniformList(150), made once.
const std::vector<float>& uniformList150();

// Runs action on the four doubles a, b, c, d of the matrix (Vec2 a b) (Vec2 c d).
template <class F>
auto withDoubleMat2(const Mat2& m, F&& action) {
  const double d[4] = {static_cast<double>(m.x.x), static_cast<double>(m.x.y), static_cast<double>(m.y.x),
                       static_cast<double>(m.y.y)};
  return std::forward<F>(action)(std::span<const double, 4>(d));
}

// The action that does nothing (the knot scenes' camera pre-action).
inline void nop() {}

// ---- list shapes

// Consecutive pairs; an odd length fails naming the function.
template <class T>
std::vector<std::pair<T, T>> struct2(const std::vector<T>& xs) {
  if (xs.size() % 2 != 0) base::patternFail("Effects/Modular", "function struct");
  std::vector<std::pair<T, T>> out;
  out.reserve(xs.size() / 2);
  for (std::size_t i = 0; i < xs.size(); i += 2) out.emplace_back(xs[i], xs[i + 1]);
  return out;
}
// Consecutive fours; a length that is not a multiple of four fails naming the function.
template <class T>
std::vector<std::tuple<T, T, T, T>> struct4(const std::vector<T>& xs) {
  if (xs.size() % 4 != 0) base::patternFail("Effects/Modular", "function struct4");
  std::vector<std::tuple<T, T, T, T>> out;
  out.reserve(xs.size() / 4);
  for (std::size_t i = 0; i < xs.size(); i += 4) out.emplace_back(xs[i], xs[i + 1], xs[i + 2], xs[i + 3]);
  return out;
}

// (x_i, x_i+1), the successor of the last being the first.
template <class T>
std::vector<std::pair<T, T>> cyclic(const std::vector<T>& xs) {
  const std::size_t n = xs.size();
  std::vector<std::pair<T, T>> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(xs[i], xs[(i + 1) % n]);
  return out;
}
// (x_i-1, x_i, x_i+1), cyclically.
template <class T>
std::vector<std::tuple<T, T, T>> cyclic3(const std::vector<T>& xs) {
  const std::size_t n = xs.size();
  std::vector<std::tuple<T, T, T>> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(xs[(i + n - 1) % n], xs[i], xs[(i + 1) % n]);
  return out;
}
// (x_i-1, x_i, x_i+1, x_i+2), cyclically.
template <class T>
std::vector<std::tuple<T, T, T, T>> cyclic4(const std::vector<T>& xs) {
  const std::size_t n = xs.size();
  std::vector<std::tuple<T, T, T, T>> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    out.emplace_back(xs[(i + n - 1) % n], xs[i], xs[(i + 1) % n], xs[(i + 2) % n]);
  return out;
}

// ---- statistics

template <class T>
T average(const std::vector<T>& xs) {
  T s = T(0);
  for (const T& x : xs) s += x;
  return s / static_cast<T>(xs.size());
}

// The element at index floor(n / 2) of the list sorted ascending (stable); for an even
// count the upper middle one. NaNs sort after every number. Empty: the list-index error.
float median(const std::vector<float>& xs);

// ---- vector helpers

// acos((a . b) / (|a| |b|)) in single precision; not clamped, no zero guard.
template <class V>
float angle(const V& a, const V& b) {
  const float q = dot(a, b) / (norm(a) * norm(b));
  return std::acos(q);
}

// v * (1 / |v|), |v| rounded to float; no zero guard.
Vec4 normalize4(Vec4 v);

// The window (previous, current, next) of orbit samples: the current point p and the
// second point moved so that its offset from p has no component along the unit chord t
// from the previous point to the next one: (p, p + (d - t k)), d = s - p, k = t . d.
OrbitSample gramschmidtStep4(const OrbitSample& prev, const OrbitSample& cur, const OrbitSample& next);
std::pair<Vec3, Vec3> gramschmidtStep3(const std::pair<Vec3, Vec3>& prev, const std::pair<Vec3, Vec3>& cur,
                                      const std::pair<Vec3, Vec3>& next);

// The step written with the generic vector operations, over every cyclic window.
template <class V>
std::vector<std::pair<V, V>> gramschmidt2cyc(const std::vector<std::pair<V, V>>& xs) {
  std::vector<std::pair<V, V>> out;
  out.reserve(xs.size());
  for (const auto& [prev, cur, next] : cyclic3(xs)) {
    const V c = next.first - prev.first;
    const V t = scalarmul(1.0f / len(c), c);
    const V d = cur.second - cur.first;
    out.emplace_back(cur.first, cur.first + (d - t * dot(d, t)));
  }
  return out;
}
std::vector<OrbitSample> gramschmidt2cyc1(const std::vector<OrbitSample>& xs);
std::vector<std::pair<Vec3, Vec3>> gramschmidt2cyc2(const std::vector<std::pair<Vec3, Vec3>>& xs);

}  // namespace knots
