/*
 * Turns a 2×2 matrix into a closed tube mesh. The orbit is sampled at times within one period
 * through calculate_orbit, split into chunks when workers are given. refineTimes adds times where
 * chords or corner angles stand above their medians, and manualfix bridges gaps that stay long
 * with Bezier samples. adaptive_orbit chains two refinement passes, a fresh sampling, the repair
 * and the frame steps, and mkModularFrom packs the frames into shared buffers with one quad-strip
 * range per frame. buildTubes shares the knots of tubedata among workers and buffers each knot's
 * text so the console output keeps knot order, while tubes and thetube keep their results in
 * function-local statics built on first call.
 */
#include "knots/build.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

#include "base/failure.hpp"
#include "base/helpers.hpp"
#include "knots/kernels.hpp"
#include "knots/words.hpp"
#include "math/bezier.hpp"
#include "math/show.hpp"

namespace knots {

namespace {

// Samples per orbit chunk: enough work to be worth handing to another thread.
constexpr std::size_t kChunk = 64;

// Narrows a size to the int32_t counts the kernels take, failing with "<what>: too many samples"
// past INT32_MAX instead of wrapping.
int32_t checkedCount(std::size_t n, const char* what) {
  if (n > static_cast<std::size_t>(INT32_MAX)) throw base::Failure(std::string(what) + ": too many samples");
  return static_cast<int32_t>(n);
}

}  // namespace

// The samples are independent: long lists are cut into chunks that the workers share,
// each chunk through the same kernel.
std::vector<OrbitSample> orbit(const Mat2& m, const std::vector<float>& times, const OrbitParam& p, Workers* w) {
  // The result is not used: the call only makes sure the per-chunk counts cast to int32_t at the
  // kernel call cannot overflow.
  checkedCount(times.size(), "orbit");
  std::vector<OrbitSample> out(times.size());
  const std::size_t n = times.size();
  // Without workers the whole list is one chunk; with workers it is ceil(n / 64) chunks, so 150
  // times give 3.
  const std::size_t chunks = w ? (n + kChunk - 1) / kChunk : 1;
  withDoubleMat2(m, [&](std::span<const double, 4> mat) {
    forEachOn(w, chunks, [&](std::size_t c) {
      // Chunk c covers [n c / chunks, n (c + 1) / chunks): for n = 150 and 3 chunks that is 0–50,
      // 50–100 and 100–150. The ranges are disjoint and together cover out, so no two chunks write
      // the same sample.
      const std::size_t begin = n * c / chunks, end = n * (c + 1) / chunks;
      const std::span<const float> t(times.data() + begin, end - begin);
      const std::span<OrbitSample> o(out.data() + begin, end - begin);
      calculate_orbit(mat, static_cast<int32_t>(end - begin), t, o, p.op_epsilon, p.op_count1, p.op_count2);
    });
  });
  return out;
}

std::vector<float> refineTimes(const std::vector<Vec4>& x, float base, const std::vector<float>& times) {
  const std::size_t n = x.size();
  if (times.size() != n)
    throw base::Failure("adaptive_step: " + std::to_string(n) + " points for " + std::to_string(times.size()) +
                        " times");
  std::vector<float> out;
  if (n == 0) return out;
  // Both measures are cyclic: chord[i] is the distance to the next point and corner[i] the angle
  // between the vectors to the next and previous points, with the last point wrapping to the
  // first.
  std::vector<float> chord(n), corner(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec4 next = x[(i + 1) % n] - x[i];
    const Vec4 prev = x[(i + n - 1) % n] - x[i];
    chord[i] = norm(next);
    corner[i] = angle(next, prev);
  }
  // Each interval is measured against the medians, so the pass does not depend on scale, only on
  // how far an interval stands above its typical chord and corner.
  const float A = median(chord), B = median(corner);
  const float fa = 0.8f * base, fb = 0.9f * base;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    // Interval i gets the largest of base and the three scaled ratios. With base 3, a chord twice
    // the median and both corners at the median, the candidates are 4.8, 2.7 and 2.7, so R = 4.8
    // and k = 5; with every measure at its median, R = base. A NaN candidate fails every <= test
    // and leaves R unchanged.
    const float candidates[3] = {(fa * chord[i]) / A, (fb * corner[i]) / B, (fb * corner[j]) / B};
    float R = base;
    for (float c : candidates)
      if (R <= c) R = c;
    // Written as a negated <= so that an infinite R, which a zero median chord produces, fails
    // here too.
    if (!(R <= kMaxParts))
      throw base::Failure("adaptive_step: interval " + std::to_string(i) + " asks for " + showFloat(R) +
                          " parts (median chord " + showFloat(A) + ")");
    const auto k = static_cast<int32_t>(std::ceil(R));
    const float d = base::fracf(times[j] - times[i]);
    // The parts start at times[i] (mm = 0), so every input time is kept and each interval adds k −
    // 1 new ones. The last interval runs from the last time back to the first, its span taken
    // through fracf.
    for (int32_t mm = 0; mm < k; ++mm)
      out.push_back(base::fracf(times[i] + (d * static_cast<float>(mm)) / static_cast<float>(k)));
  }
  return out;
}

