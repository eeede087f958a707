#pragma once
// Counts the heap allocations of the whole program that links it (tests and benchmarks), so a
// per-frame path can be shown to allocate nothing once warmed up.
#include <atomic>

namespace alloc {
extern std::atomic<long long> count;
inline long long Now() {
    return count.load(std::memory_order_relaxed);
}
}  // namespace alloc
