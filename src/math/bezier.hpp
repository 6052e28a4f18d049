// Cubic Bezier curves: bezier(p0, p1, p2, p3, t) with the weights
//   s = 1 - t, w0 = (s*s)*s, w1 = (3*t)*(s*s), w2 = (3*(t*t))*s, w3 = (t*t)*t
// and the point ((p0*w0 + p1*w1) + p2*w2) + p3*w3, summed in this order. t is not clamped.
//
// floats, Vec2, Vec3, Vec4 and Mat2: each component by that formula in long double, rounded
// once. Mat3 and bezierv (any vector-space type): float weights, each scaled control value
// and each partial sum rounded to float. Pairs and tuples work component by component.
#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include "math/vec.hpp"

namespace bezier_detail {
using ld = long double;
struct Weights {
  ld w0, w1, w2, w3;
};
inline Weights weights(float t) {
  const ld tl = t;
  const ld s = 1.0L - tl;
  return {(s * s) * s, (3.0L * tl) * (s * s), (3.0L * (tl * tl)) * s, (tl * tl) * tl};
}
inline float cubic(const Weights& w, float p0, float p1, float p2, float p3) {
  return vecmath_detail::r32(((p0 * w.w0 + p1 * w.w1) + p2 * w.w2) + p3 * w.w3);
}
}  // namespace bezier_detail

// Generic form over any vector-space type: terms p &* w, sums by &+, all rounded to float.
template <VectorSpace T>
T bezierv(const T& p0, const T& p1, const T& p2, const T& p3, float t) {
  const float s = 1.0f - t;
  const float w0 = (s * s) * s;
  const float w1 = (3.0f * t) * (s * s);
  const float w2 = (3.0f * (t * t)) * s;
  const float w3 = (t * t) * t;
  return ((p0 * w0 + p1 * w1) + p2 * w2) + p3 * w3;
}

inline float bezier(float p0, float p1, float p2, float p3, float t) {
  return bezier_detail::cubic(bezier_detail::weights(t), p0, p1, p2, p3);
}
inline Vec2 bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const auto w = bezier_detail::weights(t);
  using bezier_detail::cubic;
  return {cubic(w, p0.x, p1.x, p2.x, p3.x), cubic(w, p0.y, p1.y, p2.y, p3.y)};
}
inline Vec3 bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const auto w = bezier_detail::weights(t);
  using bezier_detail::cubic;
  return {cubic(w, p0.x, p1.x, p2.x, p3.x), cubic(w, p0.y, p1.y, p2.y, p3.y),
          cubic(w, p0.z, p1.z, p2.z, p3.z)};
}
inline Vec4 bezier(Vec4 p0, Vec4 p1, Vec4 p2, Vec4 p3, float t) {
  const auto w = bezier_detail::weights(t);
  using bezier_detail::cubic;
  return {cubic(w, p0.x, p1.x, p2.x, p3.x), cubic(w, p0.y, p1.y, p2.y, p3.y),
          cubic(w, p0.z, p1.z, p2.z, p3.z), cubic(w, p0.w, p1.w, p2.w, p3.w)};
}
inline Mat2 bezier(const Mat2& p0, const Mat2& p1, const Mat2& p2, const Mat2& p3, float t) {
  return {bezier(p0.x, p1.x, p2.x, p3.x, t), bezier(p0.y, p1.y, p2.y, p3.y, t)};
}
inline Mat3 bezier(const Mat3& p0, const Mat3& p1, const Mat3& p2, const Mat3& p3, float t) {
  return bezierv(p0, p1, p2, p3, t);
}

template <class A, class B>
std::pair<A, B> bezier(const std::pair<A, B>& p0, const std::pair<A, B>& p1,
                       const std::pair<A, B>& p2, const std::pair<A, B>& p3, float t) {
  return {bezier(p0.first, p1.first, p2.first, p3.first, t),
          bezier(p0.second, p1.second, p2.second, p3.second, t)};
}
template <class A, class B, class C>
std::tuple<A, B, C> bezier(const std::tuple<A, B, C>& p0, const std::tuple<A, B, C>& p1,
                           const std::tuple<A, B, C>& p2, const std::tuple<A, B, C>& p3,
                           float t) {
  return {bezier(std::get<0>(p0), std::get<0>(p1), std::get<0>(p2), std::get<0>(p3), t),
          bezier(std::get<1>(p0), std::get<1>(p1), std::get<1>(p2), std::get<1>(p3), t),
          bezier(std::get<2>(p0), std::get<2>(p1), std::get<2>(p2), std::get<2>(p3), t)};
}

// n parameters i * step, step = 1 / (n - 1) rounded to float; empty for n <= 0.
// For n == 1 the step would be 1/0 and the one parameter 0 * infinity; it is 0 here.
inline std::vector<float> zeroToOneInNSteps(int n) {
  if (n <= 0) return {};
  if (n == 1) return {0.0f};
  const float step = 1.0f / static_cast<float>(n - 1);
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(i) * step);
  return out;
}

template <class T>
std::vector<T> bezierList(int n, const T& p0, const T& p1, const T& p2, const T& p3) {
  std::vector<T> out;
  for (float t : zeroToOneInNSteps(n)) out.push_back(bezier(p0, p1, p2, p3, t));
  return out;
}
