// What the scene script takes from the layers below it, in one place: the clock, the
// half-beat counter and the control values, the effect toolkit (camera, light drivers,
// backgrounds, kaleidoscopes, overlays), and the big effects (fractal cube, knot tubes,
// bubbles, parallax backdrop, Moebius band).
#pragma once
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <span>

#include "base/failure.hpp"
#include "fx/scene.hpp"
#include "fx/values.hpp"
#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace scenes {

// ---- clock, counter, control values

float getMilisecs();
int32_t getDoubleBeat();
float to01(float x);
// N control values of group g from slot first (the toolkit's fixed-size reader).
template <std::size_t N>
std::array<float, N> values(int32_t g, int32_t first) {
  return fx::Values<N>(g, first).v;
}

// ---- effect toolkit

// A borrowed action run on the fresh projection matrix (see fx/scene.hpp); the empty one
// does nothing.
using PreAction = fx::PreAction;
// A scene drawn once per kaleidoscope pane: pre-action and mirror.
using PaneScene = std::function<void(PreAction, Vec3)>;

Mat4 camera_pp(const std::array<float, 9>& v, PreAction pre, float nearZ, float farZ);
void flatshading_p_sh(std::string_view program, bool showLights, const Mat4& cam, Vec3 mirror, Vec3 p3, Vec3 c3,
                      float f3);
void flatshading_ppp(std::string_view program, bool showLights, const Mat4& cam, Vec3 p2, Vec3 c2, float f2,
                     Vec3 p3, Vec3 c3, float f3);
Vec4 getColorCustom(int32_t g, int32_t first);
Vec4 getHSLACustom(int32_t g, int32_t first);
void hatter(const std::string& name, float zoom, float fade);
void hatter1(const std::string& name);
void caleidoscope4(const PaneScene& scene);
void caleidoscope2horiz(const PaneScene& scene);
void caleidoscope2vert(const PaneScene& scene);
void nocaleidoscope(const PaneScene& scene);
void villan_p(GLenum src, GLenum dst, float intensity);
void sokpacak();
void csikok();
void noiznemvillanas();
void feheradditivek();

// ---- fractal cube, knot tubes, bubbles, parallax, Moebius band

mesh::VtxAr kockafraktal1(bool shared, float seconds, int32_t maxLevel, const std::array<float, 7>& params);
// The knot tube i of the five (0..4): a tube index outside ends the run.
mesh::VtxAr vaModularTube(const Mat4& rotation, int32_t i, float radius);
Mat4 rotmatrix4D(float a, float b, float c);
void cso_novekszik(GLuint cubeMap);
void modular_az_elejen(float x1, float y1, Vec4 c1, float x2, float y2, Vec4 c2);
using Bubble = std::pair<Vec3, float>;
void buborekok(GLuint cubeMap, std::pair<int32_t, int32_t> metal, Vec3 lightPos, Vec3 lightColour,
               std::span<const Bubble> bubbles);
void buborekok_fasz(GLuint cubeMap, std::pair<int32_t, int32_t> metal, Vec3 lightPos, Vec3 lightColour,
                    std::span<const Bubble> bubbles);
void parallax(int32_t layers, float opacity);
mesh::VtxAr vaMobius(float radius, float phase);

}  // namespace scenes
