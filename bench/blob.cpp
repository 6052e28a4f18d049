// The Moebius band's per-call work: one bend of the 19 992-vertex strip into the output
// buffer and the array over it. Reports the heap allocations per call (goal: none).
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "blob/mobius.hpp"

static void BM_vaMobius(benchmark::State& state) {
  blob::vaMobius(10.0f, 0.0f);  // builds the strip and the buffers once
  float phase = 0.0f;
  const long before = alloc_counter::allocations();
  for (auto _ : state) {
    mesh::VtxAr va = blob::vaMobius(10.0f, phase);
    benchmark::DoNotOptimize(va.bytes());
    phase += 0.01f;
  }
  const long allocations = alloc_counter::allocations() - before;
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (allocations != 0) state.SkipWithError("vaMobius allocated on the heap");
}
BENCHMARK(BM_vaMobius)->Unit(benchmark::kMicrosecond);
