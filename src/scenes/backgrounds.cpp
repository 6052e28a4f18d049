/*
 * Turns clock and control values into a background choice with its zoom and fade, then draws it
 * through hatter. Any lookup outside the eight-entry table ends the run through one shared pattern
 * failure, whether the index is out of range or absent.
 */
#include "scenes/backgrounds.hpp"

#include <array>

#include "base/failure.hpp"
#include "scenes/scene_math.hpp"
#include "scenes/services.hpp"

namespace scenes {

namespace {
const std::array<std::string, 8> kBackgrounds = {"hatter15.png",     "hatterfin01.png", "hatterfin05.png",
                                                 "hatterfin12.png",  "hatterfin13c.png", "hatterfin08.png",
                                                 "hatterfin06.png",  "hatter24.png"};
[[noreturn]] void noBackground() { base::patternFail("Effects/Demo:(397,24)-(405,26)", "function standard_hatter"); }
}  // namespace

const std::string& standard_hatter(int64_t i) {
  // Both ends are checked: -1 or 8 fail, while 0..7 return a reference into the static table that
  // stays valid for the whole run.
  if (i < 0 || i > 7) noBackground();
  return kBackgrounds[static_cast<std::size_t>(i)];
}

const std::string& standard_hatter(std::optional<int32_t> i) {
  if (!i) noBackground();
  return standard_hatter(int64_t{*i});
}

ZoomFade hatterParams(float hz, float hf) {
  const float zoom = 0.5f * (hz + 1.0f);
  const float f = 0.5f * (hf + 1.0f);
  // f != f is true only for NaN, which gives full fade. For example, hf = -1 gives 0, hf = 0 gives
  // 0.5, and hf = 3 is clamped to 1.
  const float fade = (f > 1.0f || f != f) ? 1.0f : (f <= 0.0f ? 0.0f : f);
  return {zoom, fade};
}

ZoomFade vegevanParams(float ms) {
  const float d = sceneBeats(ms) - 440.0f;
  const float zoom = 1.0f - 0.02f * d;
  const float f = 1.0f - d / 16.0f;
  // At beat 440 zoom and fade are both 1. Eight beats later zoom is 0.84 and fade is 0.5. From
  // beat 456 on, fade stays 0. Before beat 440 both values exceed 1 and are not clamped.
  return {zoom, f >= 0.0f ? f : 0.0f};
}

std::optional<int32_t> zuzda2vegeIndex(float ms) { return floorWholeMod(sceneBeats(ms, 4.0f), 8); }

void myhatter(const std::string& name) {
  const auto v = values<2>(0, 4);
  const ZoomFade zf = hatterParams(v[0], v[1]);
  hatter(name, zf.zoom, zf.fade);
}

// A non-finite clock gives an absent index, which ends the run in the optional overload.
void zuzda2vege() { myhatter(standard_hatter(zuzda2vegeIndex(getMilisecs()))); }

void vegevan() {
  const ZoomFade zf = vegevanParams(getMilisecs());
  hatter("endtitle.jpg", zf.zoom, zf.fade);
}

}  // namespace scenes
