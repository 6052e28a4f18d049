#include "tables.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

namespace spheretables {

const std::vector<Pinned> kSmallPinned = {
    {0, "0.560194", "-0.7954462", "-0.23118825"},
    {1, "0.43657222", "-0.47598338", "0.7634425"},
    {21, "0.2817608", "0.95948446", "-0.00073649106"},
    {79, "0.79630476", "0.5143953", "0.3182705"},
};
const std::vector<Pinned> kLargePinned = {
    {0, "0.41854545", "-0.90100855", "-0.114032395"},
    {1, "0.62549734", "-0.35642204", "0.69405794"},
    {159, "-0.18123105", "0.24607942", "0.95215553"},
};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;

double dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const D3& a) { return std::sqrt(dot(a, a)); }
D3 unit(const D3& a) {
  const double n = norm(a);
  return {a[0] / n, a[1] / n, a[2] / n};
}
D3 cross(const D3& a, const D3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
D3 sub(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Degrees between two directions (the vectors need not have unit length).
double angle(const D3& a, const D3& b) {
  const double c = dot(a, b) / (norm(a) * norm(b));
  return std::acos(std::clamp(c, -1.0, 1.0)) * kDeg;
}
// The point of p nearest to a in degrees, skipping position `skip`: (position, angle).
std::pair<std::size_t, double> nearest(const D3& a, const std::vector<D3>& p, std::size_t skip = SIZE_MAX) {
  std::size_t j = 0;
  double best = 360;
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (k == skip) continue;
    const double w = angle(a, p[k]);
    if (w < best) best = w, j = k;
  }
  return {j, best};
}
// a turned by r radians along the great circle towards b.
D3 turnTowards(const D3& a, const D3& b, double r) {
  const double d = dot(a, b);
  const D3 t = unit({b[0] - d * a[0], b[1] - d * a[1], b[2] - d * a[2]});
  return unit({a[0] * std::cos(r) + t[0] * std::sin(r), a[1] * std::cos(r) + t[1] * std::sin(r),
               a[2] * std::cos(r) + t[2] * std::sin(r)});
}
D3 widen(const F3& f) { return {f[0], f[1], f[2]}; }
float readFloat(const char* s) { return std::strtof(s, nullptr); }

int significantDigits(const std::string& s) {
  int n = 0;
  bool leading = true;
  for (char c : s) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++n;
  }
  return n;
}

std::string fmt(double v) {
  std::ostringstream o;
  o.precision(6);
  o << v;
  return o.str();
}

// ---------------------------------------------------------------------------------------
// Measurements

std::vector<double> nearestAngles(const std::vector<D3>& p) {
  std::vector<double> out(p.size(), 360.0);
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = 0; j < p.size(); ++j)
      if (i != j) out[i] = std::min(out[i], angle(p[i], p[j]));
  return out;
}

// Triangles of the convex hull (every triple whose plane leaves all other points on one
// side) and the number of hull edges at each point; false when four points are (nearly)
// coplanar on the hull.
bool hull(const std::vector<D3>& p, int& faces, std::vector<int>& degree) {
  const std::size_t n = p.size();
  std::set<std::pair<std::size_t, std::size_t>> edges;
  faces = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      for (std::size_t k = j + 1; k < n; ++k) {
        const D3 nrm = cross(sub(p[j], p[i]), sub(p[k], p[i]));
        const double d = dot(nrm, p[i]);
        int above = 0, below = 0, on = 0;
        for (std::size_t m = 0; m < n && !(above && below); ++m) {
          if (m == i || m == j || m == k) continue;
          const double s = dot(nrm, p[m]) - d;
          if (s > 1e-13) ++above;
          else if (s < -1e-13) ++below;
          else ++on;
        }
        if (above && below) continue;
        if (on) return false;
        ++faces;
        edges.insert({i, j});
        edges.insert({i, k});
        edges.insert({j, k});
      }
  degree.assign(n, 0);
  for (const auto& e : edges) ++degree[e.first], ++degree[e.second];
  return true;
}

