// Uniform upload: for each value type, the GL call for one value, for a counted run of
// values in memory and for a list as an array uniform.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "math/vec.hpp"

namespace gl {

// One wrapped component (a 32-bit signed integer or float); stored as the component.
template <class C>
struct Idx1 {
  C value;
};
static_assert(sizeof(Idx1<float>) == 4 && sizeof(Idx1<int32_t>) == 4);

// The GL 2.0 uniform entry points, looked up by name.
void glUniform1f_(GLint loc, float v);
void glUniform2f_(GLint loc, float x, float y);
void glUniform3f_(GLint loc, float x, float y, float z);
void glUniform4f_(GLint loc, float x, float y, float z, float w);
void glUniform1i_(GLint loc, GLint v);
void glUniform1fv_(GLint loc, GLsizei n, const float* p);
void glUniform2fv_(GLint loc, GLsizei n, const float* p);
void glUniform3fv_(GLint loc, GLsizei n, const float* p);
void glUniform4fv_(GLint loc, GLsizei n, const float* p);
void glUniform1iv_(GLint loc, GLsizei n, const GLint* p);

template <class T>
struct Unifrm;  // one implementation per uploadable type

template <>
struct Unifrm<Vec4> {
  static void one(GLint l, const Vec4& v) { glUniform4f_(l, v.x, v.y, v.z, v.w); }
  static void many(GLint l, GLsizei n, const Vec4* p) { glUniform4fv_(l, n, reinterpret_cast<const float*>(p)); }
};
template <>
struct Unifrm<Vec3> {
  static void one(GLint l, const Vec3& v) { glUniform3f_(l, v.x, v.y, v.z); }
  static void many(GLint l, GLsizei n, const Vec3* p) { glUniform3fv_(l, n, reinterpret_cast<const float*>(p)); }
};
template <>
struct Unifrm<Vec2> {
  static void one(GLint l, const Vec2& v) { glUniform2f_(l, v.x, v.y); }
  static void many(GLint l, GLsizei n, const Vec2* p) { glUniform2fv_(l, n, reinterpret_cast<const float*>(p)); }
};
template <>
struct Unifrm<float> {
  static void one(GLint l, float v) { glUniform1f_(l, v); }
  static void many(GLint l, GLsizei n, const float* p) { glUniform1fv_(l, n, p); }
};
template <>
struct Unifrm<int32_t> {
  static void one(GLint l, int32_t v) { glUniform1i_(l, v); }
  static void many(GLint l, GLsizei n, const int32_t* p) { glUniform1iv_(l, n, p); }
};
// Unsigned values go through the signed calls unchanged: the top bit becomes the sign.
template <>
struct Unifrm<uint32_t> {
  static void one(GLint l, uint32_t v) { glUniform1i_(l, static_cast<int32_t>(v)); }
  static void many(GLint l, GLsizei n, const uint32_t* p) { glUniform1iv_(l, n, reinterpret_cast<const GLint*>(p)); }
};
template <class C>
struct Unifrm<Idx1<C>> {
  static void one(GLint l, const Idx1<C>& v) { Unifrm<C>::one(l, v.value); }
  static void many(GLint l, GLsizei n, const Idx1<C>* p) { Unifrm<C>::many(l, n, reinterpret_cast<const C*>(p)); }
};
static_assert(sizeof(Vec2) == 8 && sizeof(Vec3) == 12 && sizeof(Vec4) == 16, "uniform arrays are packed floats");

// One value.
template <class T>
void unifrm(GLint loc, const T& v) {
  Unifrm<T>::one(loc, v);
}
// `n` consecutive values from memory.
template <class T>
void unifrmv(GLint loc, GLsizei n, const T* p) {
  Unifrm<T>::many(loc, n, p);
}
// A list as an array uniform: the elements laid out one after another in a temporary
// array, then one array call with the list's length as count.
template <class T>
void unifrmL(GLint loc, const std::vector<T>& list) {
  const std::vector<T> array(list.begin(), list.end());
  Unifrm<T>::many(loc, static_cast<GLsizei>(array.size()), array.data());
}
template <class T>
void unifrmL(GLint loc, std::initializer_list<T> list) {
  unifrmL(loc, std::vector<T>(list));
}

}  // namespace gl
