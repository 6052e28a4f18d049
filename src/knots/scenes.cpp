/*
 * Works out and draws the two knot scenes. Each entry point reads the beat clock and its control
 * lists, binds every list to its exact length, and turns them into a plan with growingPlan or
 * openingPlan. It then rebuilds the chosen knot's tube through vaModular and renders it. The
 * growing scene draws only the first strips of its knot's single packed quad-strip range: a fixed
 * table of eight slots keeps one packed map per knot and rewrites that map's strip count in place,
 * so a frame allocates nothing once the slots exist.
 */
#include "knots/scenes.hpp"

#include <GL/glext.h>

#include <cmath>

#include "base/clock.hpp"
#include "base/failure.hpp"
#include "fx/beat.hpp"
#include "fx/camera.hpp"
#include "fx/lights.hpp"
#include "fx/values.hpp"
#include "gl/procs.hpp"
#include "knots/build.hpp"
#include "knots/update.hpp"
#include "knots/words.hpp"
#include "mesh/render.hpp"
#include "platform/window.hpp"

namespace knots {

template <std::size_t N>
std::array<float, N> bindExactly(std::span<const float> values, const char* where) {
  // The size is checked before any element is read; for N = 8, a list of 7 or 9 values fails at
  // `where`.
  if (values.size() != N) base::doBindFail(where);
  std::array<float, N> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = values[i];
  return out;
}
// The template is defined only in this file, so only these three lengths (custom 3, modular 8,
// camera 9) exist for other files.
template std::array<float, 3> bindExactly<3>(std::span<const float>, const char*);
template std::array<float, 8> bindExactly<8>(std::span<const float>, const char*);
template std::array<float, 9> bindExactly<9>(std::span<const float>, const char*);

namespace {
// The unsigned cast and the mask give 0..3 even for negative values: -1 gives 3, where -1 % 4
// would give -1.
int32_t mod4(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) & 3u); }
}  // namespace

// ---------------------------------------------------------------------------------------
// The growing tube

int32_t grownStrips(int32_t p, float x) {
  // Example with p = 10: x = 0.55 gives 5; x = 1.25 gives 12.5, which is held to 10; x = 0 or NaN
  // gives 0.
  const float v = x * static_cast<float>(p);
  if (!(v > 0.0f)) return 0;  // also not-a-number
  // Returning p here keeps a very large v out of the integer conversion.
  if (v >= static_cast<float>(p)) return p;
  return std::min(p, static_cast<int32_t>(std::floor(v)));
}

namespace {
const mesh::Elems_p& theOneRange(const mesh::VtxAr& va) {
  const mesh::ElemsPMap& m = va.elemsPMap();
  if (m.size() != 1) base::patternFail("Effects/Modular", "vaCsoNovekszikHekk: one packed range expected");
  return m.begin()->second;
}
}  // namespace

// Every call makes a new shared map, so the knot's own packed map is never changed; grownInPlace
// falls back to this when no slot is free.
mesh::VtxAr vaCsoNovekszikHekk(const mesh::VtxAr& va, float x) {
  const mesh::Elems_p& e = theOneRange(va);
  mesh::VtxAr out = va;
  mesh::Elems_p grown = e;
  grown.primcnt = grownStrips(e.primcnt, x);
  out.elems_p = mesh::shareElemsP(mesh::ElemsPMap{{GL_QUAD_STRIP, grown}});
  return out;
}

