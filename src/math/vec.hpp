// Vectors and matrices of 32-bit floats: the value types every transform, colour and
// curve of the demo computes with.
//
// Operator vocabulary (the names the design notes use -> how it is written here):
//
//   a &+ b            a + b                      sum (component by component)
//   a &- b            a - b                      difference, left minus right
//   neg a             -a  or  neg(a)             sign bit flipped (+0 -> -0), not 0 - a
//   zero              zero<T>()                  all components +0
//   mapVec f v        mapVec(f, v)               f on x, y, z, w in this order (matrices:
//                                                vector 0 first, within a vector x first)
//   scalarmul s v     scalarmul(s, v)            every component times s
//   s *& v            s * v                      scalar on the left
//   v &* s            v * s                      scalar on the right (= scalarmul(s, v))
//   a &. b            dot(a, b)  / dotprod       dot product
//   norm, len         norm(v)    / len(v)        Euclidean length
//   normsqr, lensqr   normsqr(v) / lensqr(v)     squared length
//   a &! b            pointwise(a, b)            componentwise product
//   a &^ b            cross(a, b) / crossprod    right-handed cross product
//   v .* m            v * m      / rmul(v, m)    row vector times matrix: THE transform
//   m *. v            m * v      / lmul(m, v)    matrix times column vector:
//                                                component i = dot(vector i of m, v)
//   a .*. b           a * b                      matrix product; applies a first, then b,
//                                                so v * a * b == v * (a * b) up to rounding
//   idmtx, one        idmtx<M>() / one<M>()      identity
//   transpose m       transpose(m)
//   _1 .. _4          v._1() .. v._4()           coordinates (of a matrix: its vectors);
//                                                a coordinate the type lacks stops the program
//   normalize v       normalize(v)
//   det, diag, outer  det(m), diag(v), outer(u, v)
//   act4 m p          act4(m, p)                 4x4 transform of a point (Vec3) or a
//                                                unit normal (Normal3)
//   a prime in a name  _p                        vec2to3' -> vec2to3_p, sclm4d' -> sclm4d_p
//
// == compares values (-0 == +0, NaN != NaN); use stored() to compare bit patterns.
//
// Transform convention: vectors are row vectors multiplied from the left (v * m); vector k
// of a matrix is the image of basis vector k; a translation sits in the fourth vector of a
// Mat4 as (x, y, z, 1); angles are radians and turn by the right-hand rule.
//
// Precision: a component made by one addition, subtraction or multiplication is the IEEE
// single-precision result. Inside one longer formula (a dot product, a matrix entry, a
// length, a determinant, a normalised component) products and sums are carried in long
// double (64-bit significand on x86-64; a product of two floats is exact there), summed
// left to right in the order written, and rounded to float once, when the component is
// produced. The build never contracts a*b+c into a fused multiply-add.
//
// Stored form: the components as consecutive floats, x first; a matrix is its vectors one
// after another, vector 0 first. The 64 bytes of a Mat4 are the column-major array that
// the GL matrix calls take. Reads and writes go through memcpy.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/failure.hpp"

namespace vecmath_detail {
using ld = long double;
// Rounds an extended-precision result to float once (IEEE conversion: out-of-range values
// become infinities of their sign).
inline float r32(ld v) { return static_cast<float>(v); }
inline ld L(float f) { return static_cast<ld>(f); }
}  // namespace vecmath_detail

// ---------------------------------------------------------------------------------------
// Types

struct Vec2 {
  float x, y;
  bool operator==(const Vec2&) const = default;
  float _1() const { return x; }
  float _2() const { return y; }
  [[noreturn]] float _3() const { base::noMethod("Vectors:204:0", "Vectors._3"); }
  [[noreturn]] float _4() const { base::noMethod("Vectors:204:0", "Vectors._4"); }
};

struct Vec3 {
  float x, y, z;
  bool operator==(const Vec3&) const = default;
  float _1() const { return x; }
  float _2() const { return y; }
  float _3() const { return z; }
  [[noreturn]] float _4() const { base::noMethod("Vectors:319:0", "Vectors._4"); }
};

struct Vec4 {
  float x, y, z, w;
  bool operator==(const Vec4&) const = default;
  float _1() const { return x; }
  float _2() const { return y; }
  float _3() const { return z; }
  float _4() const { return w; }
};

// A Vec3 meant to have unit length. Only mkNormal3, act4 and rndNormal3 give it unit
// length; addition, scaling, cross product and v2nv keep whatever length they produce.
struct Normal3 {
  float x, y, z;
  bool operator==(const Normal3&) const = default;
};

