/*
 * Exercises PixelFormat sizes and the PixelBuffer contract: construction, limits, addressing,
 * copy-on-write and use from several threads. Copies share their bytes until a non-const access
 * detaches the one being written, so the tests read through std::as_const or a const reference
 * wherever sharing or addresses must stay as they are. Error cases compare the exact message as
 * well as the exception type.
 */
#include "core/pixels/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velmor {
namespace {

// Exception is named by the caller and Fn is deduced. Passing needs the right type and the exact
// text; what() is compared with a std::string, so by content and not by pointer. A missing or
// different exception is recorded as a failure and does not escape the helper.
template <typename Exception, typename Fn>
void expect_throw_message(Fn&& fn, std::string const& message)
{
    try {
        fn();
        ADD_FAILURE() << "expected an exception: " << message;
    } catch (Exception const& error) {
        EXPECT_EQ(error.what(), message);
    } catch (...) {
        ADD_FAILURE() << "wrong exception type for: " << message;
    }
}

TEST(PixelFormat, PresetsAndSizes)
{
    struct Case {
        PixelFormat format;
        std::size_t bytes;
    };
    // Size is channels times bytes per channel: rgb16 gives 3 * 2 = 6 and rgbf32 gives 3 * 4 = 12.
    // The cmyk row shows that the channel count comes from the format and not from the colour
    // model.
    Case const cases[] = {
        {PixelFormat::rgb8(), 3},
        {PixelFormat::rgba8(), 4},
        {PixelFormat::gray8(), 1},
        {PixelFormat::rgb16(), 6},
        {PixelFormat::rgbf32(), 12},
        {PixelFormat{ColorModel::cmyk, BitDepth::bits_8, 5}, 5},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(bytes_per_pixel(c.format), c.bytes);
    }
    EXPECT_EQ(PixelFormat::rgba8().color_model, ColorModel::rgb);
    EXPECT_EQ(PixelFormat::gray8().color_model, ColorModel::grayscale);
    EXPECT_NE(PixelFormat::rgb8(), PixelFormat::rgba8());
    EXPECT_EQ(PixelFormat::rgb8(), (PixelFormat{ColorModel::rgb, BitDepth::bits_8, 3}));
}

TEST(PixelFormat, RefusesBadFormats)
{
    expect_throw_message<std::invalid_argument>(
        [] { bytes_per_pixel(PixelFormat{ColorModel::rgb, BitDepth::bits_8, 0}); },
        "Pixel format must have at least one channel");
    // The channel count is checked before the depth.
    expect_throw_message<std::invalid_argument>(
        [] { bytes_per_pixel(PixelFormat{ColorModel::rgb, static_cast<BitDepth>(12), 0}); },
        "Pixel format must have at least one channel");
    expect_throw_message<std::invalid_argument>(
        [] { bytes_per_channel(static_cast<BitDepth>(12)); }, "Unsupported bit depth");
    // The size is valid here, so the constructor itself has to reject the depth, with the same
    // message as bytes_per_channel.
    expect_throw_message<std::invalid_argument>(
        [] { PixelBuffer(2, 2, PixelFormat{ColorModel::rgb, static_cast<BitDepth>(12), 3}); },
        "Unsupported bit depth");
}

TEST(PixelBuffer, ConstructionAndEmptiness)
{
    PixelBuffer const none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.format(), PixelFormat::rgb8());
    EXPECT_EQ(none.byte_size(), 0u);
    EXPECT_TRUE(none.const_bytes().empty());
    EXPECT_TRUE(none.data().empty());

    PixelBuffer const zero(0, 0, PixelFormat::rgba8());
    EXPECT_TRUE(zero.empty());
    EXPECT_EQ(zero.byte_size(), 0u);
    EXPECT_EQ(zero.stride_bytes(), 0u);

    // The stride depends on the width alone: 5 pixels * 4 bytes = 20, even with no rows to hold.
    PixelBuffer const flat(5, 0, PixelFormat::rgba8());
    EXPECT_TRUE(flat.empty());
    EXPECT_EQ(flat.stride_bytes(), 20u);

