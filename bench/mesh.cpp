// The fractal cube's per-frame work: 456 copies of a 70-vertex element, each
// transformed by its own matrix, written into consecutive slots of one buffer.
// Reports the time per frame and the heap allocations per frame (goal: none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "alloc_counter.hpp"
#include "mesh/objects.hpp"
#include "mesh/ops.hpp"

namespace {

constexpr int kElements = 456;

struct Scene {
  mesh::VtxAr element;  // box, smaller box and tube: 70 vertices of 32 bytes
  std::vector<Mat4> matrices;
  mesh::Buffer slots;
  std::size_t elementBytes = 0;

  Scene() {
    element = mesh::vaConcat({mesh::vaCube(1), mesh::vaCube(0.5f), mesh::vaCylinder(false, 10, 1.7f, 0.4f)});
    elementBytes = static_cast<std::size_t>(element.byteSize());
    slots = mesh::newBuffer(static_cast<std::int64_t>(kElements * elementBytes));
    for (int i = 0; i < kElements; ++i)
      matrices.push_back(m4_rotate(0.01f * i, normalize(Vec3{1, float(i % 7), 2})) *
                         m4_translate({float(i % 11), float(i % 13), float(i % 17)}));
  }
};

void BM_CopyTransformIntoSlots(benchmark::State& state) {
  Scene s;
  long allocs = 0;
  for (auto _ : state) {
    const long before = alloc_counter::allocations();
    for (int i = 0; i < kElements; ++i)
      mesh::vaCopyAct4Into(s.matrices[i], s.element, s.slots.get() + i * s.elementBytes);
    allocs += alloc_counter::allocations() - before;
    benchmark::DoNotOptimize(s.slots.get());
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.counters["vertices_per_frame"] = kElements * s.element.nvtx;
}
BENCHMARK(BM_CopyTransformIntoSlots)->Unit(benchmark::kMicrosecond);

// For comparison: a fresh copy per element, transformed in place, then its bytes copied.
void BM_CopyAndThenTransformPerElement(benchmark::State& state) {
  Scene s;
  long allocs = 0;
  for (auto _ : state) {
    const long before = alloc_counter::allocations();
    for (int i = 0; i < kElements; ++i) {
      const mesh::VtxAr c = mesh::vaCopyAnd(s.element, [&](const mesh::VtxAr& a) { return mesh::vaAct4(s.matrices[i], a); });
      std::memcpy(s.slots.get() + i * s.elementBytes, c.bytes(), s.elementBytes);
    }
    allocs += alloc_counter::allocations() - before;
    benchmark::DoNotOptimize(s.slots.get());
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
}
BENCHMARK(BM_CopyAndThenTransformPerElement)->Unit(benchmark::kMicrosecond);

}  // namespace
