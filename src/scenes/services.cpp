// The scene script's bindings to the layers below. Services whose layer has not been
// built yet are seams that draw nothing.
#include "scenes/services.hpp"

#include <string>

#include "base/clock.hpp"
#include "blob/mobius.hpp"
#include "fractal/fractal.hpp"
#include "mesh/vtxar.hpp"
#include "timeline/clip.hpp"
#include "timeline/engine.hpp"

namespace scenes {

float getMilisecs() { return base::getMilisecs(); }
int32_t getDoubleBeat() { return timeline::getDoubleBeatCount(); }
float to01(float x) { return timeline::to01(x); }

void readValues(int32_t g, int32_t first, float* out, int32_t n, std::string_view where) {
  const std::vector<float> v = timeline::getValues(g, first, n);
  if (static_cast<int64_t>(v.size()) != n) base::patternFail(where, "irrefutable pattern");
  for (int32_t i = 0; i < n; ++i) out[i] = v[static_cast<std::size_t>(i)];
}

// ---- seams until the toolkit lands: nothing is drawn

Mat4 camera_pp(const std::array<float, 9>&, const PreAction& pre, float, float) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  pre();
  glMatrixMode(GL_MODELVIEW);
  return idmtx<Mat4>();
}
void flatshading_p_sh(const std::string&, bool, const Mat4&, Vec3, Vec3, Vec3, float) {}
void flatshading_ppp(const std::string&, bool, const Mat4&, Vec3, Vec3, float, Vec3, Vec3, float) {}
Vec4 getColorCustom(int32_t, int32_t) { return Vec4{1, 1, 1, 1}; }
Vec4 getHSLACustom(int32_t g, int32_t first) {
  const auto v = values<4>(g, first);
  return Vec4{v[0] * 0.5f + 0.5f, v[1] * 0.5f + 0.5f, v[2] * 0.5f + 0.5f, v[3] * 0.5f + 0.5f};
}
void hatter(const std::string&, float, float) {}
void hatter1(const std::string&) {}
void caleidoscope4(const PaneScene&) {}
void caleidoscope2horiz(const PaneScene&) {}
void caleidoscope2vert(const PaneScene&) {}
void nocaleidoscope(const PaneScene& scene) { scene([] {}, Vec3{1, 1, 1}); }
void villan_p(GLenum, GLenum, float) {}
void sokpacak() {}
void csikok() {}
void noiznemvillanas() {}
void feheradditivek() {}

// ---- seams until the big effects land: nothing is drawn

mesh::VtxAr kockafraktal1(bool shared, float seconds, int32_t maxLevel, const std::array<float, 7>& params) {
  return fractal::kockafraktal1(shared, seconds, maxLevel, params);
}
mesh::VtxAr vaModularTube(const Mat4&, int32_t, float) { return {}; }
Mat4 rotmatrix4D(float, float, float) { return idmtx<Mat4>(); }
void cso_novekszik(GLuint) {}
void modular_az_elejen(float, float, Vec4, float, float, Vec4) {}
void buborekok(GLuint, std::pair<int32_t, int32_t>, Vec3, Vec3, std::span<const Bubble>) {}
void buborekok_fasz(GLuint, Vec3, Vec3, std::span<const Bubble>) {}
void parallax(int32_t, float) {}
mesh::VtxAr vaMobius(float radius, float phase) { return blob::vaMobius(radius, phase); }

}  // namespace scenes
