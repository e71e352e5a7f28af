/*
 * Compares one 3 x 2 rgba8 buffer with a table of others, in both argument orders, to show that
 * size, format and bytes must all agree while shared storage is not required.
 */
#include "core/pixels/pixel_buffers_identical.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmor {
namespace {

TEST(PixelBuffersIdentical, SizeFormatAndEveryByteCount)
{
    PixelBuffer const base(3, 2, PixelFormat::rgba8());
    PixelBuffer changed_last(3, 2, PixelFormat::rgba8());
    changed_last.data()[changed_last.byte_size() - 1] = 1;
    struct Case {
        char const* what;
        PixelBuffer other;
        bool identical;
    };
    // The transposed buffer also holds 24 zero bytes, so only the dimensions tell it apart. A
    // comparison of raw bytes alone would call it identical.
    std::vector<Case> const cases{
        {"a copy sharing the bytes", base, true},
        {"equal bytes of its own", PixelBuffer(3, 2, PixelFormat::rgba8()), true},
        {"the last byte differs", changed_last, false},
        {"transposed size, same byte count", PixelBuffer(2, 3, PixelFormat::rgba8()), false},
        {"another format", PixelBuffer(3, 2, PixelFormat::gray8()), false},
        {"empty", PixelBuffer(), false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(pixel_buffers_identical(base, c.other), c.identical) << c.what;
        EXPECT_EQ(pixel_buffers_identical(c.other, base), c.identical) << c.what;
    }
    EXPECT_TRUE(pixel_buffers_identical(PixelBuffer(), PixelBuffer()));
}

} // namespace
} // namespace velmor
