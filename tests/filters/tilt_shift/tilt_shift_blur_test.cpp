/*
 * Checks the tilt-shift blur against a slow tent filter written out here in plain 64-bit integers,
 * and against properties that need no reference, such as softness that never drops along the ramp.
 * Seeded noise feeds most of the tests, so a failure repeats exactly, and since the filter works
 * in place a test keeps an unblurred copy to compare with. The filter's arguments run blur, two
 * position percentages, angle, focus, transition and an optional progress callback. The expected
 * report counts follow from the filter's phases, so they have to be recounted when a phase is
 * added or split.
 */
#include "filters/tilt_shift/tilt_shift_blur.h"

#include "tests/filters/photoshop/render_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace velmor {
namespace {

// The level image of one tent radius (16.16), summed tap by tap: the edge
// rule, the alpha weighting and both roundings as the blur defines them.
PixelBuffer reference_level(PixelBuffer const& image, std::int64_t radius)
{
    int const w = image.width();
    int const h = image.height();
    int const n = image.format().channels;
    bool const alpha = n >= 4;
    // The weight is R at the centre tap and falls by 65536 a step. Radius 2 gives R = 196608, so
    // the taps weigh 1, 2, 3, 2, 1 in units of 65536.
    std::int64_t const R = radius + 65536;
    // Y is the furthest tap whose weight is above zero. The - 1 keeps a whole radius from gaining
    // a tap of weight 0: R = 196608 gives Y = 2, while radius 0.5 gives R = 98304 and Y = 1.
    std::int64_t const Y = (R - 1) / 65536;
    // Z is the sum of the weights, 9 * 65536 for radius 2. Dividing by it in both passes keeps a
    // flat area at its value.
    std::int64_t Z = 0;
    for (std::int64_t k = -Y; k <= Y; ++k) {
        Z += R - std::abs(k) * 65536;
    }
    auto value = [&](int x, int y, int c) -> std::int64_t {
        if (x < 0 || x >= w || y < 0 || y >= h) {
            // With alpha, everything outside the image is transparent black, so the borders fade
            // out. The zero holds for channel 3 as well, which is what lowers the alpha there.
            if (alpha) {
                return 0;
            }
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        std::uint8_t const* p = image.pixel(x, y);
        std::int64_t const a = alpha ? p[3] : 255;
        // Colours are summed multiplied by alpha, so a clear pixel cannot bleed its hidden colour
        // into its neighbours. Without alpha the constant 255 takes that place and both kinds of
        // image share one calculation.
        return c == 3 ? a : a * p[c];
    };
    std::vector<std::int64_t> pass(std::size_t(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                std::int64_t sum = 0;
                for (std::int64_t k = -Y; k <= Y; ++k) {
                    sum += (R - std::abs(k) * 65536) * value(x + int(k), y, c);
                }
                // The horizontal pass keeps 8 fractional bits and rounds to nearest through Z / 2.
                // The vertical pass divides by Z without scaling again, so alpha reaches the end
                // in the range 0 to 65280.
                pass[std::size_t((y * w + x) * 4 + c)] = (sum * 256 + Z / 2) / Z;
            }
        }
    }
    PixelBuffer out = image;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::int64_t v[4];
            for (int c = 0; c < 4; ++c) {
                std::int64_t sum = 0;
                for (std::int64_t k = -Y; k <= Y; ++k) {
                    int yy = y + int(k);
                    std::int64_t s = 0;
                    if (yy >= 0 && yy < h) {
                        s = pass[std::size_t((yy * w + x) * 4 + c)];
                    } else if (!alpha) {
                        // Repeating a row of the finished horizontal pass equals repeating the
                        // source row, since that pass filters each row on its own.
                        s = pass[std::size_t((std::clamp(yy, 0, h - 1) * w + x) * 4 + c)];
                    }
                    sum += (R - std::abs(k) * 65536) * s;
                }
                v[c] = (sum + Z / 2) / Z;
            }
            std::uint8_t* p = out.pixel(x, y);
            std::int64_t const A = v[3];
            for (int c = 0; c < 3; ++c) {
                // Up to 127 the alpha rounds to 0, as (127 + 128) / 256 shows, while 128 gives 1.
                // Such a pixel also loses its colour, and the test keeps a zero A out of the
                // division.
                bool const clear = alpha ? A <= 127 : A == 0;
                // v[c] and A carry the same factor of alpha times 256, so the quotient is the
                // plain colour. They are rounded separately and can overshoot: for white at A =
                // 128.4, A becomes 128 and v[c] 32742, which gives 256 before the limit.
                p[c] = clear ? 0 : std::uint8_t(std::min<std::int64_t>(255, (A / 2 + v[c]) / A));
            }
            if (alpha) {
                p[3] = std::uint8_t(std::min<std::int64_t>(255, (A + 128) / 256));
            }
        }
    }
    return out;
}