std::vector<float> adaptive_step(const Mat2& m, float base, const std::vector<float>& times, const OrbitParam& p,
                                 Workers* w) {
  // The orbit is sampled only to obtain the points refineTimes measures; the times it returns have
  // not been sampled yet.
  const std::vector<OrbitSample> s = orbit(m, times, p, w);
  std::vector<Vec4> points;
  points.reserve(s.size());
  for (const OrbitSample& o : s) points.push_back(o.point);
  return refineTimes(points, base, times);
}

std::vector<OrbitSample> manualfix(const std::vector<OrbitSample>& s, std::ostream& diag) {
  const std::size_t n = s.size();
  std::vector<OrbitSample> out;
  if (n == 0) return out;
  std::vector<float> chord(n);
  // chord[i] is the gap after sample i, wrapping from the last sample to the first.
  for (std::size_t i = 0; i < n; ++i) chord[i] = norm(s[i].point - s[(i + 1) % n].point);
  const float m = median(chord);
  // The tests are negated so that a NaN median fails as well.
  if (!(m > 0.0f) || !std::isfinite(m))
    throw base::Failure("manualfix: the median chord is " + showFloat(m) + ", so a repair has no finite count");
  // A gap of at least four median chords is repaired; a shorter one keeps sample i as it is.
  const float T = 4.0f * m;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float d = chord[i];
    if (d < T) {
      out.push_back(s[i]);
      continue;
    }
    // The repair spans s2 to s3, using one neighbour on each side (s1, s4) for the end directions,
    // all indices taken cyclically.
    const OrbitSample& s1 = s[(i + n - 1) % n];
    const OrbitSample& s2 = s[i];
    const OrbitSample& s3 = s[(i + 1) % n];
    const OrbitSample& s4 = s[(i + 2) % n];
    diag << "manualfix at (" << show(s2.point) << "," << show(s2.second) << ")\n";
    // The sample count grows with the gap: d = 5 m gives q = 8, and the smallest repaired gap, 4
    // m, still gives ceil(6.4) = 7 samples.
    const float q = (d * 1.6f) / m;
    if (!(q <= kMaxParts))
      throw base::Failure("manualfix: a gap asks for " + showFloat(q) + " samples");
    const auto k = static_cast<int32_t>(std::ceil(q));
    const Vec4 p1 = s1.point, p2 = s2.point, p3 = s3.point, p4 = s4.point;
    const Vec4 o1 = s1.second - p1, o2 = s2.second - p2, o3 = s3.second - p3, o4 = s4.second - p4;
    const float h = 1.1f * d;
    // P1 leaves p2 along the direction from p1 to p2, and P2 reaches p3 along the direction from
    // p4 to p3. The curve therefore continues the neighbouring chords at both ends, with handles
    // 1.1 d long.
    const Vec4 P0 = p2, P1 = p2 + scalarmul(h, normalize4(p2 - p1)), P2 = p3 + scalarmul(h, normalize4(p3 - p4)),
               P3 = p3;
    const Vec4 O0 = o2, O1 = o2 + scalarmul(1.1f, o2 - o1), O2 = o2 + scalarmul(1.1f, o3 - o4), O3 = o3;
    // t takes the values j / k for j < k and stops short of 1, because s3 follows as its own
    // sample or its own repair. At t = 0 a cubic Bezier is its first control point, so the first
    // sample reproduces s2, point and second alike.
    for (int32_t j = 0; j < k; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(k);
      const Vec4 pt = bezierv(P0, P1, P2, P3, t);
      out.push_back(OrbitSample{pt, pt + bezierv(O0, O1, O2, O3, t)});
    }
  }
  return out;
}

