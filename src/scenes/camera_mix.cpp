/*
 * Mixes two eight-value camera settings from the control values, using a mode and a loop count k
 * taken from the beat, and builds the standard camera. campariCoctail reads both settings, and
 * campariCameraOf places each into slots 1..8 of a nine-slot array. campariMix then combines the
 * two arrays slot by slot.
 */
#include "scenes/camera_mix.hpp"

#include <algorithm>
#include <cmath>

#include "scenes/scene_math.hpp"
#include "scenes/services.hpp"

namespace scenes {

int32_t campariIndex(int32_t db, int32_t p, int32_t q) { return gimmeTempoOf(db, p, q); }

std::size_t campariMix(Campari mode, int32_t k, std::span<const float> c1, std::span<const float> c2,
                       std::span<float> out) {
  // Independent mode copies the whole first array on even k and the whole second array on odd k.
  // out must be at least as long as the copied array.
  const bool even = (k % 2) == 0;
  if (mode == Campari::Independent) {
    const std::span<const float> src = even ? c1 : c2;
    std::copy(src.begin(), src.end(), out.begin());
    return src.size();
  }
  // The mixing modes cover only the shorter input's length.
  const std::size_t n = std::min(c1.size(), c2.size());
  const float kf = static_cast<float>(k);
  for (std::size_t i = 0; i < n; ++i) {
    const float w = c2[i];
    float g = w;
    // For c1 = 2 and c2 = 0.5 at k = 3, FirstPlusMinusSecond gives 1.5, FirstOrFirstPlusSecond
    // gives 2.5 and FirstPlusLoopTimesSecond gives 3.5.
    switch (mode) {
      case Campari::FirstPlusMinusSecond: g = even ? w : -w; break;
      case Campari::FirstOrFirstPlusSecond: g = even ? 0.0f : w; break;
      case Campari::FirstPlusLoopTimesSecond: g = w * kf; break;
      case Campari::Independent: break;
    }
    out[i] = c1[i] + g;
  }
  return n;
}

std::array<float, 9> campariCameraOf(Campari mode, int32_t k, const std::array<float, 8>& c1,
                                     const std::array<float, 8>& c2) {
  std::array<float, 9> a{}, b{}, out{};
  // The values go to slots 1..8, so slot 0 stays 0 in every mode.
  std::copy(c1.begin(), c1.end(), a.begin() + 1);
  std::copy(c2.begin(), c2.end(), b.begin() + 1);
  campariMix(mode, k, a, b, out);
  return out;
}

std::array<float, 9> campariCoctail(Campari mode, int32_t p, int32_t q) {
  const auto c1 = values<8>(0, 8);
  const auto c2 = values<8>(0, 16);
  return campariCameraOf(mode, campariIndex(getDoubleBeat(), p, q), c1, c2);
}

Campari toCampari(float x) {
  // x = -0.5 gives FirstPlusMinusSecond, x = 0 gives FirstOrFirstPlusSecond and x = 0.5 gives
  // FirstPlusLoopTimesSecond. A floor of 0, 4 or more, a negative floor, or an absent result gives
  // Independent.
  const std::optional<double> n = fx::floorWhole(2.0f * (x + 1.0f));
  if (n == 1.0) return Campari::FirstPlusMinusSecond;
  if (n == 2.0) return Campari::FirstOrFirstPlusSecond;
  if (n == 3.0) return Campari::FirstPlusLoopTimesSecond;
  return Campari::Independent;
}

// Reads nine values from group 0 starting at slot 7, with no pre-action; only the far plane is
// left to the caller.
Mat4 stdcamera(float far) { return camera_pp(values<9>(0, 7), PreAction{}, 1.0f, far); }

}  // namespace scenes
