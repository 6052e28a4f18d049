/*
 * Builds the shared textures and meshes once in precalc and serves them through materials(), which
 * fails when called before that. precalc fills a fresh object and publishes it only once every
 * cell is filled. This file also defines the cell's empty-read failure for the two cell types in
 * use.
 */
#include "scenes/materials.hpp"

#include "base/failure.hpp"
#include "gl/cube_map.hpp"
#include "gl/data_image.hpp"
#include "gl/normal_map.hpp"
#include "gl/pixel_format.hpp"
#include "gl/textures.hpp"
#include "scenes/alien.hpp"
#include "scenes/objects.hpp"
#include "scenes/scene_math.hpp"

namespace scenes {

template <class T>
void MaterialCell<T>::emptyRead(const char* name) {
  // The failure names the cell that was read while still empty.
  throw base::Failure(std::string("scene material '") + name + "' read before it was built");
}
// The member is defined here, so each cell type used elsewhere needs its explicit instantiation.
template class MaterialCell<GLuint>;
template class MaterialCell<mesh::VtxAr>;

namespace {
std::unique_ptr<Materials>& theMaterials() {
  // The function-local static gives one holder, created on first call.
  static std::unique_ptr<Materials> m;
  return m;
}
}  // namespace

const Materials& materials() {
  const auto& m = theMaterials();
  if (!m) throw base::Failure("scene materials read before precalc built them");
  return *m;
}

Vec3 light(Vec3 d) {
  const float f = pow15(d.z);
  return Vec3{f, f, f};
}

Vec3 testCubeColour(Vec3 d) {
  // Maps each component from -1..1 to 0.1..0.9.
  static const float half = 1.0f / 2.0f, twoFifths = 2.0f / 5.0f;
  return Vec3{half + twoFifths * d.x, half + twoFifths * d.y, half + twoFifths * d.z};
}

GLuint mkLightmap() { return gl::mkCubeMap(gl::rgb_u8, 128, light, true); }
GLuint mkTestCubeMap() { return gl::mkCubeMap(gl::rgb_u8, 128, testCubeColour, true); }

void precalc() {
  auto m = std::make_unique<Materials>();
  m->refmaptex.fill(gl::loadCubeMap("kavics", "png"));
  m->lightmap.fill(mkLightmap());
  // Images are loaded within the largest texture side the GL context accepts.
  const int maxSide = gl::largestTextureSide();
  m->normalmap1.fill(gl::mkNormalMap(2.5f, gl::files::loadImage("bumptextura01.png", maxSide)));
  m->normalmap2.fill(gl::mkNormalMap(2.5f, gl::files::loadImage("bumptextura02.png", maxSide)));
  m->doublealien.fill(mkDoubleAlien());
  m->singlealien.fill(mkSingleAlien());
  m->cannedfraktal.fill(buildCannedFraktal());
  // If any build step throws, nothing is published here and the previous holder stays as it was.
  theMaterials() = std::move(m);
}

}  // namespace scenes
