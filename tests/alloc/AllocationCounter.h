#pragma once
// Counts the heap allocations of the whole program that links it (tests and benchmarks), so a
// per-frame path can be shown to allocate nothing once warmed up.
#include <atomic>

namespace alloc {
extern std::atomic<long long> count;
// While set, every allocation also writes its call stack to stderr: how a benchmark finds the
// allocation left in a path that should have none (KORVANE_ALLOC_TRACE=1 on the benchmarks).
extern std::atomic<bool> trace;
inline long long Now() {
    return count.load(std::memory_order_relaxed);
}
}  // namespace alloc
