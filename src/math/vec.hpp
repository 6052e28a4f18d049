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

#include "host/failure.hpp"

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
  float _1() const { return x; }
  float _2() const { return y; }
  [[noreturn]] float _3() const { host::noMethod("Vectors:204:0", "Vectors._3"); }
  [[noreturn]] float _4() const { host::noMethod("Vectors:204:0", "Vectors._4"); }
};

struct Vec3 {
  float x, y, z;
  float _1() const { return x; }
  float _2() const { return y; }
  float _3() const { return z; }
  [[noreturn]] float _4() const { host::noMethod("Vectors:319:0", "Vectors._4"); }
};

struct Vec4 {
  float x, y, z, w;
  float _1() const { return x; }
  float _2() const { return y; }
  float _3() const { return z; }
  float _4() const { return w; }
};

// A Vec3 meant to have unit length. Only mkNormal3, act4 and rndNormal3 give it unit
// length; addition, scaling, cross product and v2nv keep whatever length they produce.
struct Normal3 {
  float x, y, z;
};

// Matrices: their vectors x, y, z, w are vectors 0, 1, 2, 3 (rows under the row-vector
// convention, each the image of the matching basis vector).
struct Mat2 {
  Vec2 x, y;
  Vec2 _1() const { return x; }
  Vec2 _2() const { return y; }
  [[noreturn]] Vec2 _3() const { host::noMethod("Vectors:253:0", "Vectors._3"); }
  [[noreturn]] Vec2 _4() const { host::noMethod("Vectors:253:0", "Vectors._4"); }
};

struct Mat3 {
  Vec3 x, y, z;
  Vec3 _1() const { return x; }
  Vec3 _2() const { return y; }
  Vec3 _3() const { return z; }
  [[noreturn]] Vec3 _4() const { host::noMethod("Vectors:378:0", "Vectors._4"); }
};

struct Mat4 {
  Vec4 x, y, z, w;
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