PixelBuffer noise(int w, int h, PixelFormat format, unsigned seed)
{
    PixelBuffer image(w, h, format);
    std::uint32_t s = seed;
    for (auto& b : image.data()) {
        s = s * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        b = std::uint8_t(s >> 24);
    }
    return image;
}

TEST(TiltShiftBlur, OutsideAHardEdgedBandPixelsTakeTheFullRadiusLevel)
{
    // Transition 0: every pixel beyond the band has the full radius; with blur
    // 2 that is exactly the radius-2 level (t = 65535), for images with and
    // without alpha (whose edges repeat instead of fading).
    for (PixelFormat format : {PixelFormat::rgb8(), PixelFormat::rgba8()}) {
        PixelBuffer const source = noise(13, 11, format, 7);
        PixelBuffer blurred = source;
        // Position 50, 50 puts the centre on row 5 of 11, and angle 0 lays the band along the
        // rows.
        apply_tilt_shift_blur_filter(blurred, 2.0, 50, 50, 0, 10, 0, nullptr);
        PixelBuffer const level = reference_level(source, 2 * 65536);
        int const n = format.channels;
        // m = 11: the band is |y - 5| <= 1.1 pixels.
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 13; ++x) {
                std::uint8_t const* got = blurred.pixel(x, y);
                std::uint8_t const* want = std::abs(y - 5) <= 1 ? source.pixel(x, y) : level.pixel(x, y);
                // A noise pixel inside the band may hold colour under alpha 0. The filter is
                // expected to write zeros there, although the pixel is otherwise kept sharp.
                bool const cleared = n == 4 && want[3] == 0;
                for (int c = 0; c < n; ++c) {
                    int const expected = cleared && c < 3 ? 0 : want[c];
                    ASSERT_EQ(got[c], expected) << "channels " << n << " at " << x << "," << y << " channel " << c;
                }
            }
        }
    }
}

TEST(TiltShiftBlur, BlendsBetweenTheBracketingLevelsAlongTheRamp)
{
    // Along a transition the radius grows smoothly, so the blur never jumps:
    // on a vertical edge, rows further from the band are at least as soft.
    PixelBuffer image(20, 40, PixelFormat::rgba8());
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = p[1] = p[2] = x < 10 ? 0 : 255;
            p[3] = 255;
        }
    }
    // The centre sits at the top edge with focus 0 and transition 100, so the ramp runs down the
    // whole image.
    apply_tilt_shift_blur_filter(image, 6.0, 50, 0, 0, 0, 100, nullptr);
    int previous_soft = -1;
    for (int y = 0; y < 40; ++y) {
        int const soft = image.pixel(9, y)[0]; // the dark side of the edge brightens as it blurs
        EXPECT_GE(soft, previous_soft) << y;
        previous_soft = soft;
    }
    EXPECT_EQ(image.pixel(9, 0)[0], 0);
    // The full radius 6 would put 21 of 49 weight units on the bright columns and give about 109,
    // so 40 asks for clear softening without fixing the exact ramp.
    EXPECT_GT(image.pixel(9, 39)[0], 40);
}

TEST(TiltShiftBlur, TheAngleTurnsTheBand)
{
    PixelBuffer const source = noise(15, 15, PixelFormat::rgba8(), 3);
    auto run = [&](int angle) {
        PixelBuffer copy = source;
        apply_tilt_shift_blur_filter(copy, 3.0, 50, 50, angle, 5, 0, nullptr);
        return copy;
    };
    PixelBuffer const level = run(0);
    // Half a turn in either direction maps the band onto itself, so the bytes must match exactly.
    EXPECT_TRUE(test::same_bytes(run(180), level));
    EXPECT_TRUE(test::same_bytes(run(-180), level));
    EXPECT_TRUE(test::same_bytes(run(900), level)); // clamped to 180

    // Angle 0 keeps the middle row sharp, angle 90 the middle column.
    PixelBuffer const vertical = run(90);
    // Focus 5 of 15 pixels reaches 0.75 pixels from the centre line, so just one row or column
    // stays sharp.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(test::pixel_of(level, i, 7), test::pixel_of(source, i, 7)) << i;
        EXPECT_EQ(test::pixel_of(vertical, 7, i), test::pixel_of(source, 7, i)) << i;
    }
    // This pixel lies in the row that angle 0 kept sharp. Its change shows that the band has
    // turned, not that the blur did nothing.
    EXPECT_NE(test::pixel_of(vertical, 0, 7), test::pixel_of(source, 0, 7));
}

