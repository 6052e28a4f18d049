#include "fx/beat.hpp"

#include <cmath>
#include <limits>

#include "base/clock.hpp"
#include "base/helpers.hpp"
#include "timeline/engine.hpp"

namespace fx {

float beatPosition(float t, float x) {
  using ld = long double;
  // t * x is exact in long double, and so is its product with 105; the division rounds
  // once to the 64-bit significand, then once more to a float.
  const ld v = ((static_cast<ld>(t) * static_cast<ld>(x)) * 105.0L) / 60000.0L;
  return static_cast<float>(v);
}

float sceneBeats(float t, float r) { return ((t * r) * 105.0f) / 60000.0f; }

float ffrac(float x) { return base::fracf(x); }
double ffrac(double x) { return base::frac(x); }

int32_t floorToInt32(float v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(static_cast<double>(v));
  if (f < -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (f > 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(f);
}

int64_t floorToInt64(float v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(static_cast<double>(v));
  if (f < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  if (f >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(f);
}

std::optional<double> floorWhole(float v) {
  if (!std::isfinite(v)) return std::nullopt;
  // Adding zero turns a floor of -0 into 0.
  return std::floor(static_cast<double>(v)) + 0.0;
}

std::optional<int32_t> floorWholeMod(float v, int32_t m) {
  const std::optional<double> n = floorWhole(v);
  if (!n || m <= 0) return std::nullopt;
  // The remainder of two whole doubles is exact.
  double r = std::fmod(*n, static_cast<double>(m));
  if (r < 0.0) r += m;
  return static_cast<int32_t>(r);
}

int32_t beatOfDoubleBeat(int32_t d) { return static_cast<int32_t>(floorDiv(d, 2)); }

float getBeatF(float x) { return beatPosition(base::getMilisecs(), x); }
int32_t getBeat_p(float x) { return floorToInt32(getBeatF(x)); }
int64_t getBeat_pWide(float x) { return floorToInt64(getBeatF(x)); }
std::optional<double> getBeat_pWhole(float x) { return floorWhole(getBeatF(x)); }
float getModuloBeat_p(float x) { return ffrac(getBeatF(x)); }
float getModuloBeat() { return getModuloBeat_p(1.0f); }
int32_t getDoubleBeat() { return timeline::getDoubleBeatCount(); }
int32_t getBeat() { return beatOfDoubleBeat(getDoubleBeat()); }

}  // namespace fx