std::vector<double> profile(const std::vector<D3>& p, std::size_t i) {
  std::vector<double> a;
  for (std::size_t j = 0; j < p.size(); ++j)
    if (j != i) a.push_back(angle(p[i], p[j]));
  std::sort(a.begin(), a.end());
  return a;
}

// True when the projections onto the axis are equally spaced (within a tolerance).
bool equallySpaced(const std::vector<D3>& p, const D3& axis) {
  std::vector<double> s;
  for (const D3& q : p) s.push_back(dot(q, axis));
  std::sort(s.begin(), s.end());
  double lo = 1e9, hi = -1e9;
  for (std::size_t i = 1; i < s.size(); ++i) lo = std::min(lo, s[i] - s[i - 1]), hi = std::max(hi, s[i] - s[i - 1]);
  return hi - lo < 1e-3;
}

}  // namespace

std::string shortest(float f) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::vector<D3> widened(const std::vector<F3>& t) {
  std::vector<D3> out;
  for (const F3& f : t) out.push_back(widen(f));
  return out;
}

std::vector<D3> fromDecimals(const std::vector<F3>& t) {
  std::vector<D3> out;
  for (const F3& f : t)
    out.push_back({std::strtod(shortest(f[0]).c_str(), nullptr), std::strtod(shortest(f[1]).c_str(), nullptr),
                   std::strtod(shortest(f[2]).c_str(), nullptr)});
  return out;
}

std::string checkTable(const std::vector<F3>& numbers, const std::vector<D3>& p, const Bounds& b,
                       const std::vector<Pinned>& pinned) {
  const int n = b.count;
  if (static_cast<int>(numbers.size()) != n || static_cast<int>(p.size()) != n) return "wrong count";
  for (const Pinned& r : pinned)
    if (numbers[r.position] != F3{readFloat(r.x), readFloat(r.y), readFloat(r.z)})
      return "pinned row " + std::to_string(r.position) + " moved";
  for (int i = 0; i < n; ++i)
    if (std::fabs(norm(p[i]) - 1.0) > 1e-7) return "length of entry " + std::to_string(i);
  const auto nn = nearestAngles(p);
  const double nnLo = *std::min_element(nn.begin(), nn.end()), nnHi = *std::max_element(nn.begin(), nn.end());
  if (nnLo < b.nearestMin || nnHi > b.nearestMax) return "nearest-neighbour angles " + fmt(nnLo) + " .. " + fmt(nnHi);
  D3 sum{0, 0, 0};
  for (const D3& q : p) sum = {sum[0] + q[0], sum[1] + q[1], sum[2] + q[2]};
  if (norm(sum) > b.sumMax) return "sum " + fmt(norm(sum));
  int faces = 0;
  std::vector<int> degree;
  if (!hull(p, faces, degree)) return "four coplanar points on the hull";
  if (faces != 2 * n - 4) return "hull triangles " + std::to_string(faces);
  for (int d : degree)
    if (d < 5 || d > 7) return "hull degree " + std::to_string(d);
  for (int i = 0; i < n; ++i) {
    const D3 o{-p[i][0], -p[i][1], -p[i][2]};
    for (int j = 0; j < n; ++j)
      if (angle(o, p[j]) < b.oppositeMin) return "near-opposite pair " + std::to_string(i) + ", " + std::to_string(j);
  }
  // An isometry other than the identity moves some point onto another one with the same
  // sorted angles to the rest; every profile differs, so there is none.
  std::vector<std::vector<double>> prof;
  for (int i = 0; i < n; ++i) prof.push_back(profile(p, i));
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      double d = 0;
      for (std::size_t k = 0; k < prof[i].size(); ++k) d = std::max(d, std::fabs(prof[i][k] - prof[j][k]));
      if (d < 1e-3) return "points " + std::to_string(i) + " and " + std::to_string(j) + " look alike";
    }
  std::vector<D3> axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const D3& q : p) axes.push_back(q);
  for (const D3& a : axes)
    if (equallySpaced(p, a)) return "equally spaced projections";
  std::set<float> seen;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      const float v = numbers[i][c];
      if (v == 0.0f) return "zero coordinate";
      if (std::fabs(static_cast<double>(v)) < kSmallestMagnitude * 0.9999999) return "coordinate too small";
      if (!seen.insert(v).second) return "repeated coordinate " + shortest(v);
      const int digits = significantDigits(shortest(v));
      if (digits < 5 || digits > 9) return "digits of " + shortest(v);
    }
  for (int i = 0; i + 1 < n; ++i) {
    const double a = angle(p[i], p[i + 1]);
    if (a < b.stepMin || a > b.stepMax) return "step " + std::to_string(i) + " " + fmt(a);
  }
  return "";
}

