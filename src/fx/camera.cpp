/*
 * Turns nine camera values into a perspective projection with camera placement and turns, and also
 * returns the same turn as a matrix.
 */
#include "fx/camera.hpp"

#include <GL/gl.h>

#include "base/failure.hpp"
#include "fx/steps.hpp"
#include "fx/values.hpp"
#include "gl/misc.hpp"

namespace fx {

namespace {
constexpr float pi = 3.1415927f;
}  // namespace

CameraParams cameraParams(std::span<const float> v) {
  // The nine values must be present, and v[0] is not read.
  if (v.size() != 9) base::patternFail("Effects/Common:(165,0)-(184,9)", "function camera''");
  const float vertaxis = v[1], updown = v[2], distance = v[3], fov = v[4];
  const float tx = v[5], ty = v[6], tz = v[7], roll = v[8];
  CameraParams p{};
  // fov 0 gives 50 degrees. fov 2 gives 130, clamped to 120.
  const float f = fov * 40.0f + 50.0f;
  p.fov = f <= 10.0f ? 10.0f : (f >= 120.0f ? 120.0f : f);  // not-a-number passes unchanged
  // distance -1 gives 0, raised to the floor of 0.1.
  const float d = (distance + 1.0f) * 5.0f;
  p.distance = 0.1f <= d ? d : 0.1f;  // not-a-number becomes 0.1
  p.target = Vec3{tx, -ty, -tz};
  const float rollA = roll * pi, updownA = (updown * pi) * 0.5f, vertA = vertaxis * pi;
  p.rollDeg = gl::radianToDegrees(-rollA);
  p.updownDeg = gl::radianToDegrees(-updownA);
  p.vertaxisDeg = gl::radianToDegrees(-vertA);
  // The rotation the projection applies, built from the same angles but unnegated, so callers can
  // use it themselves.
  p.rotation = (m4_rotate(rollA, vecz) * m4_rotate(updownA, vecx)) * m4_rotate(vertA, vecy);
  return p;
}

void emitCamera(const CameraParams& p, PreAction preAction, std::pair<float, float> nearFar) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // preAction runs after the identity load and before the perspective, so whatever it multiplies
  // in applies on top of the perspective.
  preAction();
  gl::perspective(p.fov, nearFar);
  glTranslatef(0.0f, 0.0f, -p.distance);
  glTranslatef(p.target.x, p.target.y, p.target.z);
  glRotatef(p.rollDeg, 0.0f, 0.0f, 1.0f);
  glRotatef(p.updownDeg, 1.0f, 0.0f, 0.0f);
  glRotatef(p.vertaxisDeg, 0.0f, 1.0f, 0.0f);
  glMatrixMode(GL_MODELVIEW);
  // Leaves the modelview matrix current and the depth test on.
  steps::depthOnLess();
}

Mat4 camera_pp(std::span<const float> values, PreAction preAction, std::pair<float, float> nearFar) {
  const CameraParams p = cameraParams(values);
  emitCamera(p, preAction, nearFar);
  return p.rotation;
}

Mat4 camera_p(PreAction preAction, std::pair<float, float> nearFar) {
  return camera_pp(Values<9>(0, 7), preAction, nearFar);
}

// Near plane 1 and far plane 80 with no extra projection action.
Mat4 camera() { return camera_p(PreAction{}, {1.0f, 80.0f}); }

}  // namespace fx
