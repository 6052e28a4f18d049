// The fractal cube exhibit.
#include "scenes/fractal_exhibit.hpp"

#include <GL/gl.h>

#include <cmath>

#include "scenes/crusher.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/scenes.hpp"
#include "scenes/services.hpp"

namespace scenes {

float exhibitBackdropOpacity(float t, int32_t b) {
  // Before beat 152 the opacity is a sawtooth over sceneBeats(t, 0.0625), starting at 0.4 when
  // that position is whole.
  return b >= 152 ? 0.8f : 0.8f * ffrac(sceneBeats(t, 0.0625f) + 0.5f);
}

float exhibitLightX(float t) {
  const float q = std::floor(3.9999f * ffrac(sceneBeats(t, 0.25f)));
  // q = 0..3 places the light at x = -9, -3, 3 or 9.
  return (q - 1.5f) * 6.0f;
}

float exhibitLightFactor(float t, int32_t b) {
  // Before beat 160 the factor swells from 0.3 to 1.3 and back; afterwards it falls from 1.3 to 0
  // over each beat.
  if (b < 160) return std::sin(kPi * ffrac(sceneBeats(t, 0.5f))) + 0.3f;
  return 1.3f * (1.0f - ffrac(sceneBeats(t)));
}

ExhibitPlan exhibitPlan(float t, int32_t b, const std::array<float, 9>& camera, Vec4 base) {
  ExhibitPlan p;
  p.camera = camera;
  // Slot 3 of the camera values is moved three units further.
  p.camera[3] = p.camera[3] + 3.0f;
  p.farZ = 30.0f;
  const float k = exhibitLightFactor(t, b);
  p.light = FlatLight{Vec3{exhibitLightX(t), 0.0f, 7.0f}, Vec3{base.x * k, base.y * k, base.z * k}, 2.0f};
  return p;
}

void fraktalkocka_kiallas() {
  const int32_t b = floorDiv(getDoubleBeat(), 2);
  const float t = getMilisecs();
  parallax(2, exhibitBackdropOpacity(t, b));
  // Milliseconds are turned into seconds for the fractal's time argument.
  const mesh::VtxAr cube = kockafraktal1(true, t * 0.001f, 3, values<7>(2, 0));
  const std::array<float, 9> cam = values<9>(0, 7);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  const ExhibitPlan p = exhibitPlan(t, b, cam, getColorCustom(2, 16));
  flatKaleido(Kaleido::Four, p.camera, cube, p.farZ, p.light);
}

}  // namespace scenes