std::string checkBoth(const Tables& t) {
  std::set<float> small;
  for (const F3& f : t.small) small.insert(f.begin(), f.end());
  for (const F3& f : t.large)
    for (float v : f)
      if (small.count(v)) return "shared coordinate " + shortest(v);
  const auto ps = widened(t.small), pl = fromDecimals(t.large);
  for (const D3& a : ps) {
    const double best = nearest(a, pl).second;
    if (best < kCrossMin || best > kCrossMax) return "cross-table distance " + fmt(best);
  }
  return "";
}

// ---------------------------------------------------------------------------------------
// Generation

namespace {

struct Maker {
  std::mt19937_64 rng;
  std::set<float> used;  // every coordinate given out so far, in both tables

  explicit Maker(unsigned seed) : rng(0x5eedull * 1000003ull + seed) {}

  double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }
  D3 randomDirection() {
    std::normal_distribution<double> g;
    return unit({g(rng), g(rng), g(rng)});
  }

  // Riesz-energy relaxation of the free points, the pinned ones held in place.
  static void relax(std::vector<D3>& p, const std::vector<bool>& pinned, double s, int iters) {
    const std::size_t n = p.size();
    std::vector<D3> f(n);
    double step = 0.05;
    for (int it = 0; it < iters; ++it) {
      double fmax = 0;
      for (std::size_t i = 0; i < n; ++i) {
        D3 acc{0, 0, 0};
        if (!pinned[i]) {
          for (std::size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const D3 d = sub(p[i], p[j]);
            const double r2 = dot(d, d);
            const double w = std::pow(r2, -(s + 2) / 2);
            acc = {acc[0] + w * d[0], acc[1] + w * d[1], acc[2] + w * d[2]};
          }
          const double radial = dot(acc, p[i]);
          acc = {acc[0] - radial * p[i][0], acc[1] - radial * p[i][1], acc[2] - radial * p[i][2]};
        }
        f[i] = acc;
        fmax = std::max(fmax, norm(acc));
      }
      if (fmax == 0) break;
      for (std::size_t i = 0; i < n; ++i)
        if (!pinned[i]) {
          const double k = step / fmax;
          p[i] = unit({p[i][0] + k * f[i][0], p[i][1] + k * f[i][1], p[i][2] + k * f[i][2]});
        }
      step = std::max(step * 0.997, 2e-5);
    }
  }

  // Moves the free points so that the whole set sums to (nearly) zero.
  static void centre(std::vector<D3>& p, const std::vector<bool>& pinned) {
    std::size_t nf = 0;
    for (bool b : pinned) nf += !b;
    for (int it = 0; it < 60; ++it) {
      D3 s{0, 0, 0};
      for (const D3& q : p) s = {s[0] + q[0], s[1] + q[1], s[2] + q[2]};
      const double k = 1.5 / static_cast<double>(nf);
      for (std::size_t i = 0; i < p.size(); ++i)
        if (!pinned[i]) p[i] = unit({p[i][0] - k * s[0], p[i][1] - k * s[1], p[i][2] - k * s[2]});
    }
  }

