// Backgrounds: the table of the eight crusher backgrounds, the background with zoom and
// fade from the control values, the second crusher's closing flicker and the end title.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace scenes {

// The eight background names, index 0..7; any other index ends the run with the table's
// failure text.
const std::string& standard_hatter(int64_t i);
// The same for an index that may be absent (a non-finite clock): absent also ends the run.
const std::string& standard_hatter(std::optional<int32_t> i);

// Zoom and fade of a background from the two control values (zoom not clamped, fade
// clamped to 0..1, NaN fade gives 1).
struct ZoomFade {
  float zoom, fade;
};
ZoomFade hatterParams(float hz, float hf);
// The end title at music time ms: zoom 1 - 0.02 d, fade max(1 - d / 16, 0) with d the beats
// since beat 440.
ZoomFade vegevanParams(float ms);
// The background index of the closing flicker: floor(ms * 4 * 105 / 60000) mod 8.
std::optional<int32_t> zuzda2vegeIndex(float ms);

// The background `name` with zoom and fade from group 0, slots 4 and 5.
void myhatter(const std::string& name);
void zuzda2vege();
void vegevan();

}  // namespace scenes
