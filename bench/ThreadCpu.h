#pragma once
// This thread's CPU time: reported beside wall time, which absorbs preemption on a shared machine.
#include <ctime>

namespace bench {

// In milliseconds.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace bench
