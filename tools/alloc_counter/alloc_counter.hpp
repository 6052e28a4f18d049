// Counts heap allocations: the executable that links the `alloc_counter` library gets a
// global operator new (and new[], with and without alignment) over malloc that counts
// every call, for the whole process and for the calling thread. Memory that C code and
// the GL driver take with malloc directly is not counted.
//
// A benchmark or tool reads a count before and after the work it measures. Only
// benchmarks and tools link it, never the program.
#pragma once

namespace alloc_counter {

// Allocations made so far by the whole process.
long allocations();

// Allocations made so far by the calling thread.
long threadAllocations();

}  // namespace alloc_counter