    PixelBuffer const image(3, 2, PixelFormat::rgba8());
    EXPECT_FALSE(image.empty());
    EXPECT_EQ(image.byte_size(), 24u);
    for (auto byte : image.data()) {
        EXPECT_EQ(byte, 0);
    }
}

TEST(PixelBuffer, RefusesBadSizes)
{
    expect_throw_message<std::invalid_argument>(
        [] { PixelBuffer(-1, 4, PixelFormat::rgba8()); }, "PixelBuffer dimensions cannot be negative");
    expect_throw_message<std::invalid_argument>(
        [] { PixelBuffer(4, -1, PixelFormat::gray8()); }, "PixelBuffer dimensions cannot be negative");
    // 2147483647 squared is about 4.6e18, and 12 bytes per pixel make it about 5.5e19, above the
    // 64-bit limit of about 1.8e19. The multiplication has to be checked before anything is
    // allocated.
    expect_throw_message<std::overflow_error>(
        [] { PixelBuffer(2147483647, 2147483647, PixelFormat::rgbf32()); }, "PixelBuffer allocation would overflow");
    // The same size in gray8 fits in 64 bits: it fails in the allocation, not in the arithmetic.
    try {
        PixelBuffer(2147483647, 2147483647, PixelFormat::gray8());
        ADD_FAILURE() << "an allocation of 4.6e18 bytes cannot succeed";
    } catch (std::overflow_error const&) {
        ADD_FAILURE() << "the byte count fits in 64 bits";
    } catch (std::exception const&) {
    }
}

TEST(PixelBuffer, RowAndPixelAddressing)
{
    PixelBuffer image(4, 3, PixelFormat::rgba8());
    image.pixel(2, 1)[0] = 7;
    // Rows are packed without padding: y * width + x = 1 * 4 + 2 = 6 pixels, times 4 bytes, is
    // offset 24. Within row 1 the same pixel starts at byte 2 * 4 = 8.
    EXPECT_EQ(image.const_bytes()[(1 * 4 + 2) * 4], 7);
    EXPECT_EQ(image.row(1).size(), 16u);
    EXPECT_EQ(std::as_const(image).row(1)[8], 7);
    EXPECT_EQ(std::as_const(image).pixel(2, 1)[0], 7);

    image.clear(9);
    for (auto byte : std::as_const(image).data()) {
        EXPECT_EQ(byte, 9);
    }

    // A const reference selects the const overloads, so these checks cover the read path;
    // FailedAccessDoesNotDetach covers the writable one.
    PixelBuffer const& view = image;
    expect_throw_message<std::out_of_range>([&] { view.row(3); }, "PixelBuffer row is out of range");
    expect_throw_message<std::out_of_range>([&] { view.row(-1); }, "PixelBuffer row is out of range");
    expect_throw_message<std::out_of_range>([&] { view.pixel(4, 0); }, "PixelBuffer coordinate is out of range");
    expect_throw_message<std::out_of_range>([&] { view.pixel(-1, 0); }, "PixelBuffer coordinate is out of range");
    expect_throw_message<std::out_of_range>([&] { view.pixel(0, 3); }, "PixelBuffer coordinate is out of range");
    expect_throw_message<std::out_of_range>(
        [&] { view.validate_coordinates(0, -1); }, "PixelBuffer coordinate is out of range");
}

TEST(PixelBuffer, CopyOnWrite)
{
    PixelBuffer original(8, 8, PixelFormat::rgba8());
    original.pixel(0, 0)[0] = 1;
    // The address is taken through const access. A non-const data() counts as a write, and on a
    // shared buffer it would detach and return a different address.
    std::uint8_t const* before = std::as_const(original).data().data();

    PixelBuffer copy = original;
    EXPECT_TRUE(copy.shares_bytes_with(original));
    EXPECT_EQ(std::as_const(copy).data().data(), before);

    // This is the first writable access to a shared buffer. The copy moves to new bytes before the
    // write lands, and the original keeps both its address and its old value.
    copy.pixel(3, 3)[1] = 200;
    EXPECT_FALSE(copy.shares_bytes_with(original));
    EXPECT_NE(std::as_const(copy).data().data(), before);
    EXPECT_EQ(std::as_const(original).data().data(), before);
    EXPECT_EQ(std::as_const(original).pixel(3, 3)[1], 0);
    EXPECT_EQ(std::as_const(copy).pixel(3, 3)[1], 200);
    // The byte set before copying must survive, so detaching has to duplicate the contents and not
    // just allocate fresh zeros.
    EXPECT_EQ(std::as_const(copy).pixel(0, 0)[0], 1);

    // A buffer that owns its bytes alone writes in place.
    std::uint8_t const* own = std::as_const(copy).data().data();
    copy.row(5)[0] = 3;
    EXPECT_EQ(std::as_const(copy).data().data(), own);
}

