#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace velmor {

// Blocks for pixel bytes, always zero-filled. Blocks of 2 MiB and more are
// mapped from the kernel on a 2 MiB boundary and marked for transparent huge
// pages, so a layer faults in a page per 2 MiB instead of per 4 KiB, and the
// kernel's zero-fill is the only one. Smaller blocks come from calloc. Both
// throw std::bad_alloc when no memory is to be had.
void* allocate_pixel_memory(std::size_t bytes);
// `bytes` is what the block was allocated with.
void release_pixel_memory(void* block, std::size_t bytes) noexcept;

// The smallest block that is mapped for huge pages.
inline constexpr std::size_t huge_page_bytes = std::size_t(2) << 20;

// A standard allocator over those blocks. Since every block starts zero,
// elements made without a value are left as they are instead of being zeroed
// a second time: a vector of these grows with zeros, except that growing
// again within its capacity after shrinking shows the bytes it had.
template <typename T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() noexcept = default;
    template <typename U>
    PixelAllocator(PixelAllocator<U> const&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocate_pixel_memory(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { release_pixel_memory(block, count * sizeof(T)); }

    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(PixelAllocator const&, PixelAllocator const&) noexcept { return true; }
};

} // namespace velmor
