// Directions spread nearly evenly over the unit sphere: 80 in single precision and 160 in
// double precision, each table in a shuffled order, with no symmetry and no opposite
// pairs, and the 80 as Vec3 values. The numbers are constants of the build, written as
// the shortest decimal of a single-precision number (the 160 hold the double nearest to
// that decimal); tools/spheretables generates them.
#pragma once
#include <array>

#include "math/vec.hpp"

namespace blob {

extern const std::array<std::array<float, 3>, 80> nyolcvan;
extern const std::array<std::array<double, 3>, 160> szazhatvan;

// The entries of nyolcvan as Vec3, unchanged and in order; made on first use.
inline const std::array<Vec3, 80>& kozeppontok() {
  static const std::array<Vec3, 80> v = [] {
    std::array<Vec3, 80> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Vec3{nyolcvan[i][0], nyolcvan[i][1], nyolcvan[i][2]};
    return out;
  }();
  return v;
}

}  // namespace blob
