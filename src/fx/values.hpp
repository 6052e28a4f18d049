// Control values read into a fixed array: the reads of the toolkit know their counts,
// so a frame's reads need no heap memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "timeline/engine.hpp"

namespace fx {

template <std::size_t N>
struct Values {
  std::array<float, N> v{};
  Values(int32_t group, int32_t first) { timeline::getValuesInto(group, first, std::span<float>(v)); }
  operator std::span<const float>() const { return std::span<const float>(v); }  // NOLINT
  float operator[](std::size_t i) const { return v[i]; }
};

// Each value mapped by to01 (clamped to 0..1).
template <std::size_t N>
struct Values01 : Values<N> {
  Values01(int32_t group, int32_t first) : Values<N>(group, first) {
    for (float& x : this->v) x = timeline::to01(x);
  }
};

}  // namespace fx
