#pragma once
// The benchmarks count heap allocations with the counter the tests use.
#include "alloc/AllocationCounter.h"

namespace bench {
inline std::atomic<long long>& allocations = alloc::count;
}
