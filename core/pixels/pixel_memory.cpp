#include "core/pixels/pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace velmor {
namespace {

std::size_t const page_bytes = 4096;

std::uintptr_t round_up(std::uintptr_t value, std::size_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// The length a large block keeps mapped: its bytes to the next small page.
std::size_t mapped_length(std::size_t bytes)
{
    return round_up(bytes, page_bytes);
}

} // namespace

void* allocate_pixel_memory(std::size_t bytes)
{
    if (bytes < huge_page_bytes) {
        void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
        if (!block) {
            throw std::bad_alloc();
        }
        return block;
    }
    std::size_t const length = mapped_length(bytes);
    if (length > std::size_t(-1) - huge_page_bytes) {
        throw std::bad_alloc();
    }
    // Map a huge page more than needed, then give back the parts before the
    // first 2 MiB boundary and after the block.
    std::size_t const reserved = length + huge_page_bytes;
    void* const mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto const start = reinterpret_cast<std::uintptr_t>(mapped);
    std::uintptr_t const aligned = round_up(start, huge_page_bytes);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    std::uintptr_t const end = aligned + length;
    if (start + reserved > end) {
        munmap(reinterpret_cast<void*>(end), start + reserved - end);
    }
    // Only a hint: where the kernel has no huge pages the block works as it is.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void release_pixel_memory(void* block, std::size_t bytes) noexcept
{
    if (!block) {
        return;
    }
    if (bytes < huge_page_bytes) {
        std::free(block);
        return;
    }
    munmap(block, mapped_length(bytes));
}

} // namespace velmor