AdaptiveOrbit adaptive_orbit(const Mat2& m, const OrbitParam& p, std::ostream& out, std::ostream& diag,
                             Workers* w) {
  // With base 3 the first pass cuts every interval into at least three parts. With base 1 the
  // second pass only adds parts where the new chords or corners still stand above their medians.
  const std::vector<float> t1 = adaptive_step(m, 3.0f, uniformList150(), p, w);
  std::vector<float> t2 = adaptive_step(m, 1.0f, t1, p, w);
  // The orbit is sampled again at t2, because adaptive_step only sampled the times it was given.
  const std::vector<OrbitSample> repaired = manualfix(orbit(m, t2, p, w), diag);
  const std::vector<OrbitSample> records = gramschmidt2cyc1(repaired);
  // The frame count n can differ from the size of t2 because manualfix inserts samples, so
  // mkModularFrom copies only as many times as both lists hold.
  const int32_t n = checkedCount(records.size(), "adaptive_orbit");
  std::vector<Frame4D> frames(records.size());
  regularize_orbit(records, n, frames);
  out << n << '\n';
  return AdaptiveOrbit{std::move(t2), std::move(frames)};
}

Modular mkModularFrom(const std::vector<float>& times, const std::vector<Frame4D>& frames, int32_t segs) {
  const int32_t n = checkedCount(frames.size(), "mkModular");
  // Negative counts, or more than INT32_MAX vertices, give −1. Otherwise the count is n · 2 (segs
  // + 1) vertices of six floats each: 1000 frames of 16 segments give 34000 vertices and 204000
  // floats.
  const int64_t floats = tubeFloatCount(n, segs);
  if (floats < 0) throw base::Failure("mkModular: " + std::to_string(n) + " frames of " + std::to_string(segs) +
                                      " segments do not make a tube");
  // k is the vertex count of one strip: segs + 1 pairs made of a vertex from this frame's ring and
  // one from the next frame's ring, the layout c_frame_3d_to_v3n3 writes.
  const int32_t k = 2 * (segs + 1);
  Modular r;
  r.modular_n = n;
  r.modular_k = segs;
  r.modular_nvtx = static_cast<int32_t>(floats / 6);
  // The frames and times are copied into shared arrays, so the record keeps no reference to the
  // caller's vectors.
  auto fptr = std::make_shared<Frame4D[]>(frames.size());
  std::copy(frames.begin(), frames.end(), fptr.get());
  r.modular_fptr = std::move(fptr);
  auto steps = std::make_shared<float[]>(frames.size());
  // make_shared<float[]> value-initialises, so when there are fewer times than frames the tail of
  // modular_steps stays zero.
  std::copy_n(times.begin(), std::min(times.size(), frames.size()), steps.get());
  r.modular_steps = std::move(steps);
  // Every vaModular call writes all of it: it is not cleared here (clearing would touch
  // every page of five large buffers during the build).
  r.modular_arptr = std::make_shared_for_overwrite<std::byte[]>(static_cast<std::size_t>(floats) * sizeof(float));
  std::vector<mesh::Elem> strips;
  strips.reserve(frames.size());
  // Strip i starts at vertex i · k; with k = 34, strip 2 starts at vertex 68.
  for (int32_t i = 0; i < n; ++i) strips.push_back(mesh::Elem{i * k, k});
  mesh::ElemMap elems{{GL_QUAD_STRIP, std::move(strips)}};
  // This must run before the next line, which moves elems away.
  r.modular_elems_p = mesh::shareElemsP(mesh::toElemsPMap(elems));
  r.modular_elems = mesh::shareElems(std::move(elems));
  return r;
}

