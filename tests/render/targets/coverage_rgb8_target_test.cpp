/*
 * Checks that a render target over an RGB8 buffer, with coverage held as floats beside the pixels,
 * blends exactly as the general compositing functions do. The usual path is to build a target on a
 * PixelBuffer, draw through it, then read colour from the buffer and coverage from the target.
 * Colour is thus shared between the two, while coverage starts at the constructor's value and
 * changes with drawing. Comparisons are exact, so even reordering float arithmetic can fail them.
 * Other tests cover placement in document coordinates, clamping and refused formats.
 */
#include "render/targets/bmp_render_targets.h"
#include "render/flatten/compositor.h"
#include "render/targets/target_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <limits>
#include <stdexcept>
#include <string>

namespace velmor {
namespace {

// The row operations go through the vector kernels; they must give the bytes
// and coverages of the per-pixel operations on every mode, over backdrops of
// every coverage, with alphas out of range and not numbers included.
TEST(CoverageRgb8Target, RowsGiveThePerPixelBytesAndCoverages)
{
    constexpr int n = 4096;
    // The seed is fixed and std::mt19937 gives the same sequence everywhere, so a failing pixel
    // can be found again. Adding or moving a draw shifts all the values after it.
    std::mt19937 random(7);
    auto byte = [&random] { return std::uint8_t(random() & 255u); };
    std::vector<float> const odd{0.0f, 1.0f, -0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(), 1e-7f};
    auto alpha_at = [&](int i) {
        // Every ninth pixel takes the next odd alpha: i = 0 gives 0, 9 gives 1, 18 gives -0.5, 27
        // gives 1.5, 36 gives NaN, 45 gives 1e-7, and 54 starts again. The others get a multiple
        // of 0.001 from 0 to 1.
        return i % 9 == 0 ? odd[std::size_t(i / 9) % odd.size()] : float(random() % 1001) / 1000.0f;
    };
    std::vector<std::uint8_t> under(n * 3);
    std::vector<float> under_alpha(n);
    // Four bytes a pixel, with the fourth random. The per-pixel reference reads just the first
    // three and takes its alpha from over_alpha, so a row blend that let the fourth byte count
    // would differ.
    std::vector<std::uint8_t> over(n * 4);
    std::vector<float> over_alpha(n);
    std::vector<float> weight(n);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            under[std::size_t(i) * 3 + std::size_t(c)] = byte();
        }
        for (int c = 0; c < 4; ++c) {
            over[std::size_t(i) * 4 + std::size_t(c)] = byte();
        }
        // The forced zeros leave a fifth of the backdrop uncovered, and a quarter of the mixing
        // weights at zero, so the row kernels meet pixels to skip in among pixels to change.
        under_alpha[std::size_t(i)] = i % 5 == 0 ? 0.0f : alpha_at(i);
        over_alpha[std::size_t(i)] = alpha_at(i);
        weight[std::size_t(i)] = i % 4 == 0 ? 0.0f : alpha_at(i);
    }
    for (BlendMode mode : blend_mode_chooser_order()) {
        SCOPED_TRACE(int(mode));
        // Fresh buffers and targets for each mode start at coverage 0, so a difference in one mode
        // does not carry over into the next.
        PixelBuffer one(n, 1, PixelFormat::rgb8());
        PixelBuffer rows(n, 1, PixelFormat::rgb8());
        Compositor::RenderTarget by_pixel(one, 0, 0, 0.0f);
        Compositor::RenderTarget by_row(rows, 0, 0, 0.0f);
        // A backdrop of varied colours and coverages, drawn alike into both.
        for (int i = 0; i < n; ++i) {
            std::uint8_t const* u = under.data() + std::size_t(i) * 3;
            for (Compositor::RenderTarget* target : {&by_pixel, &by_row}) {
                // Both backdrops are drawn by the per-pixel call, so the two targets hold the same
                // state until the row call under test.
                render_detail::blend_pixel(*target, i, 0, Rgb8{u[0], u[1], u[2]}, BlendMode::normal,
                    under_alpha[std::size_t(i)]);
            }
        }
        for (int i = 0; i < n; ++i) {
            std::uint8_t const* o = over.data() + std::size_t(i) * 4;
            render_detail::blend_pixel(by_pixel, i, 0, Rgb8{o[0], o[1], o[2]}, mode, over_alpha[std::size_t(i)]);
        }
        by_row.blend_row(0, 0, over.data(), 4, over_alpha.data(), n, mode);
        EXPECT_EQ(0, std::memcmp(one.data().data(), rows.data().data(), std::size_t(n) * 3));
        // Comparing the raw bits is stricter than float equality: it tells -0 from 0, and it would
        // accept a NaN that has the same bits in both.
        EXPECT_EQ(0, std::memcmp(by_pixel.coverage().data(), by_row.coverage().data(), std::size_t(n) * sizeof(float)));

        // Mixing toward a result, as a faded pass-through group does.
        for (int i = 0; i < n; ++i) {
            std::uint8_t const* u = under.data() + std::size_t(i) * 3;
            // The per-pixel side skips weights that are not above zero. A NaN weight, as at i =
            // 90, fails this comparison too, so mix_row, which gets the whole array, must leave
            // that pixel alone as well. Both sides carry on from the blended state above.
            if (weight[std::size_t(i)] > 0.0f) {
                by_pixel.mix_toward(i, 0, {{u[0], u[1], u[2]}, over_alpha[std::size_t(i)]}, weight[std::size_t(i)]);
            }
        }
        by_row.mix_row(0, 0, under.data(), over_alpha.data(), weight.data(), n);
        EXPECT_EQ(0, std::memcmp(one.data().data(), rows.data().data(), std::size_t(n) * 3));
        EXPECT_EQ(0, std::memcmp(by_pixel.coverage().data(), by_row.coverage().data(), std::size_t(n) * sizeof(float)));
    }
}

