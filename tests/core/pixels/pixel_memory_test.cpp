#include "core/pixels/pixel_buffer.h"
#include "core/pixels/pixel_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace velmor {
namespace {

bool all_zero(PixelBuffer const& buffer)
{
    auto const bytes = buffer.data();
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// Both sides of the huge-page threshold, and sizes that end inside a page:
// new buffers read zero, large ones start on a 2 MiB boundary, and a copy
// that detaches holds the same bytes in memory of its own.
TEST(PixelMemory, BuffersOnBothSidesOfTheHugePageSizeStartZeroAndCopyExactly)
{
    struct Size {
        int width;
        int height;
    };
    for (Size const size : {Size{1, 1}, Size{723, 724}, Size{724, 724}, Size{1000, 1000}, Size{4001, 3001}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        PixelBuffer buffer(size.width, size.height, PixelFormat::rgba8());
        EXPECT_TRUE(all_zero(buffer));
        if (buffer.byte_size() >= huge_page_bytes) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.const_bytes().data()) % huge_page_bytes, 0u);
        }
        std::uint32_t state = 3;
        for (std::uint8_t& byte : buffer.data()) {
            state = state * 1664525u + 1013904223u;
            byte = std::uint8_t(state >> 24);
        }
        PixelBuffer copy = buffer;
        copy.pixel(0, 0)[0] ^= 0xFF;
        EXPECT_FALSE(copy.shares_bytes_with(buffer));
        copy.pixel(0, 0)[0] ^= 0xFF;
        EXPECT_EQ(copy.const_bytes(), buffer.const_bytes());
        buffer.clear(0);
        EXPECT_TRUE(all_zero(buffer));
    }
}

// Made without values, bytes are the allocator's zeros; with a value, that value.
TEST(PixelMemory, ByteVectorsGrowWithZerosOrTheGivenValue)
{
    PixelBytes bytes;
    for (std::size_t size : {std::size_t(10), huge_page_bytes + 5, 3 * huge_page_bytes}) {
        std::size_t const old = bytes.size();
        bytes.resize(size);
        EXPECT_TRUE(std::all_of(bytes.begin() + std::ptrdiff_t(old), bytes.end(), [](std::uint8_t b) { return b == 0; }));
        std::fill(bytes.begin(), bytes.end(), std::uint8_t(9));
    }
    PixelBytes const sevens(huge_page_bytes * 2, 7);
    EXPECT_TRUE(std::all_of(sevens.begin(), sevens.end(), [](std::uint8_t b) { return b == 7; }));
    EXPECT_EQ(PixelBytes({1, 2, 3}), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_NE(PixelBytes({1, 2, 3}), (std::vector<std::uint8_t>{1, 2}));
}

} // namespace
} // namespace velmor
