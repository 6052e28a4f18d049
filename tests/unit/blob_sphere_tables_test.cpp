// The generated direction tables meet every property they promise, measured here in
// double precision on the stored values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "blob/sphere_tables.hpp"

using namespace blob;

namespace {

using D3 = std::array<double, 3>;

double dotd(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double lend(const D3& a) { return std::sqrt(dotd(a, a)); }
D3 subd(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
D3 crossd(const D3& a, const D3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The clamp keeps the cosine inside [-1, 1], since a rounded quotient just beyond it would make
// acos return NaN; the result lies in 0 .. 180.
double degrees(const D3& a, const D3& b) {
  return std::acos(std::clamp(dotd(a, b) / (lend(a) * lend(b)), -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
}

// Widens each row, of float or double, to double, so every check below measures the stored values
// in double precision whichever table it is given.
template <class T, std::size_t N>
std::vector<D3> points(const std::array<std::array<T, 3>, N>& t) {
  std::vector<D3> out;
  for (const auto& r : t) out.push_back({static_cast<double>(r[0]), static_cast<double>(r[1]), static_cast<double>(r[2])});
  return out;
}

// std::to_chars with no format gives the shortest decimal that reads back as the same float; the
// string ends at the returned pointer, and 64 chars is far more than any float needs.
std::string shortest(float f) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
}

// Limits for one table, all in degrees except sumMax: each point's angle to its nearest neighbour,
// the length of the vector sum, the smallest angle from a point's antipode to any table point, and
// the angle between consecutive rows.
struct Expect {
  const char* name;
  std::vector<D3> p;
  double nearestMin, nearestMax, sumMax, oppositeMin, stepMin, stepMax;
};

// Faces of the convex hull (every triple with all other points on one side of its plane)
// and the hull edges at each point; fails the test on four coplanar hull points.
void hull(const std::vector<D3>& p, int& faces, std::vector<int>& degree) {
  // Pairs are stored with the smaller index first, so an edge shared by two faces is counted once
  // in the degrees.
  std::set<std::pair<std::size_t, std::size_t>> edges;
  faces = 0;
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = i + 1; j < p.size(); ++j)
      for (std::size_t k = j + 1; k < p.size(); ++k) {
        // n is the normal of the plane through points i, j and k, and d is its offset; the sign of
        // s below tells which side point m lies on.
        const D3 n = crossd(subd(p[j], p[i]), subd(p[k], p[i]));
        const double d = dotd(n, p[i]);
        bool pos = false, neg = false;
        // The scan stops as soon as points on both sides are seen, since the triple can then no
        // longer be a face.
        for (std::size_t m = 0; m < p.size() && !(pos && neg); ++m) {
          if (m == i || m == j || m == k) continue;
          const double s = dotd(n, p[m]) - d;
          ASSERT_GT(std::fabs(s), 1e-13) << "coplanar points " << i << " " << j << " " << k << " " << m;
          (s > 0 ? pos : neg) = true;
        }
        if (pos && neg) continue;
        // Each triple is visited once because i < j < k, so a triangular hull face adds exactly
        // one.
        ++faces;
        edges.insert({i, j}), edges.insert({i, k}), edges.insert({j, k});
      }
  degree.assign(p.size(), 0);
  for (const auto& e : edges) ++degree[e.first], ++degree[e.second];
}

void checkTable(const Expect& e) {
  SCOPED_TRACE(e.name);
  const auto& p = e.p;
  const std::size_t n = p.size();
  D3 sum{0, 0, 0};
  for (const D3& q : p) {
    EXPECT_NEAR(lend(q), 1.0, 1e-7);
    sum = {sum[0] + q[0], sum[1] + q[1], sum[2] + q[2]};
  }
  EXPECT_LE(lend(sum), e.sumMax);

  for (std::size_t i = 0; i < n; ++i) {
    // 360 starts above any angle that degrees can return, so the first comparison always replaces
    // it.
    double nearest = 360, opposite = 360;
    const D3 o{-p[i][0], -p[i][1], -p[i][2]};
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i) nearest = std::min(nearest, degrees(p[i], p[j]));
      // j == i is kept here: the antipode is 180 degrees from p[i] itself, which never lowers the
      // minimum below a real neighbour.
      opposite = std::min(opposite, degrees(o, p[j]));
    }
    EXPECT_GE(nearest, e.nearestMin) << i;
    EXPECT_LE(nearest, e.nearestMax) << i;
    EXPECT_GE(opposite, e.oppositeMin) << i;
    // Only rows with a successor are checked, so the last row has no step.
    if (i + 1 < n) {
      EXPECT_GE(degrees(p[i], p[i + 1]), e.stepMin) << i;
      EXPECT_LE(degrees(p[i], p[i + 1]), e.stepMax) << i;
    }
  }

  int faces = 0;
  std::vector<int> degree;
  hull(p, faces, degree);
  // A convex hull with all n points as vertices and only triangular faces has 2n - 4 faces, e.g.
  // 156 for 80 points and 316 for 160; a point off the hull would give fewer.
  EXPECT_EQ(faces, static_cast<int>(2 * n - 4));
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_GE(degree[i], 5) << i;
    EXPECT_LE(degree[i], 7) << i;
  }

  // No symmetry: an isometry other than the identity would carry some point onto another
  // one with the same sorted angles to the rest of the set; all of them differ.
  std::vector<std::vector<double>> profiles(n);
  // A point's profile is the sorted list of its n - 1 angles to the others; an isometry of the set
  // preserves profiles.
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j)
      if (j != i) profiles[i].push_back(degrees(p[i], p[j]));
    std::sort(profiles[i].begin(), profiles[i].end());
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      double d = 0;
      // The largest entrywise difference between two profiles; k runs over all n - 1 entries.
      for (std::size_t k = 0; k + 1 < n; ++k) d = std::max(d, std::fabs(profiles[i][k] - profiles[j][k]));
      EXPECT_GT(d, 1e-3) << i << " and " << j << " look alike";
    }
  // No equally spaced projections on the coordinate axes or on any point's axis.
  std::vector<D3> axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  axes.insert(axes.end(), p.begin(), p.end());
  // Projects the set on each axis and requires the gaps between sorted projections to vary by more
  // than 1e-3; lo starts at 9, above any gap, since projections of unit vectors lie in [-1, 1].
  for (const D3& a : axes) {
    std::vector<double> s;
    for (const D3& q : p) s.push_back(dotd(q, a));
    std::sort(s.begin(), s.end());
    double lo = 9, hi = 0;
    for (std::size_t k = 1; k < s.size(); ++k) lo = std::min(lo, s[k] - s[k - 1]), hi = std::max(hi, s[k] - s[k - 1]);
    EXPECT_GT(hi - lo, 1e-3);
  }
}

}  // namespace

