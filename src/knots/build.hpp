// Building the knot tubes: adaptive sampling of a knot's orbit, repair of the long gaps,
// frames, and the Modular record with its buffers and quad-strip ranges.
//
// The five knots of the show are `tubes()`, built at its first use (all five in
// parallel; their console lines still come in knot order: each knot's "manualfix at"
// lines on standard error, then its sample count on standard output).
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "knots/records.hpp"
#include "knots/workers.hpp"
#include "math/vec.hpp"

namespace knots {

// The steps that sample the orbit take an optional Workers to share the samples with.

// One orbit sample per time (fractions of the period), through calculate_orbit.
std::vector<OrbitSample> orbit(const Mat2& m, const std::vector<float>& times, const OrbitParam& p,
                               Workers* w = nullptr);

// One refinement pass: every interval between neighbouring times (cyclically, forward
// around the period) is cut into ceil(max(base, chord and corner-angle ratios)) equal
// parts. A wanted count that is not finite or beyond kMaxParts fails with a message
// (a zero median chord makes it infinite).
inline constexpr float kMaxParts = 1048576.0f;
std::vector<float> adaptive_step(const Mat2& m, float base, const std::vector<float>& times, const OrbitParam& p,
                                 Workers* w = nullptr);
// The same pass on given orbit points, one per time.
std::vector<float> refineTimes(const std::vector<Vec4>& points, float base, const std::vector<float>& times);

// Replaces every chord of at least four median chords by Bezier samples; writes one
// "manualfix at (p,q)" line per repair to diag. A zero median chord fails with a message.
std::vector<OrbitSample> manualfix(const std::vector<OrbitSample>& samples, std::ostream& diag);

// Two passes (3.0, then 1.0) from uniformList(150), the orbit at the result, the repair,
// the Gram-Schmidt step over the cyclic windows, the frames. Prints n on `out`.
struct AdaptiveOrbit {
  std::vector<float> times;  // the times of the second pass
  std::vector<Frame4D> frames;
};
AdaptiveOrbit adaptive_orbit(const Mat2& m, const OrbitParam& p, std::ostream& out, std::ostream& diag,
                             Workers* w = nullptr);

// The knot record from its frames: buffers, quad-strip ranges of 2 (segs + 1) vertices.
Modular mkModularFrom(const std::vector<float>& times, const std::vector<Frame4D>& frames, int32_t segs);
Modular mkModular(const Mat2& m, int32_t segs, const OrbitParam& p, std::ostream& out, std::ostream& diag,
                  Workers* w = nullptr);

struct KnotDef {
  std::vector<int32_t> word;
  OrbitParam param;
};
// The five knots of the show.
const std::vector<KnotDef>& tubedata();
Modular mkModularAuto(const KnotDef& def, std::ostream& out, std::ostream& diag, Workers* w = nullptr);

// All five knots of tubedata, built in parallel (the knots and the chunks of their
// orbit samplings shared by one worker per CPU); the lines go to out and diag in knot
// order once every knot is done.
std::vector<Modular> buildTubes(std::ostream& out, std::ostream& diag);
// The knots of the show, built at the first call (lines on std::cout and std::cerr).
const std::vector<Modular>& tubes();
// tubes()[i]; an index outside 0 .. 4 fails with the list-index error.
const Modular& tube(int32_t i);
// A second, separately built copy of knot 0 (made from the symbol list of its word).
const Modular& thetube();

}  // namespace knots
