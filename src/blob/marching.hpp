// Marching squares: a scalar field sampled at the integer points of a rectangle becomes
// the filled region above an iso level (triangles) and its outline (directed edges with
// unit normals).
//
// Cells are the unit squares of the grid; a cell's points are numbered
//
//     2 --6-- 3        0..3 its corners (i, j), (i + 1, j), (i, j + 1), (i + 1, j + 1)
//     |       |        4..7 the points where the field crosses the level on the bottom,
//     5       7             left, top and right edges
//     |       |
//     0 --4-- 1        (x to the right, y up)
//
// and its case index has bit k set when corner k lies strictly above the level (a sample
// equal to the level or not a number is not above it). Fill triangles are clockwise;
// contour edges keep the region above the level on their right, so outlines run clockwise
// around regions and counter-clockwise around holes.
//
// Pure computation: nothing is kept between calls. The field is sampled once per grid
// point, every contour point's position and normal is computed at most once (shared by the
// two cells of its edge), and the normal function runs only at points that an emitted
// contour edge uses.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "math/vec.hpp"

namespace blob {

// One fill triangle, clockwise.
struct FillTriangle {
  Vec2 a, b, c;
  bool operator==(const FillTriangle&) const = default;
};
// A contour point with its unit normal.
struct ContourVertex {
  Vec2 pos, normal;
  bool operator==(const ContourVertex&) const = default;
};
// One directed contour segment, the region above the level on its right.
struct ContourEdge {
  ContourVertex start, end;
  bool operator==(const ContourEdge&) const = default;
};

using IntPair = std::pair<int32_t, int32_t>;
using Field = std::function<float(Vec2)>;
using NormalField = std::function<Vec2(Vec2)>;
using Blob2D = std::pair<std::vector<FillTriangle>, std::vector<ContourEdge>>;

// Samples over the inclusive index rectangle lo..hi, x the major index: element (x, y) at
// flat position (x - lo.x) * (hi.y - lo.y + 1) + (y - lo.y). Every access checks its index
// ("Error in array index"). The element count is a 32-bit signed number: a rectangle whose
// count does not fit in one fails with "Negative range size"; an empty range holds nothing.
class SampleArray {
 public:
  SampleArray(IntPair lo, IntPair hi);
  IntPair lo() const { return lo_; }
  IntPair hi() const { return hi_; }
  float at(int32_t x, int32_t y) const { return data_[index(x, y)]; }
  void set(int32_t x, int32_t y, float v) { data_[index(x, y)] = v; }

 private:
  std::size_t index(int32_t x, int32_t y) const;
  IntPair lo_, hi_;
  int64_t height_ = 0;
  std::vector<float> data_;
};

// The 32-bit signed element count of an inclusive index rectangle (0 when a range is
// empty); fails with "Negative range size" when it does not fit.
int32_t rangeSize(IntPair lo, IntPair hi);

// Samples `field` at the grid points x0..x1 by y0..y1 and runs bolb2D_p over them.
// Returns (fill, contour).
Blob2D bolb2D(IntPair xrange, IntPair yrange, const Field& field, const NormalField& normal, float level);
// The same over a caller's sample array, which must cover the grid corners lo..hi (it may
// be larger; a lookup outside its own bounds fails with "Error in array index").
Blob2D bolb2D_p(IntPair lo, IntPair hi, const SampleArray& values, const NormalField& normal, float level);

// The fill table's row (point-number triples) and the contour table's row (start, end)
// for a case index; an index outside 0..15 ends the process with the table's failure.
const std::vector<std::array<int32_t, 3>>& bolbQuadLookup(int32_t caseIndex);
const std::vector<std::array<int32_t, 2>>& bolbQuadEdgeLookup(int32_t caseIndex);

}  // namespace blob