namespace {
// The per-frame form: one packed map per knot, kept and updated in place (the arrays are
// the knot's own), so a frame allocates nothing once the knots have their maps.
struct GrownSlot {
  // The knot's packed map, matched by address, identifies the slot; `map` is the slot's own copy,
  // which is trimmed in place.
  const mesh::ElemsPMap* source = nullptr;
  std::shared_ptr<mesh::ElemsPMap> map;
};
// Slots are claimed in order and never released.
std::array<GrownSlot, 8> grownSlots;

// The slot of a knot's packed map (made the first time), or null when every slot is taken.
GrownSlot* grownSlot(const mesh::ElemsPMap* source, const mesh::Elems_p& e) {
  // A slot already claimed for this map is reused first; otherwise the first empty slot takes a
  // copy of e.
  for (GrownSlot& s : grownSlots)
    if (s.source == source) return &s;
  for (GrownSlot& s : grownSlots)
    if (!s.source) {
      s.source = source;
      s.map = std::make_shared<mesh::ElemsPMap>(mesh::ElemsPMap{{GL_QUAD_STRIP, e}});
      return &s;
    }
  return nullptr;
}

// Makes the slots of the knots 1 to 4 that the growing knot shows, before its first frame
// (a knot without exactly one packed range is left to fail when it is drawn).
void prepareGrownSlots() {
  // The local static makes the lambda run only on the first call, so the slots of knots 1..4 are
  // claimed once.
  static const bool prepared = [] {
    for (int k = 1; k <= 4; ++k) {
      const Modular& knot = tube(k);
      if (knot.modular_elems_p && knot.modular_elems_p->size() == 1)
        grownSlot(knot.modular_elems_p.get(), knot.modular_elems_p->begin()->second);
    }
    return true;
  }();
  (void)prepared;
}

// The returned array shares the slot's map, so a later call for the same knot also changes the
// strip count that an earlier returned array shows.
mesh::VtxAr grownInPlace(const mesh::VtxAr& va, float x) {
  const mesh::Elems_p& e = theOneRange(va);
  GrownSlot* slot = grownSlot(va.elems_p.get(), e);
  if (!slot) return vaCsoNovekszikHekk(va, x);
  mesh::Elems_p& grown = slot->map->begin()->second;
  // first_p and count_p are copied from va's current range every call, so the slot stays in step
  // with the knot's arrays; only primcnt differs.
  grown.first_p = e.first_p;
  grown.count_p = e.count_p;
  grown.primcnt = grownStrips(e.primcnt, x);
  mesh::VtxAr out = va;
  out.elems_p = slot->map;
  return out;
}
}  // namespace

GrowingPlan growingPlan(float ms, int32_t bar, std::span<const float, 8> modular, std::span<const float, 8> cam1,
                        std::span<const float, 8> cam2) {
  GrowingPlan p;
  p.bar = bar;
  // Knots cycle 1, 2, 3, 4 with the bar; bar 5 gives mod4 = 1, so knot 2 and s = -1.
  p.knot = mod4(bar) + 1;
  p.a = modular[0], p.b = modular[1], p.c = modular[2];
  // With modular[6] = 0 the radius is 0.05; each unit added multiplies it by e.
  p.radius = 0.05f * std::exp(modular[6]);
  const float s = mod4(bar) % 2 == 0 ? 1.0f : -1.0f;
  p.camera[0] = s * 0.0f;
  // camera[1..8] is cam1 plus cam2 on even bars and cam1 minus cam2 on odd bars, so the cam2
  // offset flips from bar to bar.
  for (int i = 0; i < 8; ++i) p.camera[i + 1] = cam1[i] + s * cam2[i];
  p.nearFar = {1.0f, 10.0f};
  // growth reaches 1 at four fifths of the bar; above that, grownStrips clamps to the full strip
  // count, so the tube stays whole for the rest of the bar.
  p.growth = 1.25f * fx::ffrac(fx::sceneBeats(ms, 0.25f));
  return p;
}

void cso_novekszik(GLuint cubeMap) {
  const int32_t bar = fx::getBeat_p(0.25f);
  const float ms = base::getMilisecs();
  const auto modular = bindExactly<8>(fx::Values<8>(1, 0), kGrowingControlsSite);
  // Same knot as plan.knot; its slot must be prepared before grownInPlace runs.
  const Modular& knot = tube(mod4(bar) + 1);
  prepareGrownSlots();
  const fx::Values<8> cam1(0, 8), cam2(0, 16);
  const GrowingPlan plan = growingPlan(ms, bar, modular, cam1.v, cam2.v);
  const mesh::VtxAr va = vaModular(rotmatrix4D(plan.a, plan.b, plan.c), knot, plan.radius);
  const auto noAction = [] { nop(); };
  const Mat4 cam = fx::camera_pp(plan.camera, noAction, plan.nearFar);
  // Unit 0 is made active first, so the disable, the bind and the wrap mode below all apply to
  // unit 0.
  GLPROC(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)(GL_TEXTURE0);
  cubeMapDisable();
  cubeMapBinding.set(cubeMap);
  platform::setWrapMode(GL_TEXTURE_CUBE_MAP, GL_CLAMP);
  fx::refmap_p("refmap", false, cam, Vec3{0.0f, 0.0f, 4.0f}, 0);
  // Only the trimmed copy is drawn; va itself keeps the full range.
  mesh::vaRender(grownInPlace(va, plan.growth));
}

