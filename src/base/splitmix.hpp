// splitmix64: the one small generator behind the program's random streams.
#pragma once
#include <cstdint>

namespace base {

inline constexpr std::uint64_t splitmixGamma = 0x9E3779B97F4A7C15ull;

// The output for the state `s` (the state after its increment by the gamma).
constexpr std::uint64_t splitmixMix(std::uint64_t s) {
  std::uint64_t z = s;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace base
