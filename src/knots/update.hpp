// The per-frame knot tube: a 4-D rotation, the stereographic projection and the tube
// mesh rebuilt in the knot's own vertex buffer.
#pragma once
#include <vector>

#include "knots/records.hpp"
#include "math/vec.hpp"
#include "mesh/vtxar.hpp"

namespace knots {

// Turns in the x-w plane by a, then the y-w plane by b, then the z-w plane by c.
Mat4 rotmatrix4D(float a, float b, float c);

// Rotates and projects the knot's frames and rewrites its whole vertex buffer with the
// tube of the given radius; the array returned (stride 24, position and normal, one quad
// strip per frame) lies on that buffer and shows the latest call's tube. Allocates
// nothing once the projection scratch of this thread has grown to the knot's size.
mesh::VtxAr vaModular(const Mat4& rotation, const Modular& knot, float radius);

// The projected frames of a list of frames.
std::vector<Frame3D> to3D_p(const Mat4& rotation, const std::vector<Frame4D>& frames);

}  // namespace knots
