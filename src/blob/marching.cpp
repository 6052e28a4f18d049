#include "blob/marching.hpp"

#include <limits>

#include "base/failure.hpp"

namespace blob {

namespace {

[[noreturn]] void indexError() { throw base::Failure("Error in array index"); }

using Tris = std::vector<std::array<int32_t, 3>>;
using Edges = std::vector<std::array<int32_t, 2>>;

const std::array<Tris, 16> kFill = {{
    {},
    {{0, 5, 4}},
    {{4, 7, 1}},
    {{0, 5, 7}, {0, 7, 1}},
    {{5, 2, 6}},
    {{0, 2, 6}, {0, 6, 4}},
    {{4, 7, 1}, {5, 2, 6}},
    {{0, 2, 6}, {0, 6, 7}, {0, 7, 1}},
    {{6, 3, 7}},
    {{6, 3, 7}, {0, 5, 4}},
    {{4, 6, 3}, {4, 3, 1}},
    {{0, 5, 1}, {5, 6, 1}, {6, 3, 1}},
    {{5, 2, 3}, {5, 3, 7}},
    {{0, 2, 4}, {4, 2, 7}, {7, 2, 3}},
    {{5, 2, 3}, {4, 5, 3}, {1, 4, 3}},
    {{0, 2, 3}, {0, 3, 1}},
}};

// The saddle of case 9 keeps the cell's centre above the level in the outline (5 -> 6,
// 7 -> 4), although its fill leaves the centre empty.
const std::array<Edges, 16> kContour = {{
    {},
    {{5, 4}},
    {{4, 7}},
    {{5, 7}},
    {{6, 5}},
    {{6, 4}},
    {{6, 5}, {4, 7}},
    {{6, 7}},
    {{7, 6}},
    {{5, 6}, {7, 4}},
    {{4, 6}},
    {{5, 6}},
    {{7, 5}},
    {{7, 4}},
    {{4, 5}},
    {},
}};

// A contour point of one grid edge, computed on first use.
struct EdgePoint {
  bool hasPos = false, hasNormal = false;
  Vec2 pos{}, normal{};
};

// Contour points of all grid edges in one direction: entry (c, k) for c in lo.x..hi.x and
// k in lo.y..hi.y, x major.
class EdgeTable {
 public:
  EdgeTable() = default;  // no edges
  EdgeTable(IntPair lo, IntPair hi) : lo_(lo), height_(static_cast<int64_t>(hi.second) - lo.second + 1) {
    cells_.resize(static_cast<std::size_t>(rangeSize(lo, hi)));
  }
  EdgePoint& at(int64_t c, int64_t k) {
    const int64_t i = (c - lo_.first) * height_ + (k - lo_.second);
    if (c < lo_.first || k < lo_.second || k - lo_.second >= height_ || i < 0 ||
        i >= static_cast<int64_t>(cells_.size()))
      indexError();
    return cells_[static_cast<std::size_t>(i)];
  }

 private:
  IntPair lo_{0, 0};
  int64_t height_ = 0;
  std::vector<EdgePoint> cells_;
};

class Marcher {
 public:
  Marcher(IntPair lo, IntPair hi, const SampleArray& v, const NormalField& normal, float level)
      : lo_(lo),
        hi_(hi),
        v_(v),
        normal_(normal),
        level_(level),
        // Column edges (c, k) -> (c, k + 1); row edges (c, m) -> (c + 1, m). A grid
        // without cells has none.
        columns_(hasCells(lo, hi) ? EdgeTable(lo, {hi.first, hi.second - 1}) : EdgeTable()),
        rows_(hasCells(lo, hi) ? EdgeTable(lo, {hi.first - 1, hi.second}) : EdgeTable()) {}

  static bool hasCells(IntPair lo, IntPair hi) { return hi.first > lo.first && hi.second > lo.second; }

  template <class Visit>
  void walk(Visit&& visit) {
    if (!hasCells(lo_, hi_)) return;
    for (int64_t i = lo_.first; i <= static_cast<int64_t>(hi_.first) - 1; ++i)
      for (int64_t j = lo_.second; j <= static_cast<int64_t>(hi_.second) - 1; ++j) visit(i, j, caseOf(i, j));
  }

  int32_t caseOf(int64_t i, int64_t j) const {
    return (above(i, j) ? 1 : 0) + (above(i + 1, j) ? 2 : 0) + (above(i, j + 1) ? 4 : 0) +
           (above(i + 1, j + 1) ? 8 : 0);
  }

  // Position of point n of cell (i, j).
  Vec2 position(int64_t i, int64_t j, int32_t n) {
    switch (n) {
      case 0: return corner(i, j);
      case 1: return corner(i + 1, j);
      case 2: return corner(i, j + 1);
      case 3: return corner(i + 1, j + 1);
      case 4: case 5: case 6: case 7: return edgePos(i, j, n).pos;
      default: base::patternFail("Effects/Bolb2D:point selection", "case");
    }
  }

