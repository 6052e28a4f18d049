// The Moebius band's per-call work: one bend of the 19 992-vertex strip into the output
// buffer and the array over it. Reports the heap allocations per call (goal: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "blob/mobius.hpp"

namespace {
std::atomic<long> gAllocations{0};
}

// Every allocation of the process goes through this counting pair (malloc/free below).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

static void BM_vaMobius(benchmark::State& state) {
  blob::vaMobius(10.0f, 0.0f);  // builds the strip and the buffers once
  float phase = 0.0f;
  const long before = gAllocations.load();
  for (auto _ : state) {
    mesh::VtxAr va = blob::vaMobius(10.0f, phase);
    benchmark::DoNotOptimize(va.bytes());
    phase += 0.01f;
  }
  const long allocations = gAllocations.load() - before;
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (allocations != 0) state.SkipWithError("vaMobius allocated on the heap");
}
BENCHMARK(BM_vaMobius)->Unit(benchmark::kMicrosecond);
