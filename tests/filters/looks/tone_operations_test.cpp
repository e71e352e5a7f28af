/*
 * Checks the per-pixel tone steps on flat images whose results can be worked out by hand. Contrast
 * and saturation come in a double form that takes a progress callback and a float form that does
 * not, and both must give the same bytes for these inputs. The steps change colour and leave alpha
 * alone.
 */
#include "filters/looks/tone_operations.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using test::get_pixel;
using test::solid;

TEST(ToneOperations, WorkedValues)
{
    // One row of the table. run wraps the whole call, so that functions with different arguments
    // fit the same loop, and out holds ints to match get_pixel.
    struct Case {
        char const* name;
        std::array<std::uint8_t, 4> in;
        std::function<void(PixelBuffer&)> run;
        std::array<int, 4> out;
    };
    Case const cases[] = {
        // Offsets clamp at 255 (and blue at 0); alpha stays.
        {"offset", {250, 100, 3, 77}, [](PixelBuffer& p) { offset_channels(p, 26, 14, -4, nullptr); }, {255, 114, 0, 77}},
        // (0 - 128) x 0.92 + 128 = 10.24 -> 10; (255 - 128) x 0.92 + 128 = 244.84 -> 244.
        {"contrast double", {0, 255, 128, 9}, [](PixelBuffer& p) { scale_contrast(p, 128.0, 0.92, nullptr); }, {10, 244, 128, 9}},
        {"contrast float", {0, 255, 128, 9}, [](PixelBuffer& p) { scale_contrast(p, 128.0f, 0.92f); }, {10, 244, 128, 9}},
        // Beyond the range: (255 - 128) x 1.55 + 128 clamps to 255, (0 - 128) x 1.55 + 128 to 0.
        {"contrast clamps", {255, 0, 100, 255}, [](PixelBuffer& p) { scale_contrast(p, 128.0, 1.55, nullptr); }, {255, 0, 84, 255}},
        // L of (200, 100, 0) is (6000 + 5900) / 100 = 119; (200 - 119) x 0.5 + 119 = 159.5 -> 159,
        // (100 - 119) x 0.5 + 119 = 109.5 -> 109, (0 - 119) x 0.5 + 119 = 59.5 -> 59.
        {"saturation", {200, 100, 0, 1}, [](PixelBuffer& p) { scale_saturation(p, 0.5, nullptr); }, {159, 109, 59, 1}},
        {"saturation float", {200, 100, 0, 1}, [](PixelBuffer& p) { scale_saturation(p, 0.5f); }, {159, 109, 59, 1}},
        // Away from grey: (200 - 119) x 2 + 119 = 281 -> 255, 81, and -119 -> 0.
        {"saturation up", {200, 100, 0, 1}, [](PixelBuffer& p) { scale_saturation(p, 2.0, nullptr); }, {255, 81, 0, 1}},
    };
    // Fractions are cut, not rounded: in the clamping case (100 - 128) x 1.55 + 128 = 84.6 becomes
    // 84. Reading pixel (1, 1) also shows that the last row and column are reached.
    for (Case const& c : cases) {
        PixelBuffer pixels = solid(2, 2, c.in);
        c.run(pixels);
        EXPECT_EQ(get_pixel(pixels, 1, 1), c.out) << c.name;
    }
}

TEST(ToneOperations, BlendTowardRoundsAndSkipsMismatchedBuffers)
{
    PixelBuffer pixels = solid(2, 1, {0, 100, 255, 40});
    PixelBuffer const other = solid(2, 1, {255, 101, 0, 200});
    // 38 % of 255 = 96.9 -> 97; (38 x 101 + 62 x 100 + 50) / 100 = 100; (62 x 255 + 50) / 100 = 158.
    blend_toward(pixels, other, 38, nullptr);
    // Here the 50 rounds to nearest before the division by 100. Alpha stays 40, the target's own,
    // and does not move toward the other buffer's 200.
    EXPECT_EQ(get_pixel(pixels, 0, 0), (std::array<int, 4>{97, 100, 158, 40}));

    // One buffer differs in width and the other in channel count. Either mismatch makes the blend
    // return without touching a pixel and without throwing.
    PixelBuffer const wider = solid(3, 1, {255, 255, 255, 255});
    PixelBuffer const rgb = solid(2, 1, {255, 255, 255, 255}, 3);
    PixelBuffer before = pixels;
    blend_toward(pixels, wider, 50, nullptr);
    blend_toward(pixels, rgb, 50, nullptr);
    EXPECT_EQ(test::bytes(pixels), test::bytes(before));
}

TEST(ToneOperations, ReportEachRowThenTheEnd)
{
    // With a single band each row brings its own report, so four rows give five reports, counting
    // the 0 sent before work starts.
    test::ScopedThreadCount const single(1);
    PixelBuffer pixels = test::pattern(3, 4);
    std::vector<test::ProgressRecord> seen;
    FilterProgress const progress = [&](int done, int total, FilterProgressStage stage) {
        seen.push_back({done, total, stage});
        return true;
    };
    scale_contrast(pixels, 128.0, 1.2, &progress);
    std::vector<test::ProgressRecord> const expected = {{0, 4, FilterProgressStage::filtering},
        {1, 4, FilterProgressStage::filtering}, {2, 4, FilterProgressStage::filtering},
        {3, 4, FilterProgressStage::filtering}, {4, 4, FilterProgressStage::filtering}};
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace velmor
