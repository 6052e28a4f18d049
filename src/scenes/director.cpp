/*
 * Runs one frame: it reads the clock, the half-beat counter and the group 3 colour controls,
 * derives the frame values, and draws the refraction background. It then runs the scene whose slot
 * holds the beat, and finally the overlays in a fixed order ending with the cymbal flash. The
 * schedule table, the frame-value maths and the dispatch are kept apart, so frameValues stays free
 * of GL and clock reads.
 */
#include "scenes/director.hpp"

#include <GL/gl.h>

#include <cmath>

#include "math/color.hpp"
#include "platform/window.hpp"
#include "scenes/backgrounds.hpp"
#include "scenes/cymbals.hpp"
#include "scenes/drums.hpp"
#include "scenes/materials.hpp"
#include "scenes/refraction.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/scenes.hpp"
#include "scenes/services.hpp"

namespace scenes {

namespace {
struct Slot {
  int32_t lo, hi;
  Scene scene;
};
// Slots are half-open [lo, hi) and do not overlap; beats in the gaps match nothing and yield None.
constexpr Slot kSchedule[] = {
    {64, 96, Scene::AlienOpening},    {96, 128, Scene::KnotOpening},  {136, 176, Scene::FractalExhibit},
    {176, 208, Scene::TubeExhibit},   {208, 272, Scene::FirstCrusher}, {272, 332, Scene::BubbleExhibit},
    {336, 440, Scene::SecondCrusher}, {440, 456, Scene::EndTitle},
};
}  // namespace

Scene sceneAt(int32_t b) {
  for (const Slot& s : kSchedule)
    if (s.lo <= b && b < s.hi) return s.scene;
  return Scene::None;
}

std::string_view sceneName(Scene s) {
  switch (s) {
    case Scene::AlienOpening: return "alienkocka_az_elejen";
    case Scene::KnotOpening: return "modular_az_elejen";
    case Scene::FractalExhibit: return "fraktalkocka_kiallas";
    case Scene::TubeExhibit: return "kiallas1";
    case Scene::FirstCrusher: return "zuzda1";
    case Scene::BubbleExhibit: return "kiallas2";
    case Scene::SecondCrusher: return "zuzda2";
    case Scene::EndTitle: return "vegevan";
    case Scene::None: break;
  }
  return "";
}

float accentOf(int32_t b) {
  // For example, b = 72 gives r = 8 and accent 1, while b = 68 gives r = 4 and 0.
  const int32_t r = floorMod(b, 64);
  const bool on = (8 <= r && r <= 11) || (20 <= r && r <= 23) || (36 <= r && r <= 39) || (52 <= r && r <= 55);
  return on ? 1.0f : 0.0f;
}

int32_t drumCount(float t) {
  const float tm = floorRem(t, ustdob_period_2);
  int32_t n = 0;
  // The hit table is not sorted, but counting every entry at or before the position does not
  // depend on order. For example, position 600 ms counts 0 and 571, giving 2.
  for (float d : osszesdob2x)
    if (d <= tm) ++n;
  return n;
}

namespace {
// floor(3.9999 * f) for a fraction f in [0, 1): 0..3 (a non-finite f counts as 0).
int32_t quarterOf(float f) {
  // The factor 3.9999 keeps a fraction just below 1 at 3; the range check turns NaN into 0.
  const float v = std::floor(3.9999f * f);
  return (v >= 0.0f && v <= 3.0f) ? static_cast<int32_t>(v) : 0;
}
}  // namespace

FrameValues frameValues(const FrameInputs& in) {
  FrameValues v;
  v.b = floorDiv(in.db, 2);
  v.accent = accentOf(v.b);
  v.phase = ffrac(sceneBeats(in.t));
  v.q = quarterOf(v.phase);
  // From beat 128 the second index follows the quarter of the half-rate beat phase; before that it
  // follows the drum hit count mod 4.
  if (v.b >= 128)
    v.k = static_cast<float>(quarterOf(ffrac(sceneBeats(in.t, 0.5f))));
  else
    v.k = static_cast<float>(floorMod(drumCount(in.t), 4));
  const float qf = static_cast<float>(v.q);
  // q = 0..3 places the point at -0.75, -0.25, 0.25 or 0.75.
  v.x1 = 0.5f * qf - 0.75f;
  v.x2 = 0.5f * v.k - 0.75f;
  const Vec3 rgb1 = hsl2rgb(in.hsl1.x + in.w1 * qf, in.hsl1.y, in.hsl1.z);
  const Vec3 rgb2 = hsl2rgb(in.hsl2.x + in.w2 * v.k, in.hsl2.y, in.hsl2.z);
  v.c1 = Vec4{rgb1.x, rgb1.y, rgb1.z, 1.0f};
  v.c2 = Vec4{rgb2.x, rgb2.y, rgb2.z, 1.0f};
  // Without the accent the background takes the first colour; on the accent it takes the second
  // hue stepped by q.
  v.cb = v.accent == 0.0f ? rgb1 : hsl2rgb(in.hsl2.x + in.w2 * qf, in.hsl2.y, in.hsl2.z);
  return v;
}

namespace {
FrameInputs readFrameInputs(float t) {
  FrameInputs in;
  in.t = t;
  in.db = getDoubleBeat();
  const Vec4 a = getHSLACustom(3, 0);
  const Vec4 b = getHSLACustom(3, 4);
  in.hsl1 = Vec3{a.x, a.y, a.z};
  in.hsl2 = Vec3{b.x, b.y, b.z};
  const auto w = values<2>(3, 8);
  in.w1 = w[0];
  in.w2 = w[1];
  return in;
}

void runScene(Scene s, const FrameValues& v, const Materials& m) {
  switch (s) {
    case Scene::AlienOpening: alienkocka_az_elejen(v.x1, -0.25f, v.c1, v.x2, 0.25f, v.c2, m); break;
    case Scene::KnotOpening: modular_az_elejen(v.x1, -0.25f, v.c1, v.x2, 0.25f, v.c2); break;
    case Scene::FractalExhibit: fraktalkocka_kiallas(); break;
    case Scene::TubeExhibit: kiallas1(m); break;
    case Scene::FirstCrusher: zuzda1(m); break;
    case Scene::BubbleExhibit: kiallas2(m); break;
    case Scene::SecondCrusher: zuzda2(m); break;
    case Scene::EndTitle: vegevan(); break;
    case Scene::None: break;
  }
}
}  // namespace

void legeleje() {
  const float t = getMilisecs();
  // Frames with a negative or NaN time draw nothing at all.
  if (!frameRuns(t)) return;
  const Materials& m = materials();
  // The refraction is begun before the inputs are read and finished with the frame values, so the
  // scene and then the overlays are drawn over it.
  beginRefraction();
  const FrameValues v = frameValues(readFrameInputs(t));
  finishRefraction(v, m);
  runScene(sceneAt(v.b), v, m);
  sokpacak();
  csikok();
  noiznemvillanas();
  feheradditivek();
  cintanyerok();
}

}  // namespace scenes
