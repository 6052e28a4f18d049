// Immediate-mode and transform short forms, angle conversions and the projections.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <utility>

#include "math/vec.hpp"

namespace gl {

// ---- separate floats ----
void glVertex2(float x, float y);
void glVertex3(float x, float y, float z);
inline void glVertex(float x, float y, float z) { glVertex3(x, y, z); }
void glVertex4(float x, float y, float z, float w);
void glTexCoord2(float s, float t);
inline void glTexCoord(float s, float t) { glTexCoord2(s, t); }
void glTexCoord3(float s, float t, float r);
void glColor3(float r, float g, float b);
inline void glColor(float r, float g, float b) { glColor3(r, g, b); }
void glColor4(float r, float g, float b, float a);
void gray(float g);
void glScale(float x, float y, float z);
void glTranslate(float x, float y, float z);
void glRotate(float degrees, Vec3 axis);

// ---- vectors ----
void scale(Vec3 v);
void translate(Vec3 v);
// Angle in radians; GL receives angle * 57.29578 rounded once to a float.
void rotate(float radians, Vec3 axis);

void vertex(Vec2 v);
void vertex(Vec3 v);
void vertex(Vec4 v);
inline void glVertex3(Vec3 v) { vertex(v); }
void normal(Vec3 v);
void texCoord(Vec2 v);
void texCoord(Vec3 v);
void texCoord(Vec4 v);
// Texture coordinate of texture unit `unit` (GL_TEXTURE0 + unit).
void multiTexCoord(unsigned unit, Vec2 v);
void multiTexCoord(unsigned unit, Vec3 v);
void multiTexCoord(unsigned unit, Vec4 v);
void color(Vec3 v);
void color(Vec4 v);

// ---- angles ----
inline float radianToDegrees(float x) { return x * 57.29578f; }
inline double radianToDegrees(double x) { return x * 57.29577951308232; }
inline float degreesToRadian(float x) { return x * 0.017453292f; }
inline double degreesToRadian(double x) { return x * 0.017453292519943295; }

// ---- projections ----

// Projection matrix current and identity, then the action, then the modelview matrix
// current and identity.
template <class F>
void withProjectionMatrix(F&& action) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  action();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The glOrtho bounds of the two flat projections for aspect a: x -1..1, y -1/a..1/a
// (orthoX), or x -a..a, y -1..1 (orthoY); near -1, far 1.
struct OrthoBounds {
  double left, right, bottom, top, nearZ, farZ;
};
OrthoBounds orthoXBounds(double aspect);
OrthoBounds orthoYBounds(double aspect);

// Full-window flat drawing: the whole width spans x -1..1; depth test off.
void orthoX();
inline void orthoSmall() { orthoX(); }
// The whole height spans y -1..1; depth test off.
void orthoY();
inline void orthoBig() { orthoY(); }

// The glFrustum bounds: `angle` degrees the full horizontal opening (perspective) or the
// full vertical one (perspectiveBig); t = tan(angle/2) rounded to a float first.
struct FrustumBounds {
  double left, right, bottom, top, nearZ, farZ;
};
FrustumBounds perspectiveBounds(float angle, std::pair<float, float> nearFar, double aspect);
FrustumBounds perspectiveBigBounds(float angle, std::pair<float, float> nearFar, double aspect);

// Multiply the current matrix by the frustum (no matrix mode is selected, no identity
// loaded); depth test on with GL_LESS.
void perspective(float angle, std::pair<float, float> nearFar);
inline void perspectiveSmall(float angle, std::pair<float, float> nearFar) { perspective(angle, nearFar); }
void perspectiveBig(float angle, std::pair<float, float> nearFar);

}  // namespace gl
