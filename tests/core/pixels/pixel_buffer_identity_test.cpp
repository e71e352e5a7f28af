/*
 * Follows one buffer through copying, reading, writing and moving to pin down two counters. The
 * identity belongs to the bytes, so copies share it and a detaching write changes it, while the
 * generation goes up with each non-const access. The steps build on each other, so their order
 * matters.
 */
#include "core/pixels/pixel_buffer.h"

#include <gtest/gtest.h>

#include <utility>

namespace velmor {
namespace {

TEST(PixelBufferIdentity, NamesTheBytesAcrossCopiesWritesAndDetaching)
{
    PixelBuffer a(4, 4, PixelFormat::rgba8());
    PixelBuffer const b(4, 4, PixelFormat::rgba8());
    EXPECT_NE(a.bytes_identity(), 0u);
    EXPECT_NE(a.bytes_identity(), b.bytes_identity());
    EXPECT_EQ(PixelBuffer().bytes_identity(), 0u);

    PixelBuffer const copy = a;
    EXPECT_EQ(copy.bytes_identity(), a.bytes_identity());
    EXPECT_EQ(copy.write_generation(), a.write_generation());

    // Reading changes nothing; any writable access counts as a write.
    std::uint64_t const identity = a.bytes_identity();
    std::uint64_t const generation = a.write_generation();
    (void)std::as_const(a).pixel(1, 1);
    EXPECT_EQ(a.write_generation(), generation);
    a.pixel(1, 1)[0] = 3; // shared with `copy`: detaches onto new bytes
    EXPECT_NE(a.bytes_identity(), identity);
    EXPECT_EQ(copy.bytes_identity(), identity);
    std::uint64_t const detached = a.bytes_identity();
    a.row(0);
    a.data();
    a.clear(0);
    EXPECT_EQ(a.bytes_identity(), detached); // unique now: written in place
    // Four accesses since the generation was read: pixel, row, data and clear. Nothing is stored
    // through row or data here, yet handing out writable bytes already counts.
    EXPECT_EQ(a.write_generation(), generation + 4);

    PixelBuffer moved = std::move(a);
    EXPECT_EQ(moved.bytes_identity(), detached);
    EXPECT_EQ(moved.write_generation(), generation + 4);
}

} // namespace
} // namespace velmor
