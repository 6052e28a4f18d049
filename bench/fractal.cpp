// One frame of the live cube fractal: kockafraktal1 at depth 3 into the shared buffer
// (eight element templates, 456 node transforms, 31,920 vertices copied and
// transformed). Goal: at most 0.35 ms median and no heap allocation per frame.
#include <benchmark/benchmark.h>

#include <array>

#include "alloc_counter.hpp"
#include "fractal/fractal.hpp"

namespace {

void BM_FractalFrame(benchmark::State& state) {
  std::array<float, 7> params = {0.7f, 0.3f, -0.8f, 0.8f, 0.3f, 0.6f, 0.0f};
  float t = 136.0f * 60.0f / 105.0f;
  fractal::kockafraktal1(true, t, 3, params);  // warm: templates, stream, buffer, ranges
  long allocs = 0;
  for (auto _ : state) {
    // The control values drift a little every frame, as they do in the show.
    params[0] += 0.001f;
    params[2] -= 0.0007f;
    t += 1.0f / 60.0f;
    const long before = alloc_counter::allocations();
    const mesh::VtxAr va = fractal::kockafraktal1(true, t, 3, params);
    allocs += alloc_counter::allocations() - before;
    benchmark::DoNotOptimize(va.bytes());
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
}
BENCHMARK(BM_FractalFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
