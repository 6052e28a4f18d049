// Alien cube geometry: a cube of edge 2 whose six faces each carry four spiral arms of
// small bevelled boxes that shrink, flatten and turn as they wind in toward the face
// centre; the double cube holds a smaller, point-mirrored cube inside. Built once, at
// start-up; every result owns a new buffer of position-and-normal vertices.
#pragma once
#include <cstdint>

#include "mesh/vtxar.hpp"

namespace scenes {

// The count of boxes per arm minus one in every cube of the show.
inline constexpr int32_t kAlienCount = 26;

// One arm of n + 1 boxes from the corner (1, 1) (turn true) or (1, -1) (turn false) of
// the face in toward its centre, in the plane z = 0. The box flag is the bevelled box's
// winding flag. n must be at least 1.
mesh::VtxAr mkAlienArc(bool boxFlag, int32_t n, bool turn);
// One face: four arms turned by quarter turns about z, lifted to z = 1.
mesh::VtxAr mkAlienSide(bool boxFlag, int32_t n, bool turn);
// Six faces: three built with the flag and turned onto +z, +x, +y, three with the flag
// negated and the turn false, turned the same way and reflected through the origin.
mesh::VtxAr mkAlienCube(bool boxFlag, int32_t n);
// The cube (flag false) joined with the cube of flag true scaled by -0.75.
mesh::VtxAr mkDoubleAlien();
// mkAlienCube(false, 26).
mesh::VtxAr mkSingleAlien();

// A ring of n small boxes (n >= 1) on the circle of radius 0.7 about z, box i at the
// angle 2 pi i / n and tumbled by i radians about (1, 2, 3).
mesh::VtxAr mkCubeCircle(int32_t n);

}  // namespace scenes
