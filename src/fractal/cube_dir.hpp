// The corner directions of a cube and the rotations that go with them: the vocabulary of
// the cube fractal. Every element of the fractal sits in one of the eight corner
// directions of its parent and is turned towards it.
//
// All operations are pure. The constant tables (alldir, the cuberot and octarot
// matrices) are computed once, on first use.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "math/vec.hpp"

namespace fractal {

enum class Sign : std::uint8_t { Positive, Negative };

// A corner direction (+-1, +-1, +-1): three signs, x first. Equality compares x, y, z in
// this order.
struct CubeDir {
  Sign x = Sign::Positive, y = Sign::Positive, z = Sign::Positive;
  bool operator==(const CubeDir&) const = default;
};

// An axis direction, positions 0 to 5.
enum class OctaDir : std::uint8_t { PosX, NegX, PosY, NegY, PosZ, NegZ };

// Positive gives 1.0, Negative -1.0.
inline float sign(Sign s) { return s == Sign::Positive ? 1.0f : -1.0f; }
// The other sign.
inline Sign opdir(Sign s) { return s == Sign::Positive ? Sign::Negative : Sign::Positive; }
// The diagonally opposite corner: every sign flipped.
inline CubeDir opposite(CubeDir d) { return {opdir(d.x), opdir(d.y), opdir(d.z)}; }
// The corner as a vector of +-1.0.
inline Vec3 dirv(CubeDir d) { return {sign(d.x), sign(d.y), sign(d.z)}; }
// f times each sign, one float product per component.
inline Vec3 dirv_p(float f, CubeDir d) { return {f * sign(d.x), f * sign(d.y), f * sign(d.z)}; }
// 4 [x positive] + 2 [y positive] + [z positive]: 0 for (-, -, -), 7 for (+, +, +).
inline std::int32_t diridx(CubeDir d) {
  return 4 * (d.x == Sign::Positive) + 2 * (d.y == Sign::Positive) + (d.z == Sign::Positive);
}
inline std::int32_t octadiridx(OctaDir d) { return static_cast<std::int32_t>(d); }

// The tilt of a cube diagonal above a face plane, one float step above the float
// nearest atan(1 / sqrt 2).
inline constexpr float kDiagonalTilt = 0.61547977f;

// The rotation that turns the +x axis onto the unit diagonal towards d: a tilt about z,
// then a turn about y.
const Mat4& cuberot(CubeDir d);
// Its inverse: the same angles negated, in the reverse order.
const Mat4& invcuberot(CubeDir d);
// A fixed rotation per axis direction, carrying +x onto that axis (PosZ onto -z and NegZ
// onto +z, the y-axis turns running the other way).
const Mat4& octarot(OctaDir d);

// Exactly three signs, x, y, z; any other length ends the process.
CubeDir listToCubeDir(std::span<const Sign> signs);
// Every sign list of length max(n, 1), Negative before Positive, the first sign varying
// slowest.
std::vector<std::vector<Sign>> xs(int n);
// The eight corner directions, the one with diridx k at position k.
const std::array<CubeDir, 8>& alldir();
// PosX, NegX, PosY, NegY, PosZ, NegZ.
const std::array<OctaDir, 6>& octadirs();

template <class T>
constexpr T sq(T x) {
  return x * x;
}

// Text forms: "Positive", "CubeDir Positive Negative Positive" (in parentheses at
// precedence 11 or more, as the argument of another constructor) and "[a,b]" lists.
std::string showSign(Sign s);
std::string showCubeDir(CubeDir d, int prec = 0);
std::string showCubeDirs(std::span<const CubeDir> ds);

}  // namespace fractal