TEST(PixelBuffer, FailedAccessDoesNotDetach)
{
    PixelBuffer original(2, 2, PixelFormat::gray8());
    PixelBuffer copy = original;
    // The range check has to run before the detach. In the other order a refused access would
    // still cost a full copy and end the sharing.
    EXPECT_THROW(copy.row(2), std::out_of_range);
    EXPECT_THROW(copy.pixel(0, 2), std::out_of_range);
    EXPECT_TRUE(copy.shares_bytes_with(original));
}

TEST(PixelBuffer, MovesAndClearsOnNullBytes)
{
    PixelBuffer source(2, 2, PixelFormat::rgba8());
    PixelBuffer moved = std::move(source);
    EXPECT_EQ(moved.byte_size(), 16u);

    PixelBuffer blank;
    blank.clear(5); // a null vector becomes an empty, private one
    EXPECT_TRUE(blank.empty());
    EXPECT_TRUE(blank.mutable_bytes().empty());
}

TEST(PixelBuffer, ResizedBytesNeverReadPastTheEnd)
{
    PixelBuffer image(4, 4, PixelFormat::rgba8());
    // The 64 bytes shrink to 20 while width and height stay 4. Row 0 needs bytes 0 to 15 and still
    // fits; row 1 needs 16 to 31 and pixel (1, 1) starts at 20, so both must throw. Bounds are
    // therefore tested against the real byte count as well as the dimensions.
    image.mutable_bytes().resize(20);
    EXPECT_NO_THROW(image.row(0));
    EXPECT_THROW(image.row(1), std::out_of_range);
    EXPECT_THROW(image.pixel(1, 1), std::out_of_range);
}

TEST(PixelBuffer, CopiesWrittenOnManyThreads)
{
    PixelBuffer shared(64, 64, PixelFormat::rgba8());
    shared.clear(17);
    constexpr int thread_count = 8;
    std::vector<std::thread> threads;
    std::vector<int> failures(thread_count, 0);
    for (int t = 0; t < thread_count; ++t) {
        // The source is captured as const, so threads can only copy from it. The index t is
        // captured by value because the loop keeps changing it. Each thread touches just its own
        // element of failures, which needs no lock.
        threads.emplace_back([&shared_source = std::as_const(shared), &failures, t] {
            for (int round = 0; round < 200; ++round) {
                PixelBuffer mine = shared_source; // copy made on this thread
                PixelBuffer second = mine;
                // At this point mine shares its bytes with second and with the source, so the
                // non-const data() must detach before the fill below.
                auto bytes = mine.data();
                // The fill values run from 1 to 8 and never equal 17, so a write leaking into
                // shared bytes shows up in one of the two counts.
                std::fill(bytes.begin(), bytes.end(), std::uint8_t(t + 1));
                for (auto byte : std::as_const(second).data()) {
                    failures[t] += byte != 17;
                }
                for (auto byte : std::as_const(mine).data()) {
                    failures[t] += byte != t + 1;
                }
            }
        });
    }
    // All threads must be joined before failures is read and before the captured locals go out of
    // scope.
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < thread_count; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    }
    for (auto byte : std::as_const(shared).data()) {
        // ASSERT stops at the first wrong byte; otherwise one bad run could report up to 64 * 64 *
        // 4 = 16384 failures.
        ASSERT_EQ(byte, 17);
    }
}

} // namespace
} // namespace velmor
