// The alien cube opening.
#include <GL/gl.h>

#include "mesh/render.hpp"
#include "scenes/director.hpp"
#include "scenes/opening.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/scenes.hpp"
#include "scenes/services.hpp"

namespace scenes {

AlienPlan alienPlan(int32_t drums, const std::array<float, 9>& camera, const std::array<float, 3>& custom, float x1,
                    float y1, Vec4 c1, float x2, float y2, Vec4 c2) {
  AlienPlan p;
  p.camera = camera;
  // The horizontal turn steps on with every drum hit of the 32-beat cycle.
  p.camera[1] = p.camera[1] + 0.07f * static_cast<float>(drums);
  p.nearFar = {1.0f, 30.0f};
  // The custom slots are mapped from [-1, 1] to [0, 1]. For example, custom[0] = 0 gives k0 = 0.5,
  // which halves the first point's colour; the shared falloff uses the same mapping.
  const float k0 = (custom[0] + 1.0f) * 0.5f, k1 = (custom[1] + 1.0f) * 0.5f;
  p.falloff = (custom[2] + 1.0f) * 0.5f;
  // Each point is placed at (3x, -5y, 2.5): y is negated and stretched more than x, the depth is
  // fixed, and the colour's fourth channel is dropped.
  p.position2 = Vec3{3.0f * x1, -5.0f * y1, 2.5f};
  p.colour2 = Vec3{k0 * c1.x, k0 * c1.y, k0 * c1.z};
  p.position3 = Vec3{3.0f * x2, -5.0f * y2, 2.5f};
  p.colour3 = Vec3{k1 * c2.x, k1 * c2.y, k1 * c2.z};
  return p;
}

void alienkocka_az_elejen(float x1, float y1, Vec4 c1, float x2, float y2, Vec4 c2, const Materials& m) {
  const mesh::VtxAr cube = m.doublealien.get();
  const float t = getMilisecs();
  const std::array<float, 9> cam = values<9>(0, 7);
  // Counted from the music time t in milliseconds.
  const int32_t drums = drumCount(t);
  const AlienPlan p = alienPlan(drums, cam, values<3>(0, 60), x1, y1, c1, x2, y2, c2);
  // The planned camera and its 1..30 planes give the view matrix for the lighting setup. Back-face
  // culling is then turned on for the cube and left on.
  const Mat4 rot = camera_pp(p.camera, PreAction{}, p.nearFar.first, p.nearFar.second);
  flatshading_ppp("flatshading", false, rot, p.position2, p.colour2, p.falloff, p.position3, p.colour3, p.falloff);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  mesh::vaRender(cube);
}

}  // namespace scenes
