// The scene script's bindings to the layers below.
#include "scenes/services.hpp"

#include <string>

#include "base/clock.hpp"
#include "blob/mobius.hpp"
#include "bubbles/bubbles.hpp"
#include "bubbles/parallax.hpp"
#include "fractal/fractal.hpp"
#include "fx/background.hpp"
#include "fx/beat.hpp"
#include "fx/camera.hpp"
#include "fx/colour.hpp"
#include "fx/kaleidoscope.hpp"
#include "fx/lights.hpp"
#include "fx/overlays.hpp"
#include "knots/build.hpp"
#include "knots/scenes.hpp"
#include "knots/update.hpp"
#include "mesh/vtxar.hpp"
#include "timeline/clip.hpp"

namespace scenes {

// Music time in milliseconds from the base clock.
float getMilisecs() { return base::getMilisecs(); }
int32_t getDoubleBeat() { return fx::getDoubleBeat(); }
float to01(float x) { return timeline::to01(x); }

// The near and far planes are packed into the pair the toolkit camera takes.
Mat4 camera_pp(const std::array<float, 9>& v, PreAction pre, float nearZ, float farZ) {
  return fx::camera_pp(v, pre, {nearZ, farZ});
}
// The single-point lighting variant: a mirror vector replaces the second light that
// flatshading_ppp takes.
void flatshading_p_sh(std::string_view program, bool showLights, const Mat4& cam, Vec3 mirror, Vec3 p3, Vec3 c3,
                      float f3) {
  fx::flatshading_sh(program, showLights, cam, mirror, p3, c3, f3);
}
void flatshading_ppp(std::string_view program, bool showLights, const Mat4& cam, Vec3 p2, Vec3 c2, float f2,
                     Vec3 p3, Vec3 c3, float f3) {
  fx::flatshading_ppp(program, showLights, cam, p2, c2, f2, p3, c3, f3);
}
// Four channels read from group g starting at slot first, as RGBA or as HSLA in the next function.
Vec4 getColorCustom(int32_t g, int32_t first) { return fx::getColorCustom(g, first); }
Vec4 getHSLACustom(int32_t g, int32_t first) { return fx::getHSLACustom(g, first); }
// The named background picture, drawn with a zoom and a fade.
void hatter(const std::string& name, float zoom, float fade) { fx::hatter(name, zoom, fade); }
void hatter1(const std::string& name) { fx::hatter1(name); }
// Each of these runs the pane scene once per kaleidoscope pane, handing it the pane's pre-action
// and mirror; nocaleidoscope is the unmirrored case.
void caleidoscope4(const PaneScene& scene) { fx::caleidoscope4(scene); }
void caleidoscope2horiz(const PaneScene& scene) { fx::caleidoscope2horiz(scene); }
void caleidoscope2vert(const PaneScene& scene) { fx::caleidoscope2vert(scene); }
void nocaleidoscope(const PaneScene& scene) { fx::nocaleidoscope(scene); }
// The two blend factors are wrapped into one BlendPair for the flash.
void villan_p(GLenum src, GLenum dst, float intensity) { fx::villan_p(fx::BlendPair{src, dst}, intensity); }
void sokpacak() { fx::sokpacak(); }
void csikok() { fx::csikok(); }
void noiznemvillanas() { fx::noiznemvillanas(); }
void feheradditivek() { fx::feheradditivek(); }

// Passes shared, the time in seconds, the recursion limit and the seven shape parameters unchanged
// to the fractal builder.
mesh::VtxAr kockafraktal1(bool shared, float seconds, int32_t maxLevel, const std::array<float, 7>& params) {
  return fractal::kockafraktal1(shared, seconds, maxLevel, params);
}
// The tube index is turned into a knot tube by knots::tube before the rotated tube is meshed at
// the given radius.
mesh::VtxAr vaModularTube(const Mat4& rotation, int32_t i, float radius) {
  return knots::vaModular(rotation, knots::tube(i), radius);
}
// Three angles build the 4D rotation that vaModularTube applies.
Mat4 rotmatrix4D(float a, float b, float c) { return knots::rotmatrix4D(a, b, c); }

void cso_novekszik(GLuint cubeMap) { knots::cso_novekszik(cubeMap); }
void modular_az_elejen(float x1, float y1, Vec4 c1, float x2, float y2, Vec4 c2) {
  knots::modular_az_elejen(x1, y1, c1, x2, y2, c2);
}
// Both bubble passes take the cube map, the metal pair, one light and a span of (position, size)
// bubbles, as mozgas2 produces them.
void buborekok(GLuint cubeMap, std::pair<int32_t, int32_t> metal, Vec3 lightPos, Vec3 lightColour,
               std::span<const Bubble> list) {
  bubbles::buborekok(cubeMap, metal, lightPos, lightColour, list);
}
void buborekok_fasz(GLuint cubeMap, std::pair<int32_t, int32_t> metal, Vec3 lightPos, Vec3 lightColour,
                    std::span<const Bubble> list) {
  bubbles::buborekok_fasz(cubeMap, metal, lightPos, lightColour, list);
}
// The backdrop's layer count and opacity.
void parallax(int32_t layers, float opacity) { bubbles::parallax(layers, opacity); }
mesh::VtxAr vaMobius(float radius, float phase) { return blob::vaMobius(radius, phase); }

}  // namespace scenes
