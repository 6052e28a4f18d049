// Camera mixing: two camera control sets combined, in time with the beat, into the nine
// values the toolkit camera takes.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "math/vec.hpp"

namespace scenes {

// The four ways of mixing set 1 (c1) and set 2 (c2) with the beat counter k.
enum class Campari : int32_t {
  Independent,               // c1 when k is even, c2 when k is odd
  FirstPlusMinusSecond,      // c1 + c2 when k is even, c1 - c2 when k is odd
  FirstOrFirstPlusSecond,    // c1 when k is even, c1 + c2 when k is odd
  FirstPlusLoopTimesSecond,  // c1 + k c2
};

// The beat counter k = (db div p) mod q of the half-beat counter db.
int32_t campariIndex(int32_t db, int32_t p, int32_t q);

// The mixing rule on two lists with the counter k. Independent hands back one list whole;
// the other modes write the elementwise sums up to the shorter list. Returns the number of
// values written into out (which must hold as many as the longer list).
std::size_t campariMix(Campari mode, int32_t k, std::span<const float> c1, std::span<const float> c2,
                       std::span<float> out);

// The nine camera values for the counter k: 0 for the unused horizon slot, then the mix of
// the two eight-value sets.
std::array<float, 9> campariCameraOf(Campari mode, int32_t k, const std::array<float, 8>& c1,
                                     const std::array<float, 8>& c2);

// The same from the frame's control values (group 0, slots 8..15 then 16..23) and the
// half-beat counter, read in this order.
std::array<float, 9> campariCoctail(Campari mode, int32_t p, int32_t q);

// The mode chosen by n = floor(2 (x + 1)): 1, 2, 3 give the three mixing modes, every
// other value (and a non-finite x) Independent.
Campari toCampari(float x);

// The camera of the plain camera values (group 0, slots 7..15), no pre-action, near 1.0.
Mat4 stdcamera(float far);

}  // namespace scenes