TEST(SphereTables, PinnedRowsAndTheirVec3Form) {
  EXPECT_EQ(nyolcvan[0], (std::array<float, 3>{0.560194f, -0.7954462f, -0.23118825f}));
  // Widening the float gives its exact binary value, so this pins nyolcvan to float storage.
  EXPECT_EQ(static_cast<double>(nyolcvan[0][0]), 0.5601940155029297);
  EXPECT_EQ(nyolcvan[1], (std::array<float, 3>{0.43657222f, -0.47598338f, 0.7634425f}));
  EXPECT_EQ(nyolcvan[21], (std::array<float, 3>{0.2817608f, 0.95948446f, -0.00073649106f}));
  EXPECT_EQ(nyolcvan[79], (std::array<float, 3>{0.79630476f, 0.5143953f, 0.3182705f}));
  EXPECT_EQ(szazhatvan[0], (std::array<double, 3>{0.41854545, -0.90100855, -0.114032395}));
  EXPECT_EQ(szazhatvan[1], (std::array<double, 3>{0.62549734, -0.35642204, 0.69405794}));
  EXPECT_EQ(szazhatvan[159], (std::array<double, 3>{-0.18123105, 0.24607942, 0.95215553}));
  // The last row differs from its float rounding, so szazhatvan keeps double values.
  EXPECT_NE(szazhatvan[159][0], static_cast<double>(-0.18123105f));

  const auto& k = kozeppontok();
  ASSERT_EQ(k.size(), 80u);
  // Both calls give the same object.
  EXPECT_EQ(&k, &kozeppontok());
  for (std::size_t i = 0; i < k.size(); ++i) EXPECT_EQ(stored(k[i]), nyolcvan[i]) << i;
  EXPECT_EQ(stored(k[21]), (std::array<float, 3>{0.2817608f, 0.95948446f, -0.00073649106f}));
}

TEST(SphereTables, SpreadOverTheSphere) {
  // Arguments follow the Expect order: nearest 20.38 .. 23.81, sum at most 1.25e-4, opposite at
  // least 2.4, consecutive rows 21 .. 161 degrees apart.
  checkTable({"nyolcvan", points(nyolcvan), 20.38, 23.81, 1.25e-4, 2.4, 21, 161});
  checkTable({"szazhatvan", points(szazhatvan), 14.64, 16.79, 5.8e-5, 0.8, 16, 177});
}

TEST(SphereTables, CoordinatesAndTheTwoTables) {
  // Every number is the shortest decimal of a float (5 to 9 significant digits); the large
  // table holds the double nearest to that decimal. No number is zero or repeated within
  // a table or shared between them, and the smallest magnitude is nyolcvan[21].z.
  std::set<float> small, large;
  double smallest = 1;
  // Counts significant digits: zeros before the first nonzero digit are skipped, later zeros
  // count, and signs and points are ignored, so "0.0500" gives 3.
  auto digits = [](const std::string& s) {
    int d = 0;
    bool lead = true;
    for (char c : s)
      if (c >= '0' && c <= '9' && !(lead && c == '0')) ++d, lead = false;
    return d;
  };
  for (const auto& r : nyolcvan)
    for (float v : r) {
      EXPECT_NE(v, 0.0f);
      EXPECT_TRUE(small.insert(v).second) << v;
      EXPECT_GE(digits(shortest(v)), 5) << v;
      smallest = std::min(smallest, std::fabs(static_cast<double>(v)));
    }
  for (const auto& r : szazhatvan)
    for (double v : r) {
      const auto f = static_cast<float>(v);
      // Reading the float's shortest decimal back as a double must give v exactly.
      EXPECT_EQ(std::strtod(shortest(f).c_str(), nullptr), v) << v;
      EXPECT_GE(digits(shortest(f)), 5) << v;
      EXPECT_NE(v, 0.0);
      EXPECT_TRUE(large.insert(f).second) << v;
      EXPECT_EQ(small.count(f), 0u) << v;
      smallest = std::min(smallest, std::fabs(v));
    }
  EXPECT_EQ(smallest, std::fabs(static_cast<double>(nyolcvan[21][2])));

  // Each nyolcvan point has its nearest szazhatvan point between 1.18 and 9.92 degrees away.
  const auto ps = points(nyolcvan), pl = points(szazhatvan);
  for (std::size_t i = 0; i < ps.size(); ++i) {
    double nearest = 360;
    for (const D3& q : pl) nearest = std::min(nearest, degrees(ps[i], q));
    EXPECT_GE(nearest, 1.18) << i;
    EXPECT_LE(nearest, 9.92) << i;
  }
}