  bool acceptable(float v) const {
    if (v == 0.0f || std::fabs(static_cast<double>(v)) <= kSmallestMagnitude || used.count(v)) return false;
    const int d = significantDigits(shortest(v));
    return d >= 5 && d <= 9;
  }

  // The point as three floats whose stored length is closest to 1, every coordinate new.
  bool round(D3 p, bool decimals, F3& out) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const F3 base{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
      double bestErr = 1;
      F3 best{};
      for (int a = -2; a <= 2; ++a)
        for (int b = -2; b <= 2; ++b)
          for (int c = -2; c <= 2; ++c) {
            F3 f = base;
            const int k[3] = {a, b, c};
            bool ok = true;
            for (int i = 0; i < 3 && ok; ++i) {
              for (int m = 0; m < std::abs(k[i]); ++m) f[i] = std::nextafter(f[i], k[i] > 0 ? 2.0f : -2.0f);
              ok = acceptable(f[i]) && (i == 0 || (f[i] != f[0] && (i == 1 || f[i] != f[1])));
            }
            if (!ok) continue;
            const D3 st = decimals ? fromDecimals({f})[0] : widen(f);
            const double err = std::fabs(norm(st) - 1.0);
            if (err < bestErr) bestErr = err, best = f;
          }
      if (bestErr <= 4e-8) {
        out = best;
        used.insert(best.begin(), best.end());
        return true;
      }
      // Turn the point a little and try again.
      const D3 d = randomDirection();
      p = unit({p[0] + 1e-6 * d[0], p[1] + 1e-6 * d[1], p[2] + 1e-6 * d[2]});
    }
    return false;
  }

  // Orders the free points over the free positions so that successive entries lie within
  // the step band.
  bool order(std::vector<F3>& t, const std::vector<bool>& pinned, const Bounds& b, bool decimals) {
    const int n = static_cast<int>(t.size());
    std::vector<int> freePos;
    for (int i = 0; i < n; ++i)
      if (!pinned[i]) freePos.push_back(i);
    std::shuffle(freePos.begin(), freePos.end(), rng);
    {
      std::vector<F3> shuffled = t;
      std::vector<int> sorted = freePos;
      std::sort(sorted.begin(), sorted.end());
      for (std::size_t k = 0; k < freePos.size(); ++k) shuffled[sorted[k]] = t[freePos[k]];
      t = shuffled;
    }
    auto stored = [&](int i) { return decimals ? fromDecimals({t[i]})[0] : widen(t[i]); };
    auto bad = [&](int i) {  // the step from i to i + 1
      if (i < 0 || i + 1 >= n) return 0;
      const double a = angle(stored(i), stored(i + 1));
      return (a < b.stepMin + 0.01 || a > b.stepMax - 0.01) ? 1 : 0;
    };
    auto around = [&](int i) { return bad(i - 1) + bad(i); };
    for (int it = 0; it < 2000000; ++it) {
      int total = 0, first = -1;
      for (int i = 0; i + 1 < n; ++i)
        if (bad(i)) {
          ++total;
          if (first < 0 || uniform() < 0.3) first = i;
        }
      if (total == 0) return true;
      int i = pinned[first] ? first + 1 : (pinned[first + 1] ? first : first + static_cast<int>(uniform() * 2));
      if (pinned[i]) continue;
      for (int tries = 0; tries < 200; ++tries) {
        const int j = freePos[static_cast<std::size_t>(uniform() * freePos.size())];
        if (j == i) continue;
        const int before = around(i) + around(j);
        std::swap(t[i], t[j]);
        const int after = around(i) + around(j);
        if (after < before || (after == before && uniform() < 0.1)) break;
        std::swap(t[i], t[j]);
      }
    }
    return false;
  }

  // Pulls isolated points towards their nearest neighbour and pushes crowded ones away
  // until every nearest-neighbour angle lies within [lo, hi].
  static bool tighten(std::vector<D3>& p, const std::vector<bool>& pinned, double lo, double hi, double oppositeMin,
                      const std::vector<D3>& anchors, double crossLo, double crossHi) {
    const std::size_t n = p.size();
    for (int it = 0; it < 20000; ++it) {
      bool done = true;
      for (std::size_t i = 0; i < n; ++i) {
        const auto [j, best] = nearest(p[i], p, i);
        double move = 0;  // degrees towards j
        if (best > hi) move = (best - hi) + 0.02;
        else if (best < lo) move = -((lo - best) + 0.02);
        else continue;
        done = false;
        std::size_t who = i, to = j;
        if (pinned[i]) {
          if (pinned[j]) return false;
          std::swap(who, to);
        }
        // Move `who` along the great circle towards `to` by `move` degrees.
        p[who] = turnTowards(p[who], p[to], move / kDeg);
      }
      // Opposite directions: the point nearest to the opposite of i must stay far enough.
      for (std::size_t i = 0; i < n; ++i) {
        const auto [j, best] = nearest({-p[i][0], -p[i][1], -p[i][2]}, p, i);
        if (best >= oppositeMin) continue;
        done = false;
        std::size_t who = pinned[i] ? j : i;
        if (pinned[who]) return false;
        // Turn `who` away from the opposite of its partner.
        const std::size_t other = who == i ? j : i;
        const double r = -((oppositeMin - best) + 0.05) / kDeg;
        p[who] = turnTowards(p[who], {-p[other][0], -p[other][1], -p[other][2]}, r);
      }
      // Anchors (the other table): the nearest point of this one lies within [crossLo, crossHi].
      for (const D3& a : anchors) {
        const auto [j, best] = nearest(a, p);
        double move = 0;  // degrees of p[j] towards the anchor
        if (best > crossHi) move = (best - crossHi) + 0.05;
        else if (best < crossLo) move = -((crossLo - best) + 0.05);
        else continue;
        if (pinned[j]) return false;
        done = false;
        p[j] = turnTowards(p[j], a, move / kDeg);
      }
      if (done) return true;
    }
    return false;
  }

  bool table(const Bounds& b, const std::vector<Pinned>& pins, bool decimals, double s, double jitter,
             const std::vector<D3>& anchors, std::vector<F3>& out, std::string& why) {
    const int n = b.count;
    std::vector<D3> p(n);
    std::vector<bool> pinned(n, false);
    std::vector<F3> t(n);
    for (const Pinned& r : pins) {
      pinned[r.position] = true;
      t[r.position] = {readFloat(r.x), readFloat(r.y), readFloat(r.z)};
      p[r.position] = {std::strtod(r.x, nullptr), std::strtod(r.y, nullptr), std::strtod(r.z, nullptr)};
      used.insert(t[r.position].begin(), t[r.position].end());
    }
    for (int i = 0; i < n; ++i)
      if (!pinned[i]) p[i] = randomDirection();
    relax(p, pinned, s, 3000);
    for (int i = 0; i < n; ++i)
      if (!pinned[i]) {
        const D3 d = randomDirection();
        p[i] = unit({p[i][0] + jitter / kDeg * d[0], p[i][1] + jitter / kDeg * d[1], p[i][2] + jitter / kDeg * d[2]});
      }
    const double margin = 0.12;
    for (int round = 0; round < 10; ++round) {
      if (!tighten(p, pinned, b.nearestMin + margin, b.nearestMax - margin, b.oppositeMin + margin, anchors,
                   kCrossMin + margin, kCrossMax - margin)) {
        why = "cannot tighten";
        return false;
      }
      // Keep clear of the smallest coordinate: a point that nearly lies on a coordinate
      // plane moves off it by a few hundredths of a degree.
      for (int i = 0; i < n; ++i)
        if (!pinned[i]) {
          for (double& c : p[i])
            if (std::fabs(c) < 0.001) c = c < 0 ? -0.001 : 0.001;
          p[i] = unit(p[i]);
        }
      centre(p, pinned);
    }

    for (int i = 0; i < n; ++i)
      if (!pinned[i] && !round(p[i], decimals, t[i])) {
        why = "no rounding";
        return false;
      }
    if (!order(t, pinned, b, decimals)) {
      why = "no ordering";
      return false;
    }
    why = checkTable(t, decimals ? fromDecimals(t) : widened(t), b, pins);
    out = t;
    return why.empty();
  }
};

}  // namespace

