// The camera: nine control values become the projection (a frustum and an orbiting view)
// and the view's rotation, which the light drivers take as their camera matrix.
//
// The nine values, raw (not mapped): horizon (not read), vertaxis (turn about y,
// * pi), updown (tilt about x, * pi/2), distance ((d + 1) * 5, at least 0.1), fov
// (fov * 40 + 50 degrees, held within 10..120), target x, y, z (y and z reversed),
// roll (about the viewing axis, * pi). The whole view goes on the projection matrix; the
// model-view matrix is left current and untouched for the scene's own transforms.
#pragma once

#include <span>
#include <utility>

#include "fx/scene.hpp"
#include "math/vec.hpp"

namespace fx {

// What the camera computes before it touches GL.
struct CameraParams {
  float fov;         // degrees, after the clamp
  float distance;    // after the lower bound
  Vec3 target;       // (tx, -ty, -tz)
  float rollDeg;     // -(roll * pi) * 57.29578
  float updownDeg;   // -(updown * pi * 0.5) * 57.29578
  float vertaxisDeg; // -(vertaxis * pi) * 57.29578
  Mat4 rotation;     // (Rz(roll pi) .*. Rx(updown pi/2)) .*. Ry(vertaxis pi)
};

// Nine values -> parameters; any other count fails (a no-match failure naming camera'').
CameraParams cameraParams(std::span<const float> values);

// The projection of the parameters in the current GL state: identity, pre-action,
// frustum, the moves and turns; model-view current, depth test on with GL_LESS.
void emitCamera(const CameraParams& p, PreAction preAction, std::pair<float, float> nearFar);

// The working entry: checks the values, sets the projection and returns the rotation.
// The pre-action runs once, right after the projection matrix is loaded with the
// identity (not at all when the values are rejected).
Mat4 camera_pp(std::span<const float> values, PreAction preAction, std::pair<float, float> nearFar);
// camera_pp with global slots 7..15.
Mat4 camera_p(PreAction preAction, std::pair<float, float> nearFar);
// camera_p with the empty pre-action and (near, far) = (1, 80).
Mat4 camera();

}  // namespace fx
