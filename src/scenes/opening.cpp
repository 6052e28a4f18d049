// The alien cube opening.
#include <GL/gl.h>

#include "mesh/render.hpp"
#include "scenes/director.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/scenes.hpp"
#include "scenes/services.hpp"

namespace scenes {

void alienkocka_az_elejen(float x1, float y1, Vec4 c1, float x2, float y2, Vec4 c2, const Materials& m) {
  const mesh::VtxAr cube = m.doublealien.get();
  const float t = getMilisecs();
  std::array<float, 9> cam = values<9>(0, 7);
  // The horizontal turn steps on with every drum hit of the 32-beat cycle.
  cam[1] = cam[1] + 0.07f * static_cast<float>(drumCount(t));
  const Mat4 rot = camera_pp(cam, PreAction{}, 1.0f, 30.0f);
  const auto b = values<3>(0, 60);
  const float k0 = (b[0] + 1.0f) * 0.5f, k1 = (b[1] + 1.0f) * 0.5f, f = (b[2] + 1.0f) * 0.5f;
  flatshading_ppp("flatshading", false, rot, Vec3{3.0f * x1, -5.0f * y1, 2.5f}, Vec3{k0 * c1.x, k0 * c1.y, k0 * c1.z},
                  f, Vec3{3.0f * x2, -5.0f * y2, 2.5f}, Vec3{k1 * c2.x, k1 * c2.y, k1 * c2.z}, f);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  mesh::vaRender(cube);
}

}  // namespace scenes