bool generate(unsigned seed, Tables& out, std::string& why) {
  Maker m(seed);
  const double s = 2.0;  // exponent of the repulsion (force falls off as 1 / distance^(s + 1))
  if (!m.table(kSmall, kSmallPinned, false, s, 1.5, {}, out.small, why)) {
    why = "small table: " + why;
    return false;
  }
  if (!m.table(kLarge, kLargePinned, true, s, 1.0, widened(out.small), out.large, why)) {
    why = "large table: " + why;
    return false;
  }
  why = checkBoth(out);
  return why.empty();
}

std::string summary(const Tables& t) {
  std::ostringstream o;
  auto one = [&](const char* name, const std::vector<F3>& numbers, const std::vector<D3>& p) {
    const auto nn = nearestAngles(p);
    double mean = 0;
    for (double v : nn) mean += v;
    mean /= static_cast<double>(nn.size());
    D3 sum{0, 0, 0};
    for (const D3& q : p) sum = {sum[0] + q[0], sum[1] + q[1], sum[2] + q[2]};
    int faces = 0;
    std::vector<int> degree;
    hull(p, faces, degree);
    int deg[8] = {};
    for (int d : degree) ++deg[std::clamp(d, 0, 7)];
    double opp = 360, stepLo = 360, stepHi = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      for (const D3& q : p) opp = std::min(opp, angle({-p[i][0], -p[i][1], -p[i][2]}, q));
      if (i + 1 < p.size()) stepLo = std::min(stepLo, angle(p[i], p[i + 1])), stepHi = std::max(stepHi, angle(p[i], p[i + 1]));
    }
    int negative = 0;
    for (const F3& f : numbers)
      for (float v : f) negative += v < 0;
    o << name << ": nearest " << fmt(*std::min_element(nn.begin(), nn.end())) << " .. "
      << fmt(*std::max_element(nn.begin(), nn.end())) << " mean " << fmt(mean) << ", sum " << fmt(norm(sum))
      << ", hull " << faces << " (degree 5: " << deg[5] << ", 6: " << deg[6] << ", 7: " << deg[7] << ")"
      << ", opposite >= " << fmt(opp) << ", steps " << fmt(stepLo) << " .. " << fmt(stepHi) << ", below zero "
      << negative << "\n";
  };
  one("nyolcvan", t.small, widened(t.small));
  one("szazhatvan", t.large, fromDecimals(t.large));
  const auto ps = widened(t.small), pl = fromDecimals(t.large);
  double lo = 360, hi = 0;
  for (const D3& a : ps) {
    const double best = nearest(a, pl).second;
    lo = std::min(lo, best), hi = std::max(hi, best);
  }
  o << "across: " << fmt(lo) << " .. " << fmt(hi) << "\n";
  return o.str();
}

std::string render(const Tables& t, unsigned seed) {
  std::ostringstream o;
  o << "// Generated by tools/spheretables (seed " << seed << "); do not edit by hand.\n"
    << "#include \"blob/sphere_tables.hpp\"\n\nnamespace blob {\n\n"
    << "const std::array<std::array<float, 3>, 80> nyolcvan = {{\n";
  for (const F3& f : t.small)
    o << "    {" << shortest(f[0]) << "f, " << shortest(f[1]) << "f, " << shortest(f[2]) << "f},\n";
  o << "}};\n\nconst std::array<std::array<double, 3>, 160> szazhatvan = {{\n";
  for (const F3& f : t.large) o << "    {" << shortest(f[0]) << ", " << shortest(f[1]) << ", " << shortest(f[2]) << "},\n";
  o << "}};\n\n}  // namespace blob\n";
  return o.str();
}

}  // namespace spheretables
