// Random vectors and unit normals.
//
// A generator is an immutable value: any type G with
//     std::pair<float, G> G::uniformR(float lo, float hi) const
// giving a float uniformly distributed over the closed interval between the bounds and the
// generator after the draw. Every draw continues from the generator the previous one
// returned; nothing is split. StdGen is the generator of this library; one process-wide
// StdGen lives in a locked cell, seeded on first use.
//
//   randomR<T>({lo, hi}, g)    components x, y, z, w drawn in this order between lo and hi
//   random<T>(g)               randomR with every bound -1 .. 1
//   randomRs / randoms         endless streams of those draws (element k+1 continues from k)
//   randomRGlobal / randomGlobal   one draw from the process-wide generator, replacing it
//   rndNormal3(g)              a random unit Normal3 (T = Normal3 ignores any range)
#pragma once

#include <concepts>
#include <functional>
#include <cstdint>
#include <utility>

#include "base/splitmix.hpp"
#include "math/vec.hpp"

template <class G>
concept FloatGen = requires(const G& g, float lo, float hi) {
  { g.uniformR(lo, hi) } -> std::same_as<std::pair<float, G>>;
};

// splitmix64 stepped as a value.
struct StdGen {
  std::uint64_t state = 0;

  std::pair<std::uint64_t, StdGen> next64() const {
    const std::uint64_t s = state + base::splitmixGamma;
    return {base::splitmixMix(s), StdGen{s}};
  }
  // Uniform over [min(lo, hi), max(lo, hi)], both ends included; lo == hi gives lo exactly.
  std::pair<float, StdGen> uniformR(float lo, float hi) const {
    const auto [bits, g] = next64();
    const double u = static_cast<double>(bits >> 40) / 16777215.0;  // 24 bits over [0, 1]
    float v = static_cast<float>(static_cast<double>(lo) +
                                 u * (static_cast<double>(hi) - static_cast<double>(lo)));
    const float a = lo < hi ? lo : hi, b = lo < hi ? hi : lo;
    if (v < a) v = a;
    if (v > b) v = b;
    return {v, g};
  }
  bool operator==(const StdGen&) const = default;
};

// ---- box draws

template <class T, FloatGen G>
  requires std::is_same_v<T, Vec2>
std::pair<T, G> randomR(const std::pair<T, T>& r, const G& g0) {
  const auto [x, g1] = g0.uniformR(r.first.x, r.second.x);
  const auto [y, g2] = g1.uniformR(r.first.y, r.second.y);
  return {Vec2{x, y}, g2};
}
template <class T, FloatGen G>
  requires std::is_same_v<T, Vec3>
std::pair<T, G> randomR(const std::pair<T, T>& r, const G& g0) {
  const auto [x, g1] = g0.uniformR(r.first.x, r.second.x);
  const auto [y, g2] = g1.uniformR(r.first.y, r.second.y);
  const auto [z, g3] = g2.uniformR(r.first.z, r.second.z);
  return {Vec3{x, y, z}, g3};
}
template <class T, FloatGen G>
  requires std::is_same_v<T, Vec4>
std::pair<T, G> randomR(const std::pair<T, T>& r, const G& g0) {
  const auto [x, g1] = g0.uniformR(r.first.x, r.second.x);
  const auto [y, g2] = g1.uniformR(r.first.y, r.second.y);
  const auto [z, g3] = g2.uniformR(r.first.z, r.second.z);
  const auto [w, g4] = g3.uniformR(r.first.w, r.second.w);
  return {Vec4{x, y, z, w}, g4};
}

// A random unit normal: a point of the cube [-1, 1]^3, drawn again while its length is
// at most the float nearest 0.01, scaled by the reciprocal of its length rounded to float.
template <FloatGen G>
std::pair<Normal3, G> rndNormal3(const G& g0) {
  using vecmath_detail::L;
  using vecmath_detail::r32;
  G g = g0;
  for (;;) {
    const auto [v, g1] =
        randomR<Vec3>({Vec3{-1.0f, -1.0f, -1.0f}, Vec3{1.0f, 1.0f, 1.0f}}, g);
    g = g1;
    const long double len = std::sqrt((L(v.x) * v.x + L(v.y) * v.y) + L(v.z) * v.z);
    if (len > L(0.01f)) {
      const long double r = 1.0L / L(r32(len));
      return {Normal3{r32(v.x * r), r32(v.y * r), r32(v.z * r)}, g};
    }
  }
}

template <class T, FloatGen G>
  requires std::is_same_v<T, Normal3>
std::pair<T, G> randomR(const std::pair<T, T>& /*ignored*/, const G& g) {
  return rndNormal3(g);
}

template <class T>
struct RandomBounds;
template <>
struct RandomBounds<Vec2> {
  static constexpr Vec2 lo{-1.0f, -1.0f}, hi{1.0f, 1.0f};
};
template <>
struct RandomBounds<Vec3> {
  static constexpr Vec3 lo{-1.0f, -1.0f, -1.0f}, hi{1.0f, 1.0f, 1.0f};
};
template <>
struct RandomBounds<Vec4> {
  static constexpr Vec4 lo{-1.0f, -1.0f, -1.0f, -1.0f}, hi{1.0f, 1.0f, 1.0f, 1.0f};
};

template <class T, FloatGen G>
std::pair<T, G> random(const G& g) {
  if constexpr (std::is_same_v<T, Normal3>) {
    return rndNormal3(g);
  } else {
    return randomR<T>({RandomBounds<T>::lo, RandomBounds<T>::hi}, g);
  }
}

// ---- endless streams: element k + 1 is drawn from the generator element k left.

template <class T, FloatGen G>
class RandomStream {
 public:
  RandomStream(std::pair<T, T> range, bool bounded, G g)
      : range_(range), bounded_(bounded), g_(g) {}
  T next() {
    auto [v, g] = bounded_ ? randomR<T>(range_, g_) : random<T>(g_);
    g_ = g;
    return v;
  }
  const G& generator() const { return g_; }

 private:
  std::pair<T, T> range_;
  bool bounded_;
  G g_;
};

template <class T, FloatGen G>
RandomStream<T, G> randomRs(const std::pair<T, T>& r, const G& g) {
  return RandomStream<T, G>(r, true, g);
}
template <class T, FloatGen G>
RandomStream<T, G> randoms(const G& g) {
  return RandomStream<T, G>({}, false, g);
}

// ---- the process-wide generator

// Runs f on the current generator and puts back the generator it returns, as one step
// under the cell's lock. The cell is seeded from std::random_device on first use.
void withGlobalGen(const std::function<StdGen(const StdGen&)>& f);
StdGen getGlobalGen();
void setGlobalGen(StdGen g);

template <class T>
T randomRGlobal(const std::pair<T, T>& r) {
  T out{};
  withGlobalGen([&](const StdGen& g) {
    auto [v, g1] = randomR<T>(r, g);
    out = v;
    return g1;
  });
  return out;
}
template <class T>
T randomGlobal() {
  T out{};
  withGlobalGen([&](const StdGen& g) {
    auto [v, g1] = random<T>(g);
    out = v;
    return g1;
  });
  return out;
}
