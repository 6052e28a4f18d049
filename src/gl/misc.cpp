/*
 * Thin wrappers forward floats and Vec2/Vec3/Vec4 values to fixed-function GL calls, and the
 * projection helpers are built on top of them. The flat projections reset both matrices through
 * withProjectionMatrix and turn depth testing off. The perspective ones compute glFrustum bounds
 * from an opening angle, a near/far pair and the aspect from getAspect. They multiply those bounds
 * into whichever matrix is current and turn depth testing on. The bound calculators take the
 * aspect as an argument and touch no GL state.
 */
#include "gl/misc.hpp"

#include <cmath>

#include "base/cmisc.hpp"
#include "gl/procs.hpp"
#include "gl/view.hpp"

namespace gl {

void glVertex2(float x, float y) { glVertex2f(x, y); }
void glVertex3(float x, float y, float z) { glVertex3f(x, y, z); }
void glVertex4(float x, float y, float z, float w) { glVertex4f(x, y, z, w); }
void glTexCoord2(float s, float t) { glTexCoord2f(s, t); }
void glTexCoord3(float s, float t, float r) { glTexCoord3f(s, t, r); }
void glColor3(float r, float g, float b) { glColor3f(r, g, b); }
void glColor4(float r, float g, float b, float a) { glColor4f(r, g, b, a); }
void gray(float g) { glColor3f(g, g, g); }
void glScale(float x, float y, float z) { glScalef(x, y, z); }
void glTranslate(float x, float y, float z) { glTranslatef(x, y, z); }
void glRotate(float degrees, Vec3 axis) { glRotatef(degrees, axis.x, axis.y, axis.z); }

void scale(Vec3 v) { glScalef(v.x, v.y, v.z); }
void translate(Vec3 v) { glTranslatef(v.x, v.y, v.z); }
void rotate(float radians, Vec3 axis) {
  // The product is computed in float, so pi/2 radians gives about 90 degrees.
  const float degrees = radians * 57.29578f;
  glRotatef(degrees, axis.x, axis.y, axis.z);
}

void vertex(Vec2 v) { glVertex2f(v.x, v.y); }
void vertex(Vec3 v) { glVertex3f(v.x, v.y, v.z); }
void vertex(Vec4 v) { glVertex4f(v.x, v.y, v.z, v.w); }
void normal(Vec3 v) { glNormal3f(v.x, v.y, v.z); }
void texCoord(Vec2 v) { glTexCoord2f(v.x, v.y); }
void texCoord(Vec3 v) { glTexCoord3f(v.x, v.y, v.z); }
void texCoord(Vec4 v) { glTexCoord4f(v.x, v.y, v.z, v.w); }
void multiTexCoord(unsigned unit, Vec2 v) {
  // The ARB multitexture entry point is looked up by name once per call site. Units count from
  // GL_TEXTURE0, so unit 2 is GL_TEXTURE0 + 2.
  GLPROC(PFNGLMULTITEXCOORD2FARBPROC, glMultiTexCoord2fARB)(GL_TEXTURE0 + unit, v.x, v.y);
}
void multiTexCoord(unsigned unit, Vec3 v) {
  GLPROC(PFNGLMULTITEXCOORD3FARBPROC, glMultiTexCoord3fARB)(GL_TEXTURE0 + unit, v.x, v.y, v.z);
}
void multiTexCoord(unsigned unit, Vec4 v) {
  GLPROC(PFNGLMULTITEXCOORD4FARBPROC, glMultiTexCoord4fARB)(GL_TEXTURE0 + unit, v.x, v.y, v.z, v.w);
}
void color(Vec3 v) { glColor3f(v.x, v.y, v.z); }
void color(Vec4 v) { glColor4f(v.x, v.y, v.z, v.w); }

// With a = 2, orthoX spans x -1..1 and y -0.5..0.5, while orthoY spans x -2..2 and y -1..1. For
// orthoX, a must be non-zero.
OrthoBounds orthoXBounds(double a) { return {-1.0, 1.0, -(1.0 / a), 1.0 / a, -1.0, 1.0}; }
OrthoBounds orthoYBounds(double a) { return {-a, a, -1.0, 1.0, -1.0, 1.0}; }

namespace {

void ortho(const OrthoBounds& b) { glOrtho(b.left, b.right, b.bottom, b.top, b.nearZ, b.farZ); }

// t = tan(angle * 0.5 * (pi/180 as a float)), evaluated in double and rounded to a float once.
double halfTangent(float angle) {
  // With angle 90: 90 * 0.5 * 0.017453292 is about 0.785398, and tan gives about 1.0. The float
  // cast fixes t at float precision before the bounds are worked out in double.
  const double t = std::tan(static_cast<double>(angle) * 0.5 * static_cast<double>(0.017453292f));
  return base::floatToDouble(static_cast<float>(t));
}

void frustum(const FrustumBounds& b) {
  glFrustum(b.left, b.right, b.bottom, b.top, b.nearZ, b.farZ);
  // With GL_LESS, a fragment passes only when it is nearer than the stored depth. orthoX and
  // orthoY turn the test off again.
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace

void orthoX() {
  // The ortho bounds land on a fresh identity projection, and the modelview is reset to identity
  // afterwards.
  withProjectionMatrix([] {
    ortho(orthoXBounds(gl::getAspect<double>()));
    glDisable(GL_DEPTH_TEST);
  });
}

void orthoY() {
  withProjectionMatrix([] {
    ortho(orthoYBounds(gl::getAspect<double>()));
    glDisable(GL_DEPTH_TEST);
  });
}

// The angle spans the width. Example with angle 90, near 1, far 100 and a 2: t is about 1, h = 1
// and v = 0.5, so the bounds are left -1, right 1, bottom -0.5, top 0.5.
FrustumBounds perspectiveBounds(float angle, std::pair<float, float> nf, double a) {
  const double t = halfTangent(angle);
  const double n = base::floatToDouble(nf.first), f = base::floatToDouble(nf.second);
  const double h = t * n;
  const double v = h / a;
  return {-h, h, -v, v, n, f};
}

FrustumBounds perspectiveBigBounds(float angle, std::pair<float, float> nf, double a) {
  const double t = halfTangent(angle);
  const double n = base::floatToDouble(nf.first), f = base::floatToDouble(nf.second);
  const double h = t * n;
  const double w = h * a;
  return {-w, w, -h, h, n, f};
}

// The frustum multiplies the current matrix, so the caller selects and resets it first, unlike
// orthoX and orthoY.
void perspective(float angle, std::pair<float, float> nearFar) {
  frustum(perspectiveBounds(angle, nearFar, gl::getAspect<double>()));
}

void perspectiveBig(float angle, std::pair<float, float> nearFar) {
  frustum(perspectiveBigBounds(angle, nearFar, gl::getAspect<double>()));
}

}  // namespace gl
