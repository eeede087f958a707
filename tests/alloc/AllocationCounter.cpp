/*
 * Replaces the program's global operator new and delete with malloc and free versions that count
 * allocations and, while trace is set, print the call stack of each. The array forms forward to
 * the single-object ones, so one allocation counts once. Deletes leave the count alone: it tells
 * allocations made, not blocks still held.
 */
#include "alloc/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

std::atomic<long long> alloc::count{0};
std::atomic<bool> alloc::trace{false};

namespace {
void Trace() {
    // Off while writing: the stack walk may allocate on its first use.
    alloc::trace.store(false);
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kMark[] = "-- allocation\n";
    (void)!write(2, kMark, sizeof kMark - 1);
    // Writes straight to the descriptor, whereas backtrace_symbols would return its strings in
    // malloc'd memory.
    backtrace_symbols_fd(frames, n, 2);
    alloc::trace.store(true);
}
}  // namespace

void* operator new(std::size_t n) {
    alloc::count.fetch_add(1, std::memory_order_relaxed);
    if (alloc::trace.load(std::memory_order_relaxed)) Trace();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
// The standard library's temporary buffers use the nothrow forms; they must pair with the above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    alloc::count.fetch_add(1, std::memory_order_relaxed);
    if (alloc::trace.load(std::memory_order_relaxed)) Trace();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
