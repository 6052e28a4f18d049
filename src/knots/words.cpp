/*
 * Turns knot words into matrices by expanding the run lengths into alternating letters and
 * multiplying one E(b) factor per letter. Also samples trefoil points and the midpoint time grid,
 * takes the median, and applies the cyclic Gram-Schmidt steps that remove the chord component from
 * each sample's companion offset.
 */
#include "knots/words.hpp"

#include <cmath>

namespace knots {

// b = 0 gives rows (1 0) (1 1) and b = 1 gives rows (1 1) (0 1); other values give other matrices.
Mat2 matUV(int32_t b) {
  const float f = static_cast<float>(b);
  return Mat2{{1.0f, f}, {1.0f - f, 1.0f}};
}

Mat2 mkMat_p(const std::vector<int32_t>& bs) {
  Mat2 p = idmtx<Mat2>();
  // Walking from the back and multiplying on the left yields E(b1) ... E(bm); for bs = (0, 1), p
  // becomes E(1), then E(0) E(1).
  for (auto it = bs.rbegin(); it != bs.rend(); ++it) p = matUV(*it) * p;
  return p;
}

std::vector<int32_t> mk01(const std::vector<int32_t>& word) {
  std::vector<std::pair<int32_t, int32_t>> runs;
  runs.reserve(word.size());
  // Example: word (2, 0, 3) gives runs (2, 0), (0, 1), (3, 0), hence letters 0 0 0 0 0; the empty
  // run still uses up letter 1.
  for (std::size_t i = 0; i < word.size(); ++i) runs.emplace_back(word[i], static_cast<int32_t>(i % 2));
  return expandRuns(runs);
}

Mat2 mkMat(const std::vector<int32_t>& word) { return mkMat_p(mk01(word)); }

std::vector<Vec4> trefoil(int32_t n) {
  constexpr float r2 = 0.9822911620140076f, r3 = 0.18736068904399872f;
  std::vector<Vec4> out;
  for (int32_t k = 0; k < n; ++k) {
    // t covers one turn; the first coordinate pair turns twice and the second three times per
    // loop.
    const float t = 6.2831855f * static_cast<float>(k) / static_cast<float>(n);
    out.push_back(Vec4{r2 * std::cos(2.0f * t), r2 * std::sin(2.0f * t), r3 * std::cos(3.0f * t),
                       r3 * std::sin(3.0f * t)});
  }
  return out;
}

std::vector<float> uniformList(int32_t n) {
  std::vector<float> out;
  if (n <= 0) return out;
  out.reserve(static_cast<std::size_t>(n));
  // Example: n = 4 gives 0.125, 0.375, 0.625, 0.875.
  for (int32_t i = 0; i < n; ++i) out.push_back((static_cast<float>(i) + 0.5f) / static_cast<float>(n));
  return out;
}

const std::vector<float>& uniformList150() {
  // Built on the first call and shared afterwards.
  static const std::vector<float> list = uniformList(150);
  return list;
}

float median(const std::vector<float>& xs) {
  // The empty case throws before anything is indexed.
  if (xs.empty()) throw base::Failure("Prelude.(!!): index too large");
  std::vector<float> s(xs);
  // Numbers ascending, NaNs last: a strict weak order even with NaNs present.
  std::stable_sort(s.begin(), s.end(), [](float a, float b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
  });
  // {3, 1, 2, 4} sorts to 1 2 3 4, and index 2 gives 3; {NaN, 1, 2} sorts to 1 2 NaN, and index 1
  // gives 2.
  return s[s.size() / 2];
}

Vec4 normalize4(Vec4 v) {
  const float l = norm(v);
  // A zero vector makes r infinite, so every component comes out NaN.
  const float r = 1.0f / l;
  return Vec4{v.x * r, v.y * r, v.z * r, v.w * r};
}

OrbitSample gramschmidtStep4(const OrbitSample& prev, const OrbitSample& cur, const OrbitSample& next) {
  // The chord skips the current point and spans from the previous point to the next, so t follows
  // the curve through cur.
  const Vec4 c = next.point - prev.point;
  const float r = 1.0f / norm(c);
  const Vec4 t{c.x * r, c.y * r, c.z * r, c.w * r};
  const Vec4 p = cur.point;
  const Vec4 d = cur.second - p;
  const float k = dot(t, d);
  return OrbitSample{p, Vec4{p.x + (d.x - t.x * k), p.y + (d.y - t.y * k), p.z + (d.z - t.z * k),
                             p.w + (d.w - t.w * k)}};
}

std::pair<Vec3, Vec3> gramschmidtStep3(const std::pair<Vec3, Vec3>& prev, const std::pair<Vec3, Vec3>& cur,
                                      const std::pair<Vec3, Vec3>& next) {
  const Vec3 t = normalize(next.first - prev.first);
  const Vec3 p = cur.first;
  const Vec3 d = cur.second - p;
  const float k = dot(t, d);
  return {p, Vec3{p.x + (d.x - t.x * k), p.y + (d.y - t.y * k), p.z + (d.z - t.z * k)}};
}

std::vector<OrbitSample> gramschmidt2cyc1(const std::vector<OrbitSample>& xs) {
  std::vector<OrbitSample> out;
  out.reserve(xs.size());
  // cyclic3 wraps around, so the first sample uses the last one as its previous point, as a closed
  // orbit needs.
  for (const auto& [a, b, c] : cyclic3(xs)) out.push_back(gramschmidtStep4(a, b, c));
  return out;
}

std::vector<std::pair<Vec3, Vec3>> gramschmidt2cyc2(const std::vector<std::pair<Vec3, Vec3>>& xs) {
  std::vector<std::pair<Vec3, Vec3>> out;
  out.reserve(xs.size());
  for (const auto& [a, b, c] : cyclic3(xs)) out.push_back(gramschmidtStep3(a, b, c));
  return out;
}

}  // namespace knots