// The target's shortcuts must give exactly the general rule: colour from
// composite_blended_rgb, coverage t x (1 - a) + a kept as a float.
TEST(CoverageRgb8Target, BlendFollowsTheGeneralRuleForEveryColourCoverageAndAlpha)
{
    PixelBuffer buffer(1, 1, PixelFormat::rgb8());
    // Differences are counted and checked once at the end, so a broken rule gives one failure
    // instead of up to 173,160, the number of combinations in the loops.
    int mismatches = 0;
    for (BlendMode mode : {BlendMode::normal, BlendMode::multiply, BlendMode::screen}) {
        for (float t : {0.0f, 0.001f, 0.3f, 0.5f, 0.999f, 1.0f}) {
            for (float a : {0.002f, 0.25f, 0.5f, 0.77f, 1.0f}) {
                for (int s = 0; s < 256; s += 5) {
                    for (int d = 0; d < 256; d += 7) {
                        // Blending changes the coverage, so each combination needs a new target
                        // that starts at t. The pixel bytes may be set afterwards because the
                        // target draws on the buffer itself.
                        Compositor::RenderTarget target(buffer, 0, 0, t);
                        std::uint8_t* p = buffer.pixel(0, 0);
                        p[0] = std::uint8_t(d);
                        p[1] = std::uint8_t(255 - d);
                        p[2] = 3;
                        Rgb8 const src{std::uint8_t(s), std::uint8_t(255 - s), 200};
                        // The expected colour has to be computed before blend_pixel, which
                        // overwrites the bytes p points to.
                        Rgb8 const want = composite_blended_rgb(src, {p[0], p[1], p[2]}, mode, a, t);
                        // For t = 0.5 and a = 0.25 this is 0.5 x 0.75 + 0.25 = 0.625. The target
                        // must reach the identical float, with no tolerance.
                        float const want_coverage = t * (1.0f - a) + a;
                        render_detail::blend_pixel(target, 0, 0, src, mode, a);
                        if (p[0] != want[0] || p[1] != want[1] || p[2] != want[2]
                            || target.coverage()[0] != want_coverage) {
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
    // The order matters: blue first and red second would give (170, 0, 85), as the later colour
    // keeps the larger share.
    for (Rgb8 color : {Rgb8{255, 0, 0}, Rgb8{0, 0, 255}}) {
        render_detail::blend_pixel(coverage_target, 0, 0, color, BlendMode::normal, 0.5f);
        render_detail::blend_pixel(byte_target, 0, 0, color, BlendMode::normal, 0.5f);
    }
    EXPECT_EQ(coverage_target.coverage()[0], 0.75f);
    // The braces make a vector of one element with the value 191, not a vector of 191 elements.
    EXPECT_EQ(coverage_target.coverage_bytes(), std::vector<std::uint8_t>{191});
    std::uint8_t const* c = rgb.pixel(0, 0);
    EXPECT_EQ((std::array<int, 3>{c[0], c[1], c[2]}), (std::array<int, 3>{85, 0, 170}));
    std::uint8_t const* b = rgba.pixel(0, 0);
    // The requantised alpha shows up in the last byte, 192 against 191 above, while the colours
    // still round to the same values.
    EXPECT_EQ((std::array<int, 4>{b[0], b[1], b[2], b[3]}), (std::array<int, 4>{85, 0, 170, 192}));
}

TEST(CoverageRgb8Target, OriginPlacesTheBufferAndOutsidePointsAreIgnored)
{
    PixelBuffer buffer(2, 3, PixelFormat::rgb8());
    Compositor::RenderTarget target(buffer, 5, 10, 0.0f);
    EXPECT_EQ(target.rect(), (Rect{5, 10, 2, 3}));
    render_detail::blend_pixel(target, 6, 12, {9, 8, 7}, BlendMode::normal, 1.0f);
    EXPECT_EQ(buffer.pixel(1, 2)[0], 9);
    // Document point (6, 12) less the origin (5, 10) is buffer pixel (1, 2), and with a width of 2
    // its coverage index is 2 x 2 + 1 = 5.
    EXPECT_EQ(target.coverage()[5], 1.0f);
    EXPECT_EQ(target.read(6, 12).alpha, 1.0f);

    // The first four points lie just left, right, above and below the rectangle. The last, (1, 2),
    // would be a valid buffer position if the origin were not subtracted, and is the very pixel
    // drawn above, so a white write there would show in the byte check.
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
    std::vector<std::uint8_t> want(18, 0);
    // Pixel index 5 at three bytes a pixel starts at byte 15; the other 15 bytes must still be
    // zero.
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
    // Returns the text of the std::invalid_argument thrown, or "no exception", which matches none
    // of the expected messages. Other exception types are not caught here and fail the test. The
    // comparison is on the whole text, so rewording a message means changing it here too.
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
        // The braces are needed: with parentheses the statement would declare a pointer named
        // buffer instead of constructing a target.
        EXPECT_EQ(message_of([&] { bmp::RgbaRenderTarget{*buffer}; }), "BMP RGBA render target requires RGBA8 pixels");
    }
}

} // namespace
} // namespace velmor