// Matrices: their vectors x, y, z, w are vectors 0, 1, 2, 3 (rows under the row-vector
// convention, each the image of the matching basis vector).
struct Mat2 {
  Vec2 x, y;
  bool operator==(const Mat2&) const = default;
  Vec2 _1() const { return x; }
  Vec2 _2() const { return y; }
  [[noreturn]] Vec2 _3() const { base::noMethod("Vectors:253:0", "Vectors._3"); }
  [[noreturn]] Vec2 _4() const { base::noMethod("Vectors:253:0", "Vectors._4"); }
};

struct Mat3 {
  Vec3 x, y, z;
  bool operator==(const Mat3&) const = default;
  Vec3 _1() const { return x; }
  Vec3 _2() const { return y; }
  Vec3 _3() const { return z; }
  [[noreturn]] Vec3 _4() const { base::noMethod("Vectors:378:0", "Vectors._4"); }
};

struct Mat4 {
  Vec4 x, y, z, w;
  bool operator==(const Mat4&) const = default;
  Vec4 _1() const { return x; }
  Vec4 _2() const { return y; }
  Vec4 _3() const { return z; }
  Vec4 _4() const { return w; }
};

static_assert(sizeof(Vec2) == 8 && sizeof(Vec3) == 12 && sizeof(Vec4) == 16);
static_assert(sizeof(Normal3) == 12 && sizeof(Mat2) == 16 && sizeof(Mat3) == 36 &&
              sizeof(Mat4) == 64);
static_assert(std::is_trivially_copyable_v<Mat4> && std::is_standard_layout_v<Mat4>);

// ---------------------------------------------------------------------------------------
// Normal3 conversions (bit-for-bit, nothing computed)

inline Vec3 fromNormal3(Normal3 n) { return Vec3{n.x, n.y, n.z}; }
inline Vec3 nv2v(Normal3 n) { return Vec3{n.x, n.y, n.z}; }
inline Normal3 v2nv(Vec3 v) { return Normal3{v.x, v.y, v.z}; }

// ---------------------------------------------------------------------------------------
// Constants

template <class T>
constexpr T zero() {
  return T{};  // every component positive zero
}

