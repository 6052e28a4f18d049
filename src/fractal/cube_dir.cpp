/*
 * Builds the cube fractal's direction tables. alldir turns the sign lists of xs(3) into the eight
 * CubeDirs through listToCubeDir. Each corner's rotation and its inverse are built once into a
 * shared static, indexed by diridx. The axis rotations sit in their own static, indexed by
 * octadiridx. The show functions render signs, directions and lists as text.
 */
#include "fractal/cube_dir.hpp"

#include "base/failure.hpp"

namespace fractal {

namespace {

constexpr Vec3 kAxisY{0.0f, 1.0f, 0.0f};
constexpr Vec3 kAxisZ{0.0f, 0.0f, 1.0f};

// The turn about y that follows the tilt, by the signs of x and z.
float cubeTurn(CubeDir d) {
  const bool px = d.x == Sign::Positive, pz = d.z == Sign::Positive;
  // The angles are pi/4 for (+x, -z), 3pi/4 for (-x, -z), 5pi/4 for (-x, +z) and 7pi/4 for (+x,
  // +z).
  if (px) return pz ? 5.497787f : 0.7853982f;
  return pz ? 3.9269907f : 2.3561945f;
}

float cubeTilt(CubeDir d) { return d.y == Sign::Positive ? kDiagonalTilt : -kDiagonalTilt; }

struct CubeRotations {
  std::array<Mat4, 8> rot, inv;
  CubeRotations() {
    // The constructor calls alldir, so the direction table is built before the rotations.
    for (const CubeDir d : alldir()) {
      const auto k = static_cast<std::size_t>(diridx(d));
      rot[k] = rotm4d(kAxisZ, cubeTilt(d)) * rotm4d(kAxisY, cubeTurn(d));
      // Because (A B)^-1 = B^-1 A^-1, the inverse puts the negated turn first and the negated tilt
      // second.
      inv[k] = rotm4d(kAxisY, -cubeTurn(d)) * rotm4d(kAxisZ, -cubeTilt(d));
    }
  }
};

const CubeRotations& cubeRotations() {
  // A function-local static, built on the first call of cuberot or invcuberot and initialised only
  // once, even when first calls run concurrently.
  static const CubeRotations r;
  return r;
}

}  // namespace

const Mat4& cuberot(CubeDir d) { return cubeRotations().rot[static_cast<std::size_t>(diridx(d))]; }

const Mat4& invcuberot(CubeDir d) { return cubeRotations().inv[static_cast<std::size_t>(diridx(d))]; }

const Mat4& octarot(OctaDir d) {
  static const std::array<Mat4, 6> table = {
      idmtx<Mat4>(),
      rotm4d(kAxisZ, 3.1415927f),
      rotm4d(kAxisZ, 1.5707964f),
      rotm4d(kAxisZ, 4.712389f),
      rotm4d(kAxisY, 1.5707964f),
      rotm4d(kAxisY, 4.712389f),
  };
  // The table follows the enum order PosX, NegX, PosY, NegY, PosZ, NegZ, since octadiridx is the
  // enum's value.
  return table[static_cast<std::size_t>(octadiridx(d))];
}

CubeDir listToCubeDir(std::span<const Sign> signs) {
  if (signs.size() != 3)
    base::patternFail("Effects/Fraktalkocka:238:0-36", "function listToCubeDir");
  return {signs[0], signs[1], signs[2]};
}

std::vector<std::vector<Sign>> xs(int n) {
  // Base case: the two one-sign lists. For example, xs(2) gives [-,-], [-,+], [+,-], [+,+].
  if (n <= 1) return {{Sign::Negative}, {Sign::Positive}};
  const std::vector<std::vector<Sign>> rest = xs(n - 1);
  std::vector<std::vector<Sign>> out;
  out.reserve(2 * rest.size());
  for (const Sign h : {Sign::Negative, Sign::Positive})
    for (const std::vector<Sign>& t : rest) {
      std::vector<Sign> l;
      l.reserve(t.size() + 1);
      l.push_back(h);
      l.insert(l.end(), t.begin(), t.end());
      out.push_back(std::move(l));
    }
  return out;
}

const std::array<CubeDir, 8>& alldir() {
  static const std::array<CubeDir, 8> dirs = [] {
    const std::vector<std::vector<Sign>> lists = xs(3);
    std::array<CubeDir, 8> a;
    // In xs(3), list k reads k in binary with Positive as 1, so position k receives the direction
    // whose diridx is k: (-,-,-) at 0 and (+,+,+) at 7.
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = listToCubeDir(lists[k]);
    return a;
  }();
  return dirs;
}

const std::array<OctaDir, 6>& octadirs() {
  static constexpr std::array<OctaDir, 6> dirs = {OctaDir::PosX, OctaDir::NegX, OctaDir::PosY,
                                                  OctaDir::NegY, OctaDir::PosZ, OctaDir::NegZ};
  return dirs;
}

std::string showSign(Sign s) { return s == Sign::Positive ? "Positive" : "Negative"; }

std::string showCubeDir(CubeDir d, int prec) {
  const std::string s = "CubeDir " + showSign(d.x) + " " + showSign(d.y) + " " + showSign(d.z);
  return prec >= 11 ? "(" + s + ")" : s;
}

std::string showCubeDirs(std::span<const CubeDir> ds) {
  std::string s = "[";
  // Items are joined by commas with no spaces; an empty span gives "[]".
  for (std::size_t i = 0; i < ds.size(); ++i) s += (i ? "," : "") + showCubeDir(ds[i]);
  return s + "]";
}

}  // namespace fractal
