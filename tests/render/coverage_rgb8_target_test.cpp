/*
 * Checks render targets that keep an RGB8 buffer's coverage as floats beside the pixels. Most
 * cases construct a target over a tiny buffer, draw through blend_pixel or special_fill, then read
 * both the buffer's bytes and target.coverage(), since a draw changes the two together. Expected
 * values come from the shared compositing functions or are worked out by hand. Further cases cover
 * placement by origin, the starting coverage and the refusal of other pixel formats.
 */
#include "render/bmp_render_targets.h"
#include "render/compositor.h"
#include "render/target_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace velmor {
namespace {

// The target's shortcuts must give exactly the general rule: colour from
// composite_blended_rgb, coverage t x (1 - a) + a kept as a float.
TEST(CoverageRgb8Target, BlendFollowsTheGeneralRuleForEveryColourCoverageAndAlpha)
{
    PixelBuffer buffer(1, 1, PixelFormat::rgb8());
    int mismatches = 0;
    for (BlendMode mode : {BlendMode::normal, BlendMode::multiply, BlendMode::screen}) {
        for (float t : {0.0f, 0.001f, 0.3f, 0.5f, 0.999f, 1.0f}) {
            for (float a : {0.002f, 0.25f, 0.5f, 0.77f, 1.0f}) {
                for (int s = 0; s < 256; s += 5) {
                    for (int d = 0; d < 256; d += 7) {
                        // The blend below changes the coverage, so each combination needs a new
                        // target starting at t. The pixel bytes live in the shared buffer and are
                        // reset separately.
                        Compositor::RenderTarget target(buffer, 0, 0, t);
                        std::uint8_t* p = buffer.pixel(0, 0);
                        p[0] = std::uint8_t(d);
                        p[1] = std::uint8_t(255 - d);
                        p[2] = 3;
                        Rgb8 const src{std::uint8_t(s), std::uint8_t(255 - s), 200};
                        // This has to run before blend_pixel: p points at the live pixel, which
                        // the blend overwrites.
                        Rgb8 const want = composite_blended_rgb(src, {p[0], p[1], p[2]}, mode, a, t);
                        float const want_coverage = t * (1.0f - a) + a;
                        render_detail::blend_pixel(target, 0, 0, src, mode, a);
                        // Floats are compared exactly on purpose, so a shortcut that is merely
                        // close counts as a mismatch.
                        if (p[0] != want[0] || p[1] != want[1] || p[2] != want[2]
                            || target.coverage()[0] != want_coverage) {
                            // Counting keeps a failure readable: the loops make 3 x 6 x 5 x 52 x
                            // 37 = 173160 combinations, and an expectation in each could flood the
                            // log.
                            ++mismatches;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CoverageRgb8Target, CoverageIsKeptUnroundedWhereAnAlphaByteWouldBeRequantised)
{
    // Red, then blue, each at alpha 0.5 over nothing. Float coverage: 0.5, then
    // 0.75, so the byte is round(191.25) = 191 and the colour is
    // (0.5 x 0.5 x 255 / 0.75, 0, (0.5 x 0.5 x 255 + 0.5 x 0.5 x 255) / 0.75)
    // = (85, 0, 170). An alpha byte holds 128 after the first blend, which makes
    // the second alpha (128/255 x 0.5 + 0.5) x 255 = 191.5 -> 192.
    PixelBuffer rgb(1, 1, PixelFormat::rgb8());
    PixelBuffer rgba(1, 1, PixelFormat::rgba8());
    bmp::RgbRenderTarget coverage_target(rgb, 0.0f);
    bmp::RgbaRenderTarget byte_target(rgba);
    for (Rgb8 color : {Rgb8{255, 0, 0}, Rgb8{0, 0, 255}}) {
        render_detail::blend_pixel(coverage_target, 0, 0, color, BlendMode::normal, 0.5f);
        render_detail::blend_pixel(byte_target, 0, 0, color, BlendMode::normal, 0.5f);
    }
    EXPECT_EQ(coverage_target.coverage()[0], 0.75f);
    EXPECT_EQ(coverage_target.coverage_bytes(), std::vector<std::uint8_t>{191});
    std::uint8_t const* c = rgb.pixel(0, 0);
    EXPECT_EQ((std::array<int, 3>{c[0], c[1], c[2]}), (std::array<int, 3>{85, 0, 170}));
    std::uint8_t const* b = rgba.pixel(0, 0);
    // The colour bytes agree with the other target because the alpha error is too small to move
    // them: red is 128/255 x 0.5 x 255 / 0.751 = 85.2 -> 85. Only the last byte, 192 against 191,
    // tells the two apart.
    EXPECT_EQ((std::array<int, 4>{b[0], b[1], b[2], b[3]}), (std::array<int, 4>{85, 0, 170, 192}));
}

TEST(CoverageRgb8Target, OriginPlacesTheBufferAndOutsidePointsAreIgnored)
{
    // With its origin at (5, 10) this buffer covers x 5 to 6 and y 10 to 12.
    PixelBuffer buffer(2, 3, PixelFormat::rgb8());
    Compositor::RenderTarget target(buffer, 5, 10, 0.0f);
    EXPECT_EQ(target.rect(), (Rect{5, 10, 2, 3}));
    render_detail::blend_pixel(target, 6, 12, {9, 8, 7}, BlendMode::normal, 1.0f);
    EXPECT_EQ(buffer.pixel(1, 2)[0], 9);
    // Coverage is row by row: (6, 12) is buffer pixel (1, 2), so index 2 x 2 + 1 = 5.
    EXPECT_EQ(target.coverage()[5], 1.0f);
    EXPECT_EQ(target.read(6, 12).alpha, 1.0f);

    // The first four points lie one step past the left, right, top and bottom edges. (1, 2) would
    // be a valid pixel if the origin were not subtracted, so it catches a target that forgets to.
    for (auto [x, y] : {std::pair{4, 10}, std::pair{7, 10}, std::pair{5, 9}, std::pair{5, 13}, std::pair{1, 2}}) {
        render_detail::blend_pixel(target, x, y, {255, 255, 255}, BlendMode::normal, 1.0f);
        target.set_color(x, y, {255, 255, 255});
        target.special_fill(x, y, {255, 255, 255}, BlendMode::color_dodge, 1.0f, 0.5f, 1.0f);
        render_detail::TargetPixel const outside = target.read(x, y);
        EXPECT_EQ(outside.color, (Rgb8{0, 0, 0}));
        EXPECT_EQ(outside.alpha, 0.0f);
    }
    int covered = 0;
    for (float value : target.coverage()) {
        covered += value > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(covered, 1);
    // 2 x 3 pixels of 3 bytes make 18, and pixel 5 starts at byte 15. Comparing all of them shows
    // that no outside draw reached a neighbouring pixel.
    std::vector<std::uint8_t> want(18, 0);
    want[15] = 9;
    want[16] = 8;
    want[17] = 7;
    EXPECT_TRUE(std::equal(want.begin(), want.end(), buffer.data().begin()));
}

TEST(CoverageRgb8Target, SpecialFillTakesColourAndCoverageFromTheSpecialFillComposite)
{
    PixelBuffer buffer(1, 1, PixelFormat::rgb8());
    buffer.pixel(0, 0)[0] = 100;
    buffer.pixel(0, 0)[1] = 50;
    buffer.pixel(0, 0)[2] = 200;
    Compositor::RenderTarget target(buffer, 0, 0, 0.4f);
    // The last argument is the destination's coverage, 0.4, which the target must supply from its
    // own state. The three amounts before it all differ, so passing them in the wrong order can
    // show up.
    SpecialFillResult const want
        = composite_special_fill_rgb({30, 180, 90}, {100, 50, 200}, BlendMode::linear_burn, 0.9f, 0.3f, 0.8f, 0.4f);
    target.special_fill(0, 0, {30, 180, 90}, BlendMode::linear_burn, 0.9f, 0.3f, 0.8f);
    EXPECT_EQ(buffer.pixel(0, 0)[0], want.color[0]);
    EXPECT_EQ(buffer.pixel(0, 0)[1], want.color[1]);
    EXPECT_EQ(buffer.pixel(0, 0)[2], want.color[2]);
    EXPECT_EQ(target.coverage()[0], want.alpha);
}

TEST(CoverageRgb8Target, InitialCoverageIsClampedAndBytesRoundHalvesAway)
{
    PixelBuffer buffer(1, 1, PixelFormat::rgb8());
    struct Case {
        float initial;
        float coverage;
        std::uint8_t byte;
    };
    // 0.5 x 255 = 127.5 must become 128, where truncation would give 127. NaN needs its own care
    // because comparisons with it are false, so a plain clamp can let it through.
    for (Case c : {Case{-1.0f, 0.0f, 0}, Case{2.0f, 1.0f, 255}, Case{0.5f, 0.5f, 128},
             Case{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0}, Case{1.0f / 255.0f, 1.0f / 255.0f, 1}}) {
        bmp::RgbRenderTarget target(buffer, c.initial);
        EXPECT_EQ(target.coverage()[0], c.coverage) << c.initial;
        EXPECT_EQ(target.coverage_bytes()[0], c.byte) << c.initial;
    }
}

TEST(CoverageRgb8Target, WrongBufferFormatsAreRefusedWithTheTargetsMessage)
{
    PixelBuffer rgb(1, 1, PixelFormat::rgb8());
    PixelBuffer rgba(1, 1, PixelFormat::rgba8());
    PixelBuffer gray(1, 1, PixelFormat::gray8());
    // Runs make and turns the outcome into text, so that a constructor that does not throw fails
    // the comparison too. An exception of another type is not caught here and fails the test.
    auto message_of = [](auto&& make) {
        try {
            make();
        } catch (std::invalid_argument const& error) {
            return std::string(error.what());
        }
        return std::string("no exception");
    };
    for (PixelBuffer* buffer : {&rgba, &gray}) {
        EXPECT_EQ(message_of([&] { Compositor::RenderTarget(*buffer, 0, 0, 0.0f); }),
            "The starter compositor currently supports RGB8 destinations only");
        EXPECT_EQ(message_of([&] { bmp::RgbRenderTarget(*buffer, 1.0f); }), "BMP RGB render target requires RGB8 pixels");
    }
    for (PixelBuffer* buffer : {&rgb, &gray}) {
        // The braces matter: with parentheses around a lone *buffer, this statement would declare
        // a new pointer named buffer and construct no target.
        EXPECT_EQ(message_of([&] { bmp::RgbaRenderTarget{*buffer}; }), "BMP RGBA render target requires RGBA8 pixels");
    }
}

} // namespace
} // namespace velmor