Modular mkModular(const Mat2& m, int32_t segs, const OrbitParam& p, std::ostream& out, std::ostream& diag,
                  Workers* w) {
  const AdaptiveOrbit o = adaptive_orbit(m, p, out, diag, w);
  return mkModularFrom(o.times, o.frames, segs);
}

std::span<const Frame4D> Modular::frames() const {
  // A negative n gives an empty span rather than a huge size.
  return {modular_fptr.get(), static_cast<std::size_t>(modular_n > 0 ? modular_n : 0)};
}
std::span<float> Modular::vertexFloats() const {
  // The byte buffer is read as six floats per vertex; it was allocated as floats · sizeof(float)
  // bytes, which is exactly nvtx · 6 floats.
  return {reinterpret_cast<float*>(modular_arptr.get()),
          static_cast<std::size_t>(modular_nvtx > 0 ? modular_nvtx : 0) * 6};
}

const std::vector<KnotDef>& tubedata() {
  // The list is a function-local static, built on the first call and shared by every caller after
  // that.
  static const std::vector<KnotDef> data = {
      {{1, 20}, {0.0066562095f, 19, 31}},
      {{2, 1, 1, 4, 1, 15}, {0.031755f, 0, 10}},
      {{9, 1, 3, 5, 5, 1}, {0.0055181915f, 0, 38}},
      {{9, 1, 4, 1, 1, 1}, {0.01f, 10, 10}},
      {{8, 6, 4, 2}, {0.01f, 10, 10}},
  };
  return data;
}

Modular mkModularAuto(const KnotDef& def, std::ostream& out, std::ostream& diag, Workers* w) {
  // Every knot of the show is meshed with 16 segments around the tube.
  return mkModular(mkMat(def.word), 16, def.param, out, diag, w);
}

std::vector<Modular> buildTubes(std::ostream& out, std::ostream& diag) {
  const std::vector<KnotDef>& defs = tubedata();
  std::vector<Modular> knots(defs.size());
  std::vector<std::string> outText(defs.size()), diagText(defs.size());
  // One pool runs both the knots and, through the pointer passed down, each knot's orbit chunks.
  Workers w(Workers::cpuCount() - 1);
  w.forEach(defs.size(), [&](std::size_t i) {
    // Each knot writes to its own string streams, so knots built at the same time never share out
    // or diag.
    std::ostringstream o, d;
    knots[i] = mkModularAuto(defs[i], o, d, &w);
    outText[i] = o.str();
    diagText[i] = d.str();
  });
  // The text is printed only after every knot is done, in knot order: for each knot its diag text
  // first, then its out text.
  for (std::size_t i = 0; i < defs.size(); ++i) {
    diag << diagText[i] << std::flush;
    out << outText[i] << std::flush;
  }
  return knots;
}

const std::vector<Modular>& tubes() {
  // Built on the first call; C++ makes concurrent first callers wait for that single build.
  static const std::vector<Modular> built = buildTubes(std::cout, std::cerr);
  return built;
}

const Modular& tube(int32_t i) {
  // The index is checked against tubedata() before tubes() is touched, so an index out of range
  // fails without starting the build.
  if (i < 0) throw base::Failure("Prelude.(!!): negative index");
  if (static_cast<std::size_t>(i) >= tubedata().size()) throw base::Failure("Prelude.(!!): index too large");
  return tubes()[static_cast<std::size_t>(i)];
}

const Modular& thetube() {
  // Built once on the calling thread. mkModular receives no Workers, so each orbit sampling is a
  // single chunk, and its lines go straight to std::cout and std::cerr.
  static const Modular t = [] {
    std::vector<Mat2> ms;
    // One matUV matrix for each entry of the expanded list, multiplied together by rproduct.
    for (int32_t s : expandRuns<int32_t>({{1, 0}, {20, 1}})) ms.push_back(matUV(s));
    return mkModular(rproduct(ms), 16, tubedata()[0].param, std::cout, std::cerr);
  }();
  return t;
}

}  // namespace knots