// ---------------------------------------------------------------------------------------
// The opening knot

OpeningPlan openingPlan(int32_t doubleBeat, float ms, const OpeningLights& l, std::span<const float, 3> custom,
                        std::span<const float, 8> modular, std::span<const float, 9> camera) {
  OpeningPlan p;
  p.beat = fx::beatOfDoubleBeat(doubleBeat);
  for (int i = 0; i < 9; ++i) p.camera[i] = camera[i];
  // From beat 112 on, the second camera value is mirrored.
  if (p.beat >= 112) p.camera[1] = -p.camera[1];
  p.nearFar = {1.0f, 10.0f};
  // Controls in -1..1 map to 0..1: custom[0] = 0 halves the first colour.
  const float s1 = (custom[0] + 1.0f) * 0.5f, s2 = (custom[1] + 1.0f) * 0.5f;
  // Example: x1 = 0.25 and y1 = 0.5 put light 1 at (1, -4, 2.5); the w of each colour is dropped.
  p.position1 = Vec3{4.0f * l.x1, -(8.0f * l.y1), 2.5f};
  p.colour1 = Vec3{l.colour1.x * s1, l.colour1.y * s1, l.colour1.z * s1};
  p.position2 = Vec3{4.0f * l.x2, -(8.0f * l.y2), 2.5f};
  p.colour2 = Vec3{l.colour2.x * s2, l.colour2.y * s2, l.colour2.z * s2};
  p.falloff = (custom[2] + 1.0f) * 0.5f;
  p.bar = fx::floorToInt32(fx::sceneBeats(ms, 0.25f));
  // Knot 1 shows only on bars with remainder 1; every other bar shows knot 0.
  p.knot = mod4(p.bar) == 1 ? 1 : 0;
  p.a = modular[0], p.b = modular[1], p.c = modular[2];
  p.radius = std::exp(modular[6]) * 0.05f;
  return p;
}

void modular_az_elejen(float x1, float y1, Vec4 colour1, float x2, float y2, Vec4 colour2) {
  const int32_t doubleBeat = fx::getDoubleBeat();
  const float ms = base::getMilisecs();
  const auto custom = bindExactly<3>(fx::Values<3>(0, 60), kOpeningCustomSite);
  const auto modular = bindExactly<8>(fx::Values<8>(1, 0), kOpeningControlsSite);
  const auto camera = bindExactly<9>(fx::Values<9>(0, 7), kOpeningCameraSite);
  const OpeningPlan p = openingPlan(doubleBeat, ms, {x1, y1, colour1, x2, y2, colour2}, custom, modular, camera);
  const auto noAction = [] {};
  const Mat4 cam = fx::camera_pp(p.camera, noAction, p.nearFar);
  fx::flatshading_ppp("flatshading", false, cam, p.position1, p.colour1, p.falloff, p.position2, p.colour2,
                      p.falloff);
  // The tube is rebuilt every call from the current rotation and radius before it is drawn.
  const mesh::VtxAr va = vaModular(rotmatrix4D(p.a, p.b, p.c), tube(p.knot), p.radius);
  mesh::vaRender(va);
}

// ---------------------------------------------------------------------------------------
// Cube-map state

void cubeMapDisable() { glDisable(GL_TEXTURE_CUBE_MAP); }
void CubeMapBinding::set(GLuint texture) const { glBindTexture(GL_TEXTURE_CUBE_MAP, texture); }
// Reads the current cube-map binding of the active unit back from GL.
GLuint CubeMapBinding::get() const {
  GLint t = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &t);
  return static_cast<GLuint>(t);
}

}  // namespace knots
