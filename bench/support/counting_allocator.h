#pragma once

// Counts every allocation of the process through operator new, so that a
// benchmark shows what an operation really allocates, not what it is meant
// to. Replacement allocation functions may be defined only once per program
// and never inline, so one source file of each benchmark executable expands
// VELMOR_DEFINE_COUNTING_ALLOCATOR() at namespace scope; the others only
// read the counters. Pixel blocks of 2 MiB and more are mapped from the
// kernel (core/pixels/pixel_memory.h) and are not seen here.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace velmor::bench {

inline std::atomic<std::uint64_t> counted_allocated_bytes{0};
inline std::atomic<std::uint64_t> counted_allocations{0};

inline void* counted_allocation(std::size_t size)
{
    counted_allocated_bytes.fetch_add(size, std::memory_order_relaxed);
    counted_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace velmor::bench

#define VELMOR_DEFINE_COUNTING_ALLOCATOR()                                                                            \
    void* operator new(std::size_t size) { return velmor::bench::counted_allocation(size); }                        \
    void* operator new[](std::size_t size) { return velmor::bench::counted_allocation(size); }                      \
    void operator delete(void* p) noexcept { std::free(p); }                                                         \
    void operator delete[](void* p) noexcept { std::free(p); }                                                       \
    void operator delete(void* p, std::size_t) noexcept { std::free(p); }                                            \
    void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
