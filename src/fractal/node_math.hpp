// The matrix work of one fractal node, in double precision.
//
// A frame of the live fractal forms about 2,500 Mat4 products and 1,400 axis rotations.
// These are the product and rotation formulas of math/vec.hpp term for term, in the same
// order, each entry rounded to float once; only the intermediate precision differs
// (double here, long double there: a product of two floats is exact in both, and the
// float entries agree to the last bit but for rare ties). That keeps the frame build within its time
// budget.
#pragma once
#include "math/vec.hpp"

namespace fractal::node_math {

// a .*. b: vector i of the result is (vector i of a) .* b; a is applied first.
Mat4 mul(const Mat4& a, const Mat4& b);

// The rotation by t about the unit axis k (right-hand rule, row vectors): as rotm4d k t.
Mat4 rot(Vec3 k, float t);

}  // namespace fractal::node_math