template <class M>
constexpr M idmtx();
template <>
constexpr Mat2 idmtx<Mat2>() {
  return Mat2{{1.0f, 0.0f}, {0.0f, 1.0f}};
}
template <>
constexpr Mat3 idmtx<Mat3>() {
  return Mat3{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
}
template <>
constexpr Mat4 idmtx<Mat4>() {
  return Mat4{{1.0f, 0.0f, 0.0f, 0.0f},
              {0.0f, 1.0f, 0.0f, 0.0f},
              {0.0f, 0.0f, 1.0f, 0.0f},
              {0.0f, 0.0f, 0.0f, 1.0f}};
}
template <class M>
constexpr M one() {
  return idmtx<M>();
}

inline constexpr Vec3 vecx{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 vecy{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 vecz{0.0f, 0.0f, 1.0f};

// ---------------------------------------------------------------------------------------
// Addition group and scaling: one IEEE single operation per component.

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Normal3 operator+(Normal3 a, Normal3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Mat2 operator+(const Mat2& a, const Mat2& b) { return {a.x + b.x, a.y + b.y}; }
inline Mat3 operator+(const Mat3& a, const Mat3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Mat4 operator+(const Mat4& a, const Mat4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Normal3 operator-(Normal3 a, Normal3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Mat2 operator-(const Mat2& a, const Mat2& b) { return {a.x - b.x, a.y - b.y}; }
inline Mat3 operator-(const Mat3& a, const Mat3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Mat4 operator-(const Mat4& a, const Mat4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

// Negation flips the sign bit only (unary minus on an IEEE float does exactly that).
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec4 operator-(Vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Normal3 operator-(Normal3 a) { return {-a.x, -a.y, -a.z}; }
inline Mat2 operator-(const Mat2& a) { return {-a.x, -a.y}; }
inline Mat3 operator-(const Mat3& a) { return {-a.x, -a.y, -a.z}; }
inline Mat4 operator-(const Mat4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
template <class T>
inline T neg(const T& a) {
  return -a;
}

inline Vec2 scalarmul(float s, Vec2 v) { return {s * v.x, s * v.y}; }
inline Vec3 scalarmul(float s, Vec3 v) { return {s * v.x, s * v.y, s * v.z}; }
inline Vec4 scalarmul(float s, Vec4 v) { return {s * v.x, s * v.y, s * v.z, s * v.w}; }
inline Normal3 scalarmul(float s, Normal3 v) { return {s * v.x, s * v.y, s * v.z}; }
inline Mat2 scalarmul(float s, const Mat2& m) { return {scalarmul(s, m.x), scalarmul(s, m.y)}; }
inline Mat3 scalarmul(float s, const Mat3& m) {
  return {scalarmul(s, m.x), scalarmul(s, m.y), scalarmul(s, m.z)};
}
inline Mat4 scalarmul(float s, const Mat4& m) {
  return {scalarmul(s, m.x), scalarmul(s, m.y), scalarmul(s, m.z), scalarmul(s, m.w)};
}

template <class T>
concept VectorSpace = std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Vec4> || std::is_same_v<T, Normal3> ||
                      std::is_same_v<T, Mat2> || std::is_same_v<T, Mat3> ||
                      std::is_same_v<T, Mat4>;

template <VectorSpace T>
inline T operator*(float s, const T& v) {
  return scalarmul(s, v);
}
template <VectorSpace T>
inline T operator*(const T& v, float s) {
  return scalarmul(s, v);
}

// mapVec: braced initialisation sequences the calls x, y, z, w (vector 0 first).
template <class F>
inline Vec2 mapVec(F&& f, Vec2 v) {
  return Vec2{f(v.x), f(v.y)};
}
template <class F>
inline Vec3 mapVec(F&& f, Vec3 v) {
  return Vec3{f(v.x), f(v.y), f(v.z)};
}
template <class F>
inline Vec4 mapVec(F&& f, Vec4 v) {
  return Vec4{f(v.x), f(v.y), f(v.z), f(v.w)};
}
template <class F>
inline Normal3 mapVec(F&& f, Normal3 v) {
  return Normal3{f(v.x), f(v.y), f(v.z)};
}
template <class F>
inline Mat2 mapVec(F&& f, const Mat2& m) {
  return Mat2{mapVec(f, m.x), mapVec(f, m.y)};
}
template <class F>
inline Mat3 mapVec(F&& f, const Mat3& m) {
  return Mat3{mapVec(f, m.x), mapVec(f, m.y), mapVec(f, m.z)};
}
template <class F>
inline Mat4 mapVec(F&& f, const Mat4& m) {
  return Mat4{mapVec(f, m.x), mapVec(f, m.y), mapVec(f, m.z), mapVec(f, m.w)};
}

// ---------------------------------------------------------------------------------------
// Dot, cross and pointwise products, lengths

inline float dot(Vec2 a, Vec2 b) {
  using namespace vecmath_detail;
  return r32(L(a.x) * b.x + L(a.y) * b.y);
}
inline float dot(Vec3 a, Vec3 b) {
  using namespace vecmath_detail;
  return r32((L(a.x) * b.x + L(a.y) * b.y) + L(a.z) * b.z);
}
inline float dot(Vec4 a, Vec4 b) {
  using namespace vecmath_detail;
  return r32(((L(a.x) * b.x + L(a.y) * b.y) + L(a.z) * b.z) + L(a.w) * b.w);
}
inline float dot(Normal3 a, Normal3 b) { return dot(nv2v(a), nv2v(b)); }
template <class T>
inline float dotprod(const T& a, const T& b) {
  return dot(a, b);
}
template <class T>
inline float normsqr(const T& v) {
  return dot(v, v);
}
template <class T>
inline float lensqr(const T& v) {
  return normsqr(v);
}

// The square root is taken of the unrounded sum of squares; only the root is rounded.
inline float norm(Vec2 v) {
  using namespace vecmath_detail;
  return r32(std::sqrt(L(v.x) * v.x + L(v.y) * v.y));
}
inline float norm(Vec3 v) {
  using namespace vecmath_detail;
  return r32(std::sqrt((L(v.x) * v.x + L(v.y) * v.y) + L(v.z) * v.z));
}
inline float norm(Vec4 v) {
  using namespace vecmath_detail;
  return r32(std::sqrt(((L(v.x) * v.x + L(v.y) * v.y) + L(v.z) * v.z) + L(v.w) * v.w));
}
inline float norm(Normal3 v) { return norm(nv2v(v)); }
template <class T>
inline float len(const T& v) {
  return norm(v);
}

inline Vec2 pointwise(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vec3 pointwise(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec4 pointwise(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

inline Vec3 cross(Vec3 a, Vec3 b) {
  using namespace vecmath_detail;
  return {r32(L(a.y) * b.z - L(a.z) * b.y), r32(L(a.z) * b.x - L(a.x) * b.z),
          r32(L(a.x) * b.y - L(a.y) * b.x)};
}
inline Normal3 cross(Normal3 a, Normal3 b) { return v2nv(cross(nv2v(a), nv2v(b))); }
template <class T>
inline T crossprod(const T& a, const T& b) {
  return cross(a, b);
}

// Unit vector in the general form: r = 1 / len v rounded to float, then scalarmul r v.
template <class T>
inline T normalize(const T& v) {
  using namespace vecmath_detail;
  const float r = r32(1.0L / L(len(v)));
  return scalarmul(r, v);
}
// The Vec3 form: r = 1 / sqrt((x*x + y*y) + z*z) kept unrounded, each component times r.
// No guard: the zero vector gives NaN components.
inline Vec3 normalize(Vec3 v) {
  using namespace vecmath_detail;
  const ld r = 1.0L / std::sqrt((L(v.x) * v.x + L(v.y) * v.y) + L(v.z) * v.z);
  return {r32(v.x * r), r32(v.y * r), r32(v.z * r)};
}
inline Normal3 mkNormal3(Vec3 v) { return v2nv(normalize(v)); }

// Scalar triple product: determinant of the rows a, b, c, one rounding.
inline float det3(Vec3 a, Vec3 b, Vec3 c) {
  using namespace vecmath_detail;
  return r32((L(a.x) * (L(b.y) * c.z - L(c.y) * b.z) + L(a.y) * (L(b.z) * c.x - L(c.z) * b.x)) +
             L(a.z) * (L(b.x) * c.y - L(c.x) * b.y));
}
inline float det(const std::tuple<Vec3, Vec3, Vec3>& t) {
  return det3(std::get<0>(t), std::get<1>(t), std::get<2>(t));
}

// ---------------------------------------------------------------------------------------
// Transposition and matrix product

inline Mat2 transpose(const Mat2& m) { return {{m.x.x, m.y.x}, {m.x.y, m.y.y}}; }
inline Mat3 transpose(const Mat3& m) {
  return {{m.x.x, m.y.x, m.z.x}, {m.x.y, m.y.y, m.z.y}, {m.x.z, m.y.z, m.z.z}};
}
inline Mat4 transpose(const Mat4& m) {
  return {{m.x.x, m.y.x, m.z.x, m.w.x},
          {m.x.y, m.y.y, m.z.y, m.w.y},
          {m.x.z, m.y.z, m.z.z, m.w.z},
          {m.x.w, m.y.w, m.z.w, m.w.w}};
}

// v .* m: component j = sum over k of m_k[j] * v[k], terms in the order x, y, z, w.
inline Vec2 rmul(Vec2 v, const Mat2& m) {
  using namespace vecmath_detail;
  return {r32(L(m.x.x) * v.x + L(m.y.x) * v.y), r32(L(m.x.y) * v.x + L(m.y.y) * v.y)};
}
inline Vec3 rmul(Vec3 v, const Mat3& m) {
  using namespace vecmath_detail;
  return {r32((L(m.x.x) * v.x + L(m.y.x) * v.y) + L(m.z.x) * v.z),
          r32((L(m.x.y) * v.x + L(m.y.y) * v.y) + L(m.z.y) * v.z),
          r32((L(m.x.z) * v.x + L(m.y.z) * v.y) + L(m.z.z) * v.z)};
}
inline Vec4 rmul(Vec4 v, const Mat4& m) {
  using namespace vecmath_detail;
  return {r32(((L(m.x.x) * v.x + L(m.y.x) * v.y) + L(m.z.x) * v.z) + L(m.w.x) * v.w),
          r32(((L(m.x.y) * v.x + L(m.y.y) * v.y) + L(m.z.y) * v.z) + L(m.w.y) * v.w),
          r32(((L(m.x.z) * v.x + L(m.y.z) * v.y) + L(m.z.z) * v.z) + L(m.w.z) * v.w),
          r32(((L(m.x.w) * v.x + L(m.y.w) * v.y) + L(m.z.w) * v.z) + L(m.w.w) * v.w)};
}
// m *. v: component i = dot(vector i of m, v).
inline Vec2 lmul(const Mat2& m, Vec2 v) { return {dot(m.x, v), dot(m.y, v)}; }
inline Vec3 lmul(const Mat3& m, Vec3 v) { return {dot(m.x, v), dot(m.y, v), dot(m.z, v)}; }
inline Vec4 lmul(const Mat4& m, Vec4 v) {
  return {dot(m.x, v), dot(m.y, v), dot(m.z, v), dot(m.w, v)};
}

inline Vec2 operator*(Vec2 v, const Mat2& m) { return rmul(v, m); }
inline Vec3 operator*(Vec3 v, const Mat3& m) { return rmul(v, m); }
inline Vec4 operator*(Vec4 v, const Mat4& m) { return rmul(v, m); }
inline Vec2 operator*(const Mat2& m, Vec2 v) { return lmul(m, v); }
inline Vec3 operator*(const Mat3& m, Vec3 v) { return lmul(m, v); }
inline Vec4 operator*(const Mat4& m, Vec4 v) { return lmul(m, v); }

// a .*. b: vector i of the result is (vector i of a) .* b; a is applied first.
inline Mat2 operator*(const Mat2& a, const Mat2& b) { return {a.x * b, a.y * b}; }
inline Mat3 operator*(const Mat3& a, const Mat3& b) { return {a.x * b, a.y * b, a.z * b}; }
inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  return {a.x * b, a.y * b, a.z * b, a.w * b};
}

// ---------------------------------------------------------------------------------------
// Stored form

template <class T>
constexpr std::size_t sizeOf() {
  return sizeof(T);
}
template <class T>
constexpr std::size_t sizeOf(const T&) {
  return sizeof(T);
}
template <class T>
constexpr std::size_t alignment() {
  return 4;
}
template <class T>
constexpr std::size_t alignment(const T&) {
  return 4;
}

namespace vecmath_detail {
template <class T>
inline constexpr std::size_t floatCount = sizeof(T) / sizeof(float);

inline void flatten(const Vec2& v, float* f) { f[0] = v.x, f[1] = v.y; }
inline void flatten(const Vec3& v, float* f) { f[0] = v.x, f[1] = v.y, f[2] = v.z; }
inline void flatten(const Normal3& v, float* f) { f[0] = v.x, f[1] = v.y, f[2] = v.z; }
inline void flatten(const Vec4& v, float* f) { f[0] = v.x, f[1] = v.y, f[2] = v.z, f[3] = v.w; }
inline void flatten(const Mat2& m, float* f) { flatten(m.x, f), flatten(m.y, f + 2); }
inline void flatten(const Mat3& m, float* f) {
  flatten(m.x, f), flatten(m.y, f + 3), flatten(m.z, f + 6);
}
inline void flatten(const Mat4& m, float* f) {
  flatten(m.x, f), flatten(m.y, f + 4), flatten(m.z, f + 8), flatten(m.w, f + 12);
}
template <class T>
T unflatten(const float* f);
template <>
inline Vec2 unflatten<Vec2>(const float* f) {
  return {f[0], f[1]};
}
template <>
inline Vec3 unflatten<Vec3>(const float* f) {
  return {f[0], f[1], f[2]};
}
template <>
inline Normal3 unflatten<Normal3>(const float* f) {
  return {f[0], f[1], f[2]};
}
template <>
inline Vec4 unflatten<Vec4>(const float* f) {
  return {f[0], f[1], f[2], f[3]};
}
template <>
inline Mat2 unflatten<Mat2>(const float* f) {
  return {unflatten<Vec2>(f), unflatten<Vec2>(f + 2)};
}
template <>
inline Mat3 unflatten<Mat3>(const float* f) {
  return {unflatten<Vec3>(f), unflatten<Vec3>(f + 3), unflatten<Vec3>(f + 6)};
}
template <>
inline Mat4 unflatten<Mat4>(const float* f) {
  return {unflatten<Vec4>(f), unflatten<Vec4>(f + 4), unflatten<Vec4>(f + 8),
          unflatten<Vec4>(f + 12)};
}
}  // namespace vecmath_detail

// The stored form as an array of floats (for a Mat4: the column-major array GL takes).
template <VectorSpace T>
inline std::array<float, vecmath_detail::floatCount<T>> stored(const T& v) {
  std::array<float, vecmath_detail::floatCount<T>> a;
  vecmath_detail::flatten(v, a.data());
  return a;
}
inline std::array<float, 16> glMatrix(const Mat4& m) { return stored(m); }

template <VectorSpace T>
inline void poke(void* p, const T& v) {
  const auto a = stored(v);
  std::memcpy(p, a.data(), sizeof a);
}
template <VectorSpace T>
inline T peek(const void* p) {
  std::array<float, vecmath_detail::floatCount<T>> a;
  std::memcpy(a.data(), p, sizeof a);
  return vecmath_detail::unflatten<T>(a.data());
}
template <VectorSpace T>
inline void pokeByteOff(void* p, std::ptrdiff_t off, const T& v) {
  poke(static_cast<unsigned char*>(p) + off, v);
}
template <VectorSpace T>
inline T peekByteOff(const void* p, std::ptrdiff_t off) {
  return peek<T>(static_cast<const unsigned char*>(p) + off);
}
template <VectorSpace T>
inline void pokeElemOff(void* p, std::ptrdiff_t i, const T& v) {
  pokeByteOff(p, i * static_cast<std::ptrdiff_t>(sizeof(T)), v);
}
template <VectorSpace T>
inline T peekElemOff(const void* p, std::ptrdiff_t i) {
  return peekByteOff<T>(p, i * static_cast<std::ptrdiff_t>(sizeof(T)));
}

// ---------------------------------------------------------------------------------------
// Constructors, widening, narrowing, shifts (components copied bit for bit; a shift is one
// float addition)

inline Vec2 mkVec2(std::tuple<float, float> t) { return {std::get<0>(t), std::get<1>(t)}; }
inline Vec3 mkVec3(std::tuple<float, float, float> t) {
  return {std::get<0>(t), std::get<1>(t), std::get<2>(t)};
}
inline Vec4 mkVec4(std::tuple<float, float, float, float> t) {
  return {std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t)};
}

inline Vec3 vec2to3(Vec2 v) { return {v.x, v.y, 0.0f}; }
inline Vec3 vec2to3_p(float z, Vec2 v) { return {v.x, v.y, z}; }
inline Vec2 vec3to2(Vec3 v) { return {v.x, v.y}; }
inline Vec4 vec3to4_0(Vec3 v) { return {v.x, v.y, v.z, 0.0f}; }
inline Vec4 vec3to4_1(Vec3 v) { return {v.x, v.y, v.z, 1.0f}; }
inline Vec4 vec3to4_p(float w, Vec3 v) { return {v.x, v.y, v.z, w}; }
inline Vec3 vec4to3(Vec4 v) { return {v.x, v.y, v.z}; }

inline Vec2 xtransl2(float d, Vec2 v) { return {v.x + d, v.y}; }
inline Vec2 ytransl2(float d, Vec2 v) { return {v.x, v.y + d}; }
inline Vec3 xtransl3(float d, Vec3 v) { return {v.x + d, v.y, v.z}; }
inline Vec3 ytransl3(float d, Vec3 v) { return {v.x, v.y + d, v.z}; }
inline Vec3 ztransl3(float d, Vec3 v) { return {v.x, v.y, v.z + d}; }

// ---------------------------------------------------------------------------------------
// Lists

// Consecutive pairs (triples) from the front; an incomplete group at the end stops the
// program once the complete groups before it are made.
inline std::vector<Vec2> structVec2(const std::vector<float>& fs) {
  std::vector<Vec2> out;
  out.reserve(fs.size() / 2);
  std::size_t i = 0;
  for (; i + 2 <= fs.size(); i += 2) out.push_back(Vec2{fs[i], fs[i + 1]});
  if (i != fs.size()) base::patternFail("Vectors:(14,0)-(15,47)", "function structVec2");
  return out;
}
inline std::vector<Vec3> structVec3(const std::vector<float>& fs) {
  std::vector<Vec3> out;
  out.reserve(fs.size() / 3);
  std::size_t i = 0;
  for (; i + 3 <= fs.size(); i += 3) out.push_back(Vec3{fs[i], fs[i + 1], fs[i + 2]});
  if (i != fs.size()) base::patternFail("Vectors:(22,0)-(23,51)", "function structVec3");
  return out;
}
inline std::vector<float> destructVec2(const std::vector<Vec2>& vs) {
  std::vector<float> out;
  out.reserve(vs.size() * 2);
  for (const Vec2& v : vs) out.insert(out.end(), {v.x, v.y});
  return out;
}
inline std::vector<float> destructVec3(const std::vector<Vec3>& vs) {
  std::vector<float> out;
  out.reserve(vs.size() * 3);
  for (const Vec3& v : vs) out.insert(out.end(), {v.x, v.y, v.z});
  return out;
}

// Sum from the first element to the last, starting from zero (so even one element is
// added to zero: a -0 component comes back +0).
template <VectorSpace T>
inline T vsum(const std::vector<T>& xs) {
  T acc = zero<T>();
  for (const T& x : xs) acc = acc + x;
  return acc;
}
// Product from the first element to the last, starting from the identity; the result
// applies the first matrix first.
template <class M>
  requires std::is_same_v<M, Mat2> || std::is_same_v<M, Mat3> || std::is_same_v<M, Mat4>
inline M rproduct(const std::vector<M>& ms) {
  M acc = one<M>();
  for (const M& m : ms) acc = acc * m;
  return acc;
}

// ---------------------------------------------------------------------------------------
// Determinants, diagonal and outer-product matrices

inline float det(const Mat2& m) {
  using namespace vecmath_detail;
  return r32(L(m.x.x) * m.y.y - L(m.x.y) * m.y.x);
}
inline float det(const Mat3& m) { return det3(m.x, m.y, m.z); }

inline Mat2 diag(Vec2 v) { return {{v.x, 0.0f}, {0.0f, v.y}}; }
inline Mat3 diag(Vec3 v) { return {{v.x, 0.0f, 0.0f}, {0.0f, v.y, 0.0f}, {0.0f, 0.0f, v.z}}; }
inline Mat4 diag(Vec4 v) {
  return {{v.x, 0.0f, 0.0f, 0.0f},
          {0.0f, v.y, 0.0f, 0.0f},
          {0.0f, 0.0f, v.z, 0.0f},
          {0.0f, 0.0f, 0.0f, v.w}};
}

// outer u v = (diag u .*. J) .*. diag v, J all ones: zero terms take part in the sums,
// so an infinite u[i] gives a NaN row and a -0 u[i] gives +0 entries.
inline Mat2 outer(Vec2 u, Vec2 v) {
  const Mat2 J{{1.0f, 1.0f}, {1.0f, 1.0f}};
  return (diag(u) * J) * diag(v);
}
inline Mat3 outer(Vec3 u, Vec3 v) {
  const Mat3 J{{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
  return (diag(u) * J) * diag(v);
}
inline Mat4 outer(Vec4 u, Vec4 v) {
  const Mat4 J{{1.0f, 1.0f, 1.0f, 1.0f},
               {1.0f, 1.0f, 1.0f, 1.0f},
               {1.0f, 1.0f, 1.0f, 1.0f},
               {1.0f, 1.0f, 1.0f, 1.0f}};
  return (diag(u) * J) * diag(v);
}

// Entry by entry: vector i is u[i] times v, each entry one rounded product.
inline Mat3 outerProd3(Vec3 u, Vec3 v) {
  return {scalarmul(u.x, v), scalarmul(u.y, v), scalarmul(u.z, v)};
}
inline Mat4 outerProd4(Vec4 u, Vec4 v) {
  return {scalarmul(u.x, v), scalarmul(u.y, v), scalarmul(u.z, v), scalarmul(u.w, v)};
}

// The six wedge components of u and v, in the planes xy, xz, xw, yz, wy, zw (note wy:
// the pairs (q0, q5), (q1, q4), (q2, q3) are complementary).
inline std::array<float, 6> bivec4(Vec4 u, Vec4 v) {
  using namespace vecmath_detail;
  return {r32(L(u.x) * v.y - L(u.y) * v.x), r32(L(u.x) * v.z - L(u.z) * v.x),
          r32(L(u.x) * v.w - L(u.w) * v.x), r32(L(u.y) * v.z - L(u.z) * v.y),
          r32(L(u.w) * v.y - L(u.y) * v.w), r32(L(u.z) * v.w - L(u.w) * v.z)};
}

// ---------------------------------------------------------------------------------------
// Plane and axis rotations. Each builder takes one sine and one cosine of the float angle
// in long double; c and s below are those rounded to float.

inline Vec2 rotCW(Vec2 v) { return {v.y, -v.x}; }
inline Vec2 rotCCW(Vec2 v) { return {-v.y, v.x}; }

inline Vec2 sincosv(float a) {
  using namespace vecmath_detail;
  return {r32(std::cos(L(a))), r32(std::sin(L(a)))};
}
inline Vec2 sincosvr(float a, float r) {
  using namespace vecmath_detail;
  return {r32(std::cos(L(a)) * r), r32(std::sin(L(a)) * r)};
}

inline Mat2 rotm2D(float a) {
  using namespace vecmath_detail;
  const float c = r32(std::cos(L(a))), s = r32(std::sin(L(a)));
  return {{c, s}, {-s, c}};
}
inline Vec2 rot2D(float a, Vec2 v) { return v * rotm2D(a); }

// Rotation by a about the axis k (not normalised):
// c*I + (1 - c)*(k k^T) + s*K, each entry summed in long double and rounded once.
inline Mat3 rotm3d(Vec3 k, float a) {
  using namespace vecmath_detail;
  const ld C = std::cos(L(a)), S = std::sin(L(a));
  const float u = r32(1.0L - C), c = r32(C);
  const Mat3 q = scalarmul(u, outerProd3(k, k));
  return {{r32(L(q.x.x) + c), r32(L(q.x.y) + S * k.z), r32(L(q.x.z) - S * k.y)},
          {r32(L(q.y.x) - S * k.z), r32(L(q.y.y) + c), r32(L(q.y.z) + S * k.x)},
          {r32(L(q.z.x) + S * k.y), r32(L(q.z.y) - S * k.x), r32(L(q.z.z) + c)}};
}
inline Vec3 rot3d(float a, Vec3 k, Vec3 v) { return v * rotm3d(k, a); }

inline Mat3 rotmX(float a) {
  using namespace vecmath_detail;
  const float c = r32(std::cos(L(a))), s = r32(std::sin(L(a)));
  return {vecx, {0.0f, c, s}, {0.0f, -s, c}};
}
inline Mat3 rotmY(float a) {
  using namespace vecmath_detail;
  const float c = r32(std::cos(L(a))), s = r32(std::sin(L(a)));
  return {{c, 0.0f, -s}, vecy, {s, 0.0f, c}};
}
inline Mat3 rotmZ(float a) {
  using namespace vecmath_detail;
  const float c = r32(std::cos(L(a))), s = r32(std::sin(L(a)));
  return {{c, s, 0.0f}, {-s, c, 0.0f}, vecz};
}

inline Mat4 mat3to4(const Mat3& m) {
  return {vec3to4_0(m.x), vec3to4_0(m.y), vec3to4_0(m.z), {0.0f, 0.0f, 0.0f, 1.0f}};
}
inline Mat4 m4_rotate(float a, Vec3 k) { return mat3to4(rotm3d(k, a)); }
inline Mat4 rotm4d(Vec3 k, float a) { return mat3to4(rotm3d(k, a)); }

// ---------------------------------------------------------------------------------------
// A 4x4 transform applied to points and normals

// Point: (p, 1) .* m without the w component and without division by w.
inline Vec3 act4(const Mat4& m, Vec3 p) {
  using namespace vecmath_detail;
  return {r32(((L(m.x.x) * p.x + L(m.y.x) * p.y) + L(m.z.x) * p.z) + m.w.x),
          r32(((L(m.x.y) * p.x + L(m.y.y) * p.y) + L(m.z.y) * p.z) + m.w.y),
          r32(((L(m.x.z) * p.x + L(m.y.z) * p.y) + L(m.z.z) * p.z) + m.w.z)};
}
// Normal: the upper-left 3x3 part applied (not its inverse transpose), then brought back to
// unit length with the unrounded a, b, c and reciprocal. Zero image -> NaN components.
inline Normal3 act4(const Mat4& m, Normal3 n) {
  using namespace vecmath_detail;
  const ld a = (L(m.x.x) * n.x + L(m.y.x) * n.y) + L(m.z.x) * n.z;
  const ld b = (L(m.x.y) * n.x + L(m.y.y) * n.y) + L(m.z.y) * n.z;
  const ld c = (L(m.x.z) * n.x + L(m.y.z) * n.y) + L(m.z.z) * n.z;
  const ld s = 1.0L / std::sqrt((a * a + b * b) + c * c);
  return {r32(a * s), r32(b * s), r32(c * s)};
}

// ---------------------------------------------------------------------------------------
// Homogeneous 4x4 builders and the rotation of 4-space about a plane

inline Vec3 m4_act(Vec3 v, const Mat4& m) { return vec4to3(vec3to4_1(v) * m); }
inline Vec3 m4_act_0(Vec3 v, const Mat4& m) { return vec4to3(vec3to4_0(v) * m); }

inline Mat4 m4_scale(Vec3 v) { return diag(Vec4{v.x, v.y, v.z, 1.0f}); }
inline Mat4 sclm4d_p(Vec3 v) { return m4_scale(v); }
inline Mat4 sclm4d(float s) { return diag(Vec4{s, s, s, 1.0f}); }

inline Mat4 m4_translate(Vec3 v) {
  return {{1.0f, 0.0f, 0.0f, 0.0f},
          {0.0f, 1.0f, 0.0f, 0.0f},
          {0.0f, 0.0f, 1.0f, 0.0f},
          {v.x, v.y, v.z, 1.0f}};
}
inline Mat4 trlm4d(Vec3 v) { return m4_translate(v); }

// Rotation by t about the plane spanned by a and b (meant orthonormal; not checked): the
// plane stays fixed and its orthogonal complement turns by t.
// R = (1 - c)*(a a^T + b b^T) + s*Q + c*I, each step rounded to float as it is formed.
inline Mat4 rotmat4d(Vec4 a, Vec4 b, float t) {
  using namespace vecmath_detail;
  const ld C = std::cos(L(t)), S = std::sin(L(t));
  const Mat4 P = outerProd4(a, a) + outerProd4(b, b);
  const Mat4 P1 = scalarmul(r32(1.0L - C), P);
  const auto q = bivec4(a, b);
  const Mat4 Q{{0.0f, q[5], q[4], q[3]},
               {-q[5], 0.0f, q[2], -q[1]},
               {-q[4], -q[2], 0.0f, q[0]},
               {-q[3], q[1], -q[0], 0.0f}};
  const Mat4 Q1 = scalarmul(r32(S), Q);
  const float c = r32(C);
  return (P1 + Q1) + diag(Vec4{c, c, c, c});
}
inline Vec4 rot4d(float t, Vec4 a, Vec4 b, Vec4 v) {
  return lmul(transpose(rotmat4d(a, b, t)), v);
}
