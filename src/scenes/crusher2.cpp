// The second crusher: its kaleidoscope sub-scene, hole sub-scene and closing flicker.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "bubbles/geometry.hpp"
#include "gl/shaders.hpp"
#include "gl/uniform.hpp"
#include "gl/view.hpp"
#include "mesh/render.hpp"
#include "platform/window.hpp"
#include "scenes/backgrounds.hpp"
#include "scenes/camera_mix.hpp"
#include "scenes/crusher.hpp"
#include "scenes/holes.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/scenes.hpp"
#include "scenes/services.hpp"

namespace scenes {

// Counts the switch beats 368, 400, 432 and 440 at or below b. For example, b = 410 gives 2
// (zuzda2A 2), anything below 368 gives 0, and 440 onwards gives 4.
int32_t zuzda2Part(int32_t b) {
  static constexpr int32_t kSwitches[] = {336 + 32, 336 + 64, 336 + 96, 336 + 104};
  int32_t k = 0;
  for (int32_t s : kSwitches)
    if (s <= b) ++k;
  if (k > 3) base::patternFail("Effects/Demo:(412,2)-(416,18)", "case");
  return k;
}

Zuzda2AChoice zuzda2AChoice(int32_t b, int32_t n) {
  // even is the parity of the 8-beat block and q is the beat within four. For example, b = 10 lies
  // in block 1 (odd) with q = 2, giving the canned fractal cube, the third camera set and
  // horizontal mirroring.
  const bool even = floorMod(floorDiv(b, 8), 2) == 0;
  const int32_t q = floorMod(b, 4);
  Zuzda2AChoice c{&standard_hatter(int64_t{floorMod(b, 8)}), Alien{true}, CameraSet::First, Kaleido::Four};
  switch (q) {
    case 0: c.object = Alien{true}; break;
    case 1: c.object = Cso{2}; break;
    case 2: c.object = even ? Ojjekt{Alien{false}} : Ojjekt{CannedFraktal{}}; break;
    default: c.object = even ? Ojjekt{CannedFraktal{}} : Ojjekt{Cso{3}}; break;
  }
  if (even) {
    // Even blocks always keep four panes; only sub-scene argument 2 switches them to the mixed
    // camera.
    c.camera = n == 2 ? CameraSet::Mixed : CameraSet::First;
  } else {
    static constexpr CameraSet kOddCamera[] = {CameraSet::Second, CameraSet::First, CameraSet::Third,
                                               CameraSet::First};
    static constexpr Kaleido kOddKaleido[] = {Kaleido::Vert, Kaleido::Four, Kaleido::Horiz, Kaleido::Four};
    c.camera = kOddCamera[q];
    c.kaleido = kOddKaleido[q];
  }
  return c;
}

std::array<float, 9> zuzda2ACamera(CameraSet s, int32_t db, const std::array<float, 24>& sets) {
  std::array<float, 8> set[3];
  // Splits slots 8..31 into the three eight-value sets.
  for (std::size_t i = 0; i < 3; ++i) std::copy_n(sets.begin() + static_cast<std::ptrdiff_t>(8 * i), 8, set[i].begin());
  std::array<float, 9> cam{};
  if (s == CameraSet::Mixed) {
    // campariIndex(db, 2, 8) is the beat mod 8, so the sets are summed on even beats and
    // subtracted on odd ones.
    cam = campariCameraOf(Campari::FirstPlusMinusSecond, campariIndex(db, 2, 8), set[0], set[1]);
    cam[0] = 0.0f;
  } else {
    const std::size_t i = s == CameraSet::First ? 0 : (s == CameraSet::Second ? 1 : 2);
    // cam is value-initialised, so the horizon slot 0 stays 0 here.
    std::copy(set[i].begin(), set[i].end(), cam.begin() + 1);
  }
  return cam;
}

Ojjekt zuzda2BObject(int32_t b) {
  // h counts two-beat steps from beat 368. For odd h, floorMod(h, 4) + 1 is 2 or 4, e.g. b = 370
  // gives h = 1 and Cso{2}, and b = 374 gives h = 3 and Cso{4}.
  const int32_t h = floorDiv(b - 368, 2);
  if (floorMod(h, 2) == 0) return Alien{false};
  return Cso{floorMod(h, 4) + 1};
}

// Radii are in pixels, half the height scaled by f, and the outer edge is widened by 0.05. For
// example, H = 600, a = 0.2, b = 0.5, f = 1 gives radius1 60, radius2 165 and 1/105. Only the
// first pass has minimum alpha 1.
HoleUniforms holeUniforms(float W, float H, float a, float b, float f, int32_t i) {
  HoleUniforms u;
  u.screencenter = Vec2{W * 0.5f, H * 0.5f};
  u.minalpha = i <= 0 ? 1.0f : 0.0f;
  u.radius1 = a * f * (H * 0.5f);
  u.radius2 = (b + 0.05f) * f * (H * 0.5f);
  u.oneoverradiusdifference = 1.0f / ((H * 0.5f) * ((b + 0.05f) * f - a * f));
  return u;
}

namespace {
const std::string kScreencenter = "screencenter", kMinalpha = "minalpha", kRadius1 = "radius1",
                  kRadius2 = "radius2", kOneOver = "oneoverradiusdifference";
}  // namespace

void zuzda2A(int32_t n, const Materials& m) {
  const int32_t db = getDoubleBeat();
  // The half-beat counter is read once, so the choice and the mix counter agree within the frame.
  const Zuzda2AChoice c = zuzda2AChoice(floorDiv(db, 2), n);
  myhatter(*c.background);
  glMatrixMode(GL_MODELVIEW);
  const mesh::VtxAr object = ojjektszelektor(c.object, m);
  flatKaleido(c.kaleido, zuzda2ACamera(c.camera, db, values<24>(0, 8)), object);
}

void zuzda2B(const Materials& m) {
  myhatter("hatterfin01.png");
  const int32_t b = floorDiv(getDoubleBeat(), 2);
  const mesh::VtxAr object = ojjektszelektor(zuzda2BObject(b), m);
  // With p = 4 and q = 2 the counter is (db div 4) mod 2, so the first and second camera sets
  // alternate every two beats.
  const std::array<float, 9> v = campariCoctail(Campari::Independent, 4, 2);
  kurd_ki_olajjal(5, "flatshading_lyuk",
                  [&v](const PreAction& pre) {
                    const Mat4 rot = camera_pp(v, pre, 1.0f, 15.0f);
                    // Mirror (1, 1, 1) means no mirroring; the third light has zero colour.
                    flatshading_p_sh("flatshading_lyuk", false, rot, Vec3{1.0f, 1.0f, 1.0f},
                                     Vec3{0.0f, 0.0f, 1.0f}, zero<Vec3>(), 1.0f);
                  },
                  object);
}

void holePass(std::string_view program, const ViewAction& view, const mesh::VtxAr& object, float f, int32_t i) {
  platform::setDefaultState();
  // Clearing depth per copy lets each copy's depth pass start fresh, unhidden by larger copies
  // drawn earlier.
  glClear(GL_DEPTH_BUFFER_BIT);
  view([f] { glScalef(f, f, f); });
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  gl::setShader("firstpass");
  // The first draw writes depth only; the GL_EQUAL draw below then colours just the front surfaces
  // it recorded, blended. The colour mask has to be restored before that second draw.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  mesh::vaRender(object);
  glDepthFunc(GL_EQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::setShader(program);
  const auto ab = values<2>(0, 2);
  // The ring's ends come from group 0 slots 2 and 3, mapped 0..1.
  const float a = to01(ab[0]), b = to01(ab[1]);
  const auto [w, h] = gl::getResolution<float>();
  const HoleUniforms u = holeUniforms(w, h, a, b, f, i);
  gl::glUniform2f_(gl::getUniformLoc(program, kScreencenter).get(), u.screencenter.x, u.screencenter.y);
  gl::glUniform1f_(gl::getUniformLoc(program, kMinalpha).get(), u.minalpha);
  gl::glUniform1f_(gl::getUniformLoc(program, kRadius1).get(), u.radius1);
  gl::glUniform1f_(gl::getUniformLoc(program, kRadius2).get(), u.radius2);
  gl::glUniform1f_(gl::getUniformLoc(program, kOneOver).get(), u.oneoverradiusdifference);
  mesh::vaRender(object);
}

void kurd_ki_olajjal(int32_t n, std::string_view program, const ViewAction& view, const mesh::VtxAr& object) {
  const float x = to01(values<1>(0, 1)[0]);
  // For example, n = 5 and x = 0.5 draws factors 0.0625, 0.125, 0.25, 0.5 and 1, smallest first.
  for (int32_t i = 0; i < n; ++i) holePass(program, view, object, bubbles::passFactor(n, i, x), i);
}

void zuzda2(const Materials& m) {
  switch (zuzda2Part(floorDiv(getDoubleBeat(), 2))) {
    case 0: zuzda2A(0, m); break;
    case 1: zuzda2B(m); break;
    case 2: zuzda2A(2, m); break;
    default: zuzda2vege(); break;
  }
}

}  // namespace scenes
