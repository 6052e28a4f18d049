// The knot tubes: the per-frame update of the largest knot (4-D rotation, projection and
// the tube sweep into its vertex buffer; goal 0.15 ms and no heap allocation), and the
// one-time build of all five knots at their first use (goal 15 ms of wall time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>

#include "alloc_counter.hpp"
#include "knots/build.hpp"
#include "knots/update.hpp"

namespace {

const std::vector<knots::Modular>& quietTubes() {
  static const std::vector<knots::Modular> t = [] {
    std::ostringstream out, diag;
    return knots::buildTubes(out, diag);
  }();
  return t;
}

void BM_LargestKnotUpdate(benchmark::State& state) {
  const auto& t = quietTubes();
  const knots::Modular& k = *std::max_element(
      t.begin(), t.end(), [](const knots::Modular& a, const knots::Modular& b) { return a.modular_n < b.modular_n; });
  knots::vaModular(knots::rotmatrix4D(0, 0, 0), k, 0.05f);  // warm
  long allocs = 0;
  float a = 0.0f;
  for (auto _ : state) {
    a += 0.01f;
    const long before = alloc_counter::allocations();
    const mesh::VtxAr va = knots::vaModular(knots::rotmatrix4D(a, 0.5f * a, -0.3f * a), k, 0.05f);
    allocs += alloc_counter::allocations() - before;
    benchmark::DoNotOptimize(va.arptr.get());
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.counters["frames"] = k.modular_n;
  state.counters["vertices"] = k.modular_nvtx;
}
BENCHMARK(BM_LargestKnotUpdate)->Unit(benchmark::kMillisecond);

void BM_BuildAllTubes(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream out, diag;
    const auto t = knots::buildTubes(out, diag);
    benchmark::DoNotOptimize(t.data());
  }
}
BENCHMARK(BM_BuildAllTubes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
