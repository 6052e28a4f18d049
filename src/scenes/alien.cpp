/*
 * Builds the alien cube's geometry from the bottom up. arcPiece places one box of an arm,
 * mkAlienArc puts a bevelled box into n + 1 such places, and mkAlienSide joins four arms turned by
 * quarter turns and lifts them onto z = 1. mkAlienCube then turns copies of that face onto the
 * sides by thirds of a turn about the main diagonal. Each level ends in one vaConcat, so every
 * result is a single vertex array. Each builder that takes a count checks it first.
 */
#include "scenes/alien.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "math/vec.hpp"
#include "mesh/objects.hpp"
#include "mesh/ops.hpp"
#include "scenes/scene_math.hpp"

namespace scenes {

namespace {
constexpr Vec3 kZAxis{0.0f, 0.0f, 1.0f};

// Each builder refuses a count below 1 under its own name (an arm of 0 would divide by zero).
void requireCount(int32_t n, const char* who) {
  if (n < 1) throw base::Failure(std::string(who) + ": the box count " + std::to_string(n) + " is below 1");
}

// The placement of box i of an arm: scale, then turn about z, then move.
Mat4 arcPiece(int32_t i, int32_t n, float s) {
  // t runs from 0 for the first box to 1 for the last, so u runs from 0 up to 4(e^0.65 - 1), about
  // 3.66.
  const float t = static_cast<float>(i) / static_cast<float>(n);
  const float u = 4.0f * (std::exp(0.65f * t) - 1.0f);
  const Mat4 R = m4_rotate(s * (0.2f * std::sqrt(t) + u), kZAxis);
  // As u grows, all three scale factors and the radius r shrink exponentially, z least and x most,
  // so boxes flatten as they move inward.
  const Mat4 S = diag(Vec4{std::exp(-1.15f * u), std::exp(-0.65f * u), std::exp(-0.1f * u), 1.0f});
  // At i = 0, u is 0, so r is sqrt 2 and theta is ±pi/4: the first box sits at the face corner (1,
  // ±1).
  const float r = std::sqrt(2.0f) * std::exp(-1.2f * u);
  const float theta = s * (u + 0.7853982f);
  const Mat4 T = m4_translate(Vec3{r * std::cos(theta), r * std::sin(theta), 0.0f});
  return S * R * T;
}
}  // namespace

mesh::VtxAr mkAlienArc(bool boxFlag, int32_t n, bool turn) {
  requireCount(n, "mkAlienArc");
  // The sign flips both the turn angle and the placement angle, which gives the mirrored arm
  // starting at (1, -1) and winding the other way.
  const float s = turn ? 1.0f : -1.0f;
  const mesh::VtxAr box = mesh::vaCuboidNice_p(boxFlag, 0.1f, 0.1f, 0.1f, 0.025f);
  std::vector<mesh::VtxAr> pieces;
  pieces.reserve(static_cast<std::size_t>(n) + 1);
  // i runs from 0 to n inclusive, so an arm has n + 1 boxes and the last box has t = 1.
  for (int32_t i = 0; i <= n; ++i) {
    const Mat4 M = arcPiece(i, n, s);
    pieces.push_back(mesh::vaCopyAnd(box, [&](const mesh::VtxAr& c) { return mesh::vaAct4(M, c); }));
  }
  return mesh::vaConcat(pieces);
}

mesh::VtxAr mkAlienSide(bool boxFlag, int32_t n, bool turn) {
  requireCount(n, "mkAlienSide");
  std::vector<mesh::VtxAr> arms;
  arms.reserve(4);
  for (int32_t i = 0; i < 4; ++i) {
    const float angle = static_cast<float>(i) * kPi / 2.0f;
    arms.push_back(mesh::vaAct4(m4_rotate(angle, kZAxis), mkAlienArc(boxFlag, n, turn)));
  }
  return mesh::vaAct4v(m4_translate(Vec3{0.0f, 0.0f, 1.0f}), mesh::vaConcat(arms));
}

mesh::VtxAr mkAlienCube(bool boxFlag, int32_t n) {
  requireCount(n, "mkAlienCube");
  const Vec3 diagonal = normalize(Vec3{1.0f, 1.0f, 1.0f});
  // A third of a turn about the normalized (1, 1, 1) axis permutes the coordinate axes cyclically,
  // so three turns of one face cover three sides.
  auto turn = [&](int32_t i) { return m4_rotate(static_cast<float>(i) * 2.0f * kPi / 3.0f, diagonal); };
  std::vector<mesh::VtxAr> sides;
  sides.reserve(6);
  for (int32_t i = 0; i < 3; ++i) sides.push_back(mesh::vaAct4(turn(i), mkAlienSide(boxFlag, n, true)));
  for (int32_t i = 0; i < 3; ++i)
    sides.push_back(mesh::vaScale(Vec3{-1.0f, -1.0f, -1.0f}, mesh::vaAct4(turn(i), mkAlienSide(!boxFlag, n, false))));
  return mesh::vaConcat(sides);
}

mesh::VtxAr mkDoubleAlien() {
  const mesh::VtxAr outer = mkAlienCube(false, kAlienCount);
  // The factor -0.75 both shrinks the second cube and reflects it through the origin, so it sits
  // inside the outer cube of edge 2.
  const mesh::VtxAr inner = mesh::vaScale(Vec3{-0.75f, -0.75f, -0.75f}, mkAlienCube(true, kAlienCount));
  return mesh::vaConcat({outer, inner});
}

mesh::VtxAr mkSingleAlien() { return mkAlienCube(false, kAlienCount); }

mesh::VtxAr mkCubeCircle(int32_t n) {
  requireCount(n, "mkCubeCircle");
  const mesh::VtxAr box = mesh::vaCuboid_p(false, 0.1f, 0.1f, 0.1f);
  const Vec3 tumbleAxis = normalize(Vec3{1.0f, 2.0f, 3.0f});
  std::vector<mesh::VtxAr> boxes;
  boxes.reserve(static_cast<std::size_t>(n));
  // i runs from 0 to n - 1, so no box repeats the first position. Box i's tumble angle is i
  // radians, not a fraction of a circle, so the tumble varies irregularly from box to box.
  for (int32_t i = 0; i < n; ++i) {
    const float fi = static_cast<float>(i);
    const Mat4 M = m4_rotate(fi, tumbleAxis) * m4_translate(Vec3{0.7f, 0.0f, 0.0f}) *
                   m4_rotate(2.0f * kPi * fi / static_cast<float>(n), kZAxis);
    boxes.push_back(mesh::vaCopyAnd(box, [&](const mesh::VtxAr& c) { return mesh::vaAct4(M, c); }));
  }
  return mesh::vaConcat(boxes);
}

}  // namespace scenes
