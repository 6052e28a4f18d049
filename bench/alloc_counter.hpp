// Counts every heap allocation of the process: replaces the global operator new/delete
// with a pair over malloc/free that counts each new. A benchmark reads the count before
// and after the work it measures (bench::allocations()).
//
// The replacement operators are defined here, not inline (the language forbids that), so
// include this header in exactly one translation unit of an executable: each bench_<name>
// is built from its one bench/<name>.cpp.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocationCount{0};

// Allocations made so far by the whole process.
inline long allocations() { return allocationCount.load(std::memory_order_relaxed); }
}  // namespace bench

// The replaced operators pair malloc with free; the compiler's pairing check does not see
// that, here or where the including file's news and deletes are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