  // Contour vertex (position and unit normal) of edge point n of cell (i, j).
  ContourVertex contourVertex(int64_t i, int64_t j, int32_t n) {
    if (n < 4 || n > 7) base::patternFail("Effects/Bolb2D:contour point selection", "case");
    EdgePoint& e = edgePos(i, j, n);
    if (!e.hasNormal) {
      e.normal = normalize(normal_(e.pos));
      e.hasNormal = true;
    }
    return {e.pos, e.normal};
  }

 private:
  float sample(int64_t x, int64_t y) const {
    // Grid points lie within int32 (the loops stay inside the grid's corners).
    return v_.at(static_cast<int32_t>(x), static_cast<int32_t>(y));
  }
  bool above(int64_t x, int64_t y) const { return sample(x, y) > level_; }
  static Vec2 corner(int64_t x, int64_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

  // The edge point's entry with its position filled in.
  EdgePoint& edgePos(int64_t i, int64_t j, int32_t n) {
    const bool column = n == 5 || n == 7;
    const int64_t c = n == 7 ? i + 1 : i;  // column edges: x of the edge
    const int64_t m = n == 6 ? j + 1 : j;  // row edges: y of the edge
    EdgePoint& e = column ? columns_.at(c, j) : rows_.at(i, m);
    if (!e.hasPos) {
      const int64_t ax = c, ay = column ? j : m;
      const int64_t bx = column ? c : i + 1, by = column ? j + 1 : m;
      const double d0 = static_cast<double>(sample(ax, ay)) - level_;
      const double d1 = static_cast<double>(sample(bx, by)) - level_;
      if (d0 * d1 > 0) {
        e.pos = corner(ax, ay);
      } else {
        const double t = d0 / (d0 - d1);
        e.pos = column ? Vec2{static_cast<float>(c), static_cast<float>(static_cast<double>(j) + t)}
                       : Vec2{static_cast<float>(static_cast<double>(i) + t), static_cast<float>(m)};
      }
      e.hasPos = true;
    }
    return e;
  }

  IntPair lo_, hi_;
  const SampleArray& v_;
  const NormalField& normal_;
  float level_;
  EdgeTable columns_, rows_;
};

}  // namespace

int32_t rangeSize(IntPair lo, IntPair hi) {
  const int64_t w = static_cast<int64_t>(hi.first) - lo.first + 1;
  const int64_t h = static_cast<int64_t>(hi.second) - lo.second + 1;
  if (w <= 0 || h <= 0) return 0;
  // Each side is at most 2^32, so the product fits in 64 bits.
  const uint64_t n = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) throw base::Failure("Negative range size");
  return static_cast<int32_t>(n);
}

SampleArray::SampleArray(IntPair lo, IntPair hi)
    : lo_(lo), hi_(hi), height_(static_cast<int64_t>(hi.second) - lo.second + 1) {
  data_.resize(static_cast<std::size_t>(rangeSize(lo, hi)));
}

std::size_t SampleArray::index(int32_t x, int32_t y) const {
  if (x < lo_.first || x > hi_.first || y < lo_.second || y > hi_.second) indexError();
  return static_cast<std::size_t>((static_cast<int64_t>(x) - lo_.first) * height_ + (static_cast<int64_t>(y) - lo_.second));
}

const std::vector<std::array<int32_t, 3>>& bolbQuadLookup(int32_t caseIndex) {
  if (caseIndex < 0 || caseIndex > 15) base::patternFail("Effects/Bolb2D:bolbQuadLookup", "case");
  return kFill[static_cast<std::size_t>(caseIndex)];
}

const std::vector<std::array<int32_t, 2>>& bolbQuadEdgeLookup(int32_t caseIndex) {
  if (caseIndex < 0 || caseIndex > 15) base::patternFail("Effects/Bolb2D:bolbQuadEdgeLookup", "case");
  return kContour[static_cast<std::size_t>(caseIndex)];
}

Blob2D bolb2D_p(IntPair lo, IntPair hi, const SampleArray& values, const NormalField& normal, float level) {
  rangeSize(lo, hi);  // the grid's point count must fit in 32 bits
  Marcher m(lo, hi, values, normal, level);
  Blob2D out;
  m.walk([&](int64_t i, int64_t j, int32_t c) {
    for (const auto& t : bolbQuadLookup(c))
      out.first.push_back({m.position(i, j, t[0]), m.position(i, j, t[1]), m.position(i, j, t[2])});
  });
  m.walk([&](int64_t i, int64_t j, int32_t c) {
    for (const auto& e : bolbQuadEdgeLookup(c))
      out.second.push_back({m.contourVertex(i, j, e[0]), m.contourVertex(i, j, e[1])});
  });
  return out;
}

Blob2D bolb2D(IntPair xrange, IntPair yrange, const Field& field, const NormalField& normal, float level) {
  const IntPair lo{xrange.first, yrange.first}, hi{xrange.second, yrange.second};
  SampleArray values(lo, hi);
  for (int64_t x = lo.first; x <= hi.first; ++x)
    for (int64_t y = lo.second; y <= hi.second; ++y) {
      const auto xi = static_cast<int32_t>(x), yi = static_cast<int32_t>(y);
      values.set(xi, yi, field(Vec2{static_cast<float>(xi), static_cast<float>(yi)}));
    }
  return bolb2D_p(lo, hi, values, normal, level);
}

}  // namespace blob
