/*
 * Checks that blending one pixel into an RGBA8 buffer gives the same bytes as the general
 * compositing formula, over a grid of colours, alphas and two blend modes, and that an RGB8 buffer
 * is refused.
 */
#include "render/targets/rgba_buffer_target.h"
#include "render/targets/target_operations.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// The target's shortcuts must give exactly the bytes of the general rule:
// colour from composite_blended_rgb, alpha byte from t x (1 - a) + a.
TEST(RgbaBufferTarget, BlendGivesTheGeneralRuleBytesForEveryColourAndAlpha)
{
    PixelBuffer buffer(1, 1, PixelFormat::rgba8());
    // One target serves all the combinations because its coverage is the alpha byte in the buffer,
    // which the loop rewrites before each blend.
    render_detail::RgbaBufferTarget target(buffer);
    int mismatches = 0;
    for (BlendMode mode : {BlendMode::normal, BlendMode::multiply}) {
        // The lists hold the end values 0 and 255 and also their neighbours 1 and 254, so a
        // shortcut for empty or opaque pixels that is applied one step too early shows up.
        for (int backdrop_alpha : {0, 1, 128, 254, 255}) {
            for (int alpha_byte : {1, 77, 128, 254, 255}) {
                for (int s = 0; s < 256; s += 3) {
                    for (int d = 0; d < 256; d += 5) {
                        std::uint8_t* p = buffer.pixel(0, 0);
                        p[0] = std::uint8_t(d);
                        p[1] = std::uint8_t(255 - d);
                        p[2] = 0;
                        p[3] = std::uint8_t(backdrop_alpha);
                        float const a = float(alpha_byte) / 255.0f;
                        float const t = float(backdrop_alpha) / 255.0f;
                        Rgb8 const src{std::uint8_t(s), std::uint8_t(255 - s), 9};
                        Rgb8 const want
                            = composite_blended_rgb(src, {std::uint8_t(d), std::uint8_t(255 - d), 0}, mode, a, t);
                        // For backdrop alpha 128 and source alpha 77, t is 0.502 and a is 0.302,
                        // so the sum is 0.6523 and the byte 166.
                        std::uint8_t const want_alpha = clamp_byte((t * (1.0f - a) + a) * 255.0f);
                        render_detail::blend_pixel(target, 0, 0, src, mode, a);
                        if (p[0] != want[0] || p[1] != want[1] || p[2] != want[2] || p[3] != want_alpha) {
                            ++mismatches;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(RgbaBufferTarget, RefusesOtherFormats)
{
    PixelBuffer rgb(1, 1, PixelFormat::rgb8());
    // Braces construct a temporary. With parentheses the statement would declare a new variable
    // called rgb.
    EXPECT_THROW(render_detail::RgbaBufferTarget{rgb}, std::invalid_argument);
}

} // namespace
} // namespace velmor