TEST(TiltShiftBlur, LeavesBuffersAloneWhenNothingIsBlurred)
{
    struct Case {
        char const* name;
        PixelBuffer buffer;
        double blur;
        double focus;
        std::size_t reports;
    };
    std::vector<Case> cases;
    cases.push_back({"blur 0", noise(8, 8, PixelFormat::rgba8(), 1), 0.0, 10, 1});
    // In 16.16 steps 1e-7 is about 0.007, which rounds to a radius of 0.
    cases.push_back({"blur rounding to 0", noise(8, 8, PixelFormat::rgba8(), 1), 1e-7, 10, 1});
    cases.push_back({"grey and alpha", noise(8, 8, PixelFormat{ColorModel::grayscale, BitDepth::bits_8, 2}, 2), 15, 10, 1});
    cases.push_back({"grey", noise(8, 8, PixelFormat::gray8(), 2), 15, 10, 1});
    cases.push_back({"empty", PixelBuffer(0, 5, PixelFormat::rgba8()), 15, 10, 1});
    // Focus 100 on a square: every pixel lies within the band (8 rows, the
    // mask phase's reports and one more).
    cases.push_back({"all in focus", noise(8, 8, PixelFormat::rgba8(), 4), 15, 100, 10});
    for (Case& c : cases) {
        PixelBuffer const before = c.buffer;
        test::ProgressLog log;
        FilterProgress const progress = log.callback();
        apply_tilt_shift_blur_filter(c.buffer, c.blur, 50, 50, 0, c.focus, 20, &progress);
        EXPECT_TRUE(test::same_bytes(c.buffer, before)) << c.name;
        // The early exits report once. This must be an ASSERT, because back() below needs at least
        // one report.
        ASSERT_EQ(log.reports.size(), c.reports) << c.name;
        EXPECT_EQ(log.reports.back().done, log.reports.back().total) << c.name;
    }
}

TEST(TiltShiftBlur, RefusesOtherDepthsAndSettingsThatAreNotFinite)
{
    PixelBuffer deep(4, 4, PixelFormat::rgb16());
    try {
        apply_tilt_shift_blur_filter(deep, 15, 50, 50, 0, 10, 20, nullptr);
        FAIL();
    } catch (std::invalid_argument const& e) {
        EXPECT_STREQ(e.what(), "Tilt-Shift Blur supports UInt8 buffers only");
    }
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    // The columns are blur, the two position values, focus and transition, and each row spoils one
    // of them. The angle is passed as 0 throughout.
    double const settings[5][5] = {
        {nan, 50, 50, 10, 20}, {15, inf, 50, 10, 20}, {15, 50, -inf, 10, 20}, {15, 50, 50, nan, 20}, {15, 50, 50, 10, nan}};
    for (auto const& s : settings) {
        PixelBuffer image = noise(4, 4, PixelFormat::rgba8(), 5);
        PixelBuffer const before = image;
        try {
            apply_tilt_shift_blur_filter(image, s[0], s[1], s[2], 0, s[3], s[4], nullptr);
            // ADD_FAILURE lets the remaining rows run, where FAIL would leave the test.
            ADD_FAILURE();
        } catch (std::invalid_argument const& e) {
            EXPECT_STREQ(e.what(), "Invalid Tilt-Shift Blur settings");
        }
        // The settings have to be checked before the first pixel is written.
        EXPECT_TRUE(test::same_bytes(image, before));
    }
}

TEST(TiltShiftBlur, ReportsEveryPhaseInThousandthsAndStopsWhenCancelled)
{
    // Blur 15: radii 1, 2, 4, 8 and 15, so 11 phases.
    PixelBuffer image = noise(12, 10, PixelFormat::rgba8(), 9);
    test::ProgressLog log;
    FilterProgress const progress = log.callback();
    apply_tilt_shift_blur_filter(image, 15, 50, 50, 0, 10, 20, &progress);
    // Mask 10 + 1, then per level a blur of 10 + 12 + 1 and a blend of 10 + 1.
    ASSERT_EQ(log.reports.size(), 11u + 5u * (23u + 11u));
    int previous = 0;
    for (auto const& r : log.reports) {
        // Each of the 11 phases (one mask, five blurs, five blends) counts for 1000, whatever
        // number of reports it makes.
        EXPECT_EQ(r.total, 11000);
        EXPECT_EQ(r.stage, FilterProgressStage::blurring);
        EXPECT_GE(r.done, previous);
        previous = r.done;
    }
    EXPECT_EQ(log.reports.back().done, 11000);

    // Report 0 is the first of the mask phase. Report 50 falls into the second level's blur, which
    // spans reports 45 to 67, after the 11 of the mask and the 34 of the first level.
    for (std::size_t stop : {std::size_t(0), std::size_t(50)}) {
        PixelBuffer copy = noise(12, 10, PixelFormat::rgba8(), 9);
        test::ProgressLog cancelled;
        cancelled.cancel_at = stop;
        FilterProgress const cancel = cancelled.callback();
        EXPECT_THROW(apply_tilt_shift_blur_filter(copy, 15, 50, 50, 0, 10, 20, &cancel), FilterCancelled);
        // The report that asks for the stop is the last one, so nothing may be reported after it.
        EXPECT_EQ(cancelled.reports.size(), stop + 1);
    }
}

} // namespace
} // namespace velmor
