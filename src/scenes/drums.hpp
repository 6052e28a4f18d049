// The music's drum and cymbal hits as constant tables, shared by the pictures
// and by the music generator so that the two can never drift apart.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace scenes {

// Length of the 16-beat drum pattern and of the 32-beat drum cycle in ms
// (105 beats per minute), computed in 32-bit float: multiply first, then divide.
inline constexpr float ustdob_period_1 = 16.0f * 60000.0f / 105.0f;
inline constexpr float ustdob_period_2 = 32.0f * 60000.0f / 105.0f;

// Left-hand hits of the 16-beat pattern in ms: twelve values, then the first
// six of them shifted by 6857 ms.
inline constexpr std::array<float, 18> ustdob_left = {
    0.0f,    571.0f,  857.0f,  1857.0f, 2000.0f, 2143.0f,
    4571.0f, 5143.0f, 5429.0f, 6429.0f, 6571.0f, 6714.0f,
    0.0f + 6857.0f,    571.0f + 6857.0f,  857.0f + 6857.0f,
    1857.0f + 6857.0f, 2000.0f + 6857.0f, 2143.0f + 6857.0f};

// Right-hand hits of the 16-beat pattern in ms.
inline constexpr std::array<float, 6> ustdob_right = {2286.0f, 2571.0f, 2714.0f,
                                                      3000.0f, 3143.0f, 4000.0f};

namespace detail {
// The list a followed by the list b.
template <std::size_t A, std::size_t B>
constexpr std::array<float, A + B> concat(const std::array<float, A>& a, const std::array<float, B>& b) {
  std::array<float, A + B> out{};
  for (std::size_t i = 0; i < A; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < B; ++i) out[A + i] = b[i];
  return out;
}
}  // namespace detail

// All hits of one pattern: the left-hand list followed by the right-hand list
// (not sorted).
inline constexpr std::array<float, 24> osszesdob = detail::concat(ustdob_left, ustdob_right);

namespace detail {
constexpr std::array<float, 48> cycleHits() {
  std::array<float, 48> a{};
  for (std::size_t i = 0; i < osszesdob.size(); ++i) {
    a[i] = osszesdob[i];
    a[osszesdob.size() + i] = osszesdob[i] + ustdob_period_1;
  }
  return a;
}
}  // namespace detail

// The 32-beat cycle: the pattern, then the pattern once more shifted by one
// pattern length, in the same order.
inline constexpr std::array<float, 48> osszesdob2x = detail::cycleHits();

// Cymbal hits in beats of the whole piece.
inline constexpr std::array<float, 8> cindata1 = {96, 176, 208, 240, 256, 336, 368, 400};
inline constexpr std::array<float, 5> cindata2 = {408, 416, 424, 428, 432};
inline constexpr std::array<float, 13> cindata = detail::concat(cindata1, cindata2);

// Length of the flash window after a cymbal hit, in beats.
inline constexpr float cinlength = 2.0f;

// The phase in [0, 1] within the flash window of the cymbal that x (beats)
// falls into, or nothing. The list must be ascending: the walk stops at the
// first cymbal that has not started yet.
std::optional<float> cinsearch(float x, std::span<const float> cymbals);

// True when the position of t (ms) in the 16-beat pattern lies in the
// right-hand section, 2286 to 4571 ms, both ends inclusive.
bool jobboldalon_van_e(float t);

}  // namespace scenes
