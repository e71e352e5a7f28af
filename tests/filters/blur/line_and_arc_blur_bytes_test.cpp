// Motion and Radial Blur against the plain per-row loops they replaced:
// every pixel's samples added in the same order with alpha divided afresh,
// row after row, so any change of traversal or lookup that moved a byte shows.
#include "filters/blur/color_accumulator.h"
#include "filters/engine/filter_parameters.h"
#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace velmor {
namespace {

// Colour sums carry weight times alpha and are divided by alpha_weight, while alpha itself is
// divided by the plain weight. Nothing resets the sums, so each output pixel needs a fresh
// accumulator that takes its samples first and is stored once.
struct ReferenceAccumulator {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha_weight = 0;
    double weight = 0;

    void add(std::uint8_t const* pixel, int channels, double w)
    {
        // Written as a negated comparison so that NaN is turned away along with zero and negative
        // weights. At a whole-numbered position three of the four bilinear weights are 0 and end
        // here.
        if (!(w > 0)) {
            return;
        }
        // A pixel without an alpha channel counts as opaque.
        double const a = channels >= 4 ? pixel[3] / 255.0 : 1.0;
        red += w * a * pixel[0];
        green += w * a * pixel[1];
        blue += w * a * pixel[2];
        alpha_weight += w * a;
        weight += w;
    }

    void bilinear(ConstPixelRows const& source, double x, double y)
    {
        // Positions past the border move to the nearest edge pixel. The inner max keeps the upper
        // limit from falling below 0, since std::clamp needs its bounds in order.
        x = std::clamp(x, 0.0, double(std::max(source.width - 1, 0)));
        y = std::clamp(y, 0.0, double(std::max(source.height - 1, 0)));
        int const x0 = int(std::floor(x));
        int const y0 = int(std::floor(y));
        // On the last column x0 + 1 would be outside the image. Its weight is 0 there, but
        // source.at runs before add looks at the weight, so the index has to be valid regardless.
        int const x1 = std::min(x0 + 1, source.width - 1);
        int const y1 = std::min(y0 + 1, source.height - 1);
        double const fx = x - x0;
        double const fy = y - y0;
        // The weights add up to 1: for x = 2.25 and y = 3.5 they are 0.375, 0.125, 0.375 and
        // 0.125. Keep the order of the four calls, since sums of doubles can change in their last
        // bits with the order.
        add(source.at(x0, y0), source.channels, (1 - fx) * (1 - fy));
        add(source.at(x1, y0), source.channels, fx * (1 - fy));
        add(source.at(x0, y1), source.channels, (1 - fx) * fy);
        add(source.at(x1, y1), source.channels, fx * fy);
    }

    void store(std::uint8_t* destination, int channels) const
    {
        double const sums[3] = {red, green, blue};
        for (int c = 0; c < std::min(channels, 3); ++c) {
            // An alpha sum near zero gives colour 0 instead of a division by it.
            destination[c] = alpha_weight > 0.000001 ? round_to_byte(sums[c] / alpha_weight) : 0;
        }
        if (channels >= 4) {
            // Opaque, opaque and transparent samples of equal weight give 2 / 3 x 255 = 170.
            // Without a counted sample the pixel is stored as opaque.
            destination[3] = weight > 0 ? round_to_byte(alpha_weight / weight * 255.0) : 255;
        }
    }
};

// How the noise's alpha is made: no alpha channel; random alphas, a fifth
// each 0 and 255; or opaque but for random alphas in the left third, so runs
// of opaque pixels meet others.
enum class NoiseAlpha { none, mixed, mostly_opaque };

PixelBuffer line_arc_noise(int width, int height, NoiseAlpha alpha, unsigned seed)
{
    std::mt19937 rng(seed);
    PixelBuffer pixels(width, height, alpha == NoiseAlpha::none ? PixelFormat::rgb8() : PixelFormat::rgba8());
    for (std::uint8_t& byte : pixels.data()) {
        // The engine gives the same sequence for a seed on each platform, so the noise is
        // repeatable. Alpha bytes are filled here too, and the next pass keeps some of them.
        byte = std::uint8_t(rng() & 0xff);
    }
    if (alpha != NoiseAlpha::none) {
        for (std::size_t i = 3; i < pixels.data().size(); i += 4) {
            std::uint32_t const pick = rng() % 5;
            std::uint8_t& a = pixels.data()[i];
            if (alpha == NoiseAlpha::mostly_opaque) {
                // i / 4 is the pixel's index and its remainder by the width is the column. At
                // width 83 columns 0 to 26 keep their random alpha and the others become 255.
                a = int(i / 4) % width < width / 3 ? a : 255;
            } else {
                a = pick == 0 ? 0 : pick == 1 ? 255 : a;
            }
        }
    }
    return pixels;
}

// Averages 2 x distance + 1 samples, one pixel apart on a line centred on the pixel. It reads the
// source and writes a copy, so no sample sees a blurred pixel.
PixelBuffer reference_motion(PixelBuffer const& source, int angle, int distance)
{
    PixelBuffer out = source;
    double const radians = angle * std::numbers::pi / 180.0;
    double const step_x = std::cos(radians);
    double const step_y = std::sin(radians);
    ConstPixelRows const in = readable_rows(source);
    PixelRows const rows = writable_rows(out);
    for (int y = 0; y < rows.height; ++y) {
        for (int x = 0; x < rows.width; ++x) {
            ReferenceAccumulator sum;
            for (int k = -distance; k <= distance; ++k) {
                // The y step is subtracted because rows count downwards, so a positive angle turns
                // the line anticlockwise. At 30 degrees, k = 6 reads about 5.2 columns to the
                // right and 3 rows up.
                sum.bilinear(in, x + k * step_x, y - k * step_y);
            }
            sum.store(rows.at(x, y), rows.channels);
        }
    }
    return out;
}

PixelBuffer reference_radial(PixelBuffer const& source, int amount, int samples, double cx, double cy)
{
    PixelBuffer out = source;
    // The amount is a percentage of a full turn, 3.6 degrees for each unit: 35 gives an arc of 126
    // degrees.
    double const arc = amount * 3.6 * std::numbers::pi / 180.0;
    std::vector<double> cosines(static_cast<std::size_t>(samples));
    std::vector<double> sines(static_cast<std::size_t>(samples));
    for (int m = 0; m < samples; ++m) {
        // The angles run from minus half the arc to plus half, both ends included. An amount of
        // 100 with 4 samples gives -180, -60, 60 and 180 degrees. The divisor samples - 1 requires
        // at least two samples.
        double const phi = arc * (double(m) / double(samples - 1) - 0.5);
        cosines[std::size_t(m)] = std::cos(phi);
        sines[std::size_t(m)] = std::sin(phi);
    }
    ConstPixelRows const in = readable_rows(source);
    PixelRows const rows = writable_rows(out);
    for (int y = 0; y < rows.height; ++y) {
        double const dy = y - cy;
        for (int x = 0; x < rows.width; ++x) {
            double const dx = x - cx;
            ReferenceAccumulator sum;
            for (std::size_t m = 0; m < cosines.size(); ++m) {
                // Turns the offset from the centre by the tabled angle, which keeps its length.
                // The angles do not depend on the pixel, so their sines and cosines are worked out
                // once, before the loops.
                sum.bilinear(in, cx + dx * cosines[m] - dy * sines[m], cy + dx * sines[m] + dy * cosines[m]);
            }
            sum.store(rows.at(x, y), rows.channels);
        }
    }
    return out;
}

TEST(LineAndArcBlurBytes, MotionBlurGivesThePerRowBytes)
{
    // Running with one worker and with three shows that the bytes do not depend on how the rows
    // are shared out.
    for (int threads : {1, 3}) {
        test::ScopedThreadCount const workers(threads);
        for (NoiseAlpha alpha : {NoiseAlpha::none, NoiseAlpha::mixed, NoiseAlpha::mostly_opaque}) {
            PixelBuffer const source = line_arc_noise(83, 71, alpha, unsigned(int(alpha) * 5 + threads));
            // The angles cover both axes, a reversed direction and slanted lines. Distance 64
            // takes 129 samples, more than the 83 columns, so many of them are held at an edge.
            for (auto [angle, distance] : {std::pair{0, 20}, std::pair{90, 3}, std::pair{30, 6}, std::pair{-135, 11},
                     std::pair{180, 64}, std::pair{7, 1}}) {
                PixelBuffer filtered = source;
                test::builtin_registry().apply(test::invocation("motion_blur",
                                                   {{"angle", std::int64_t{angle}}, {"distance", std::int64_t{distance}}}),
                    filtered, nullptr);
                // The bytes must be equal with no tolerance, so a difference in the last bit of a
                // sum counts as soon as it changes a rounded value.
                EXPECT_EQ(test::bytes(filtered), test::bytes(reference_motion(source, angle, distance)))
                    << "angle " << angle << " distance " << distance << " alpha " << int(alpha) << " threads " << threads;
            }
        }
    }
}

TEST(LineAndArcBlurBytes, RadialBlurGivesThePerRowBytes)
{
    for (int threads : {1, 3}) {
        test::ScopedThreadCount const workers(threads);
        for (NoiseAlpha alpha : {NoiseAlpha::none, NoiseAlpha::mixed, NoiseAlpha::mostly_opaque}) {
            PixelBuffer const source = line_arc_noise(77, 69, alpha, unsigned(int(alpha) * 7 + threads));
            // The cases include a centre on the left edge, a full turn and a zero arc, where the
            // samples all fall back on the pixel itself.
            for (auto [amount, samples, centre_x] : {std::tuple{35, 16, 50.0}, std::tuple{100, 4, 0.0},
                     std::tuple{60, 32, 73.5}, std::tuple{0, 16, 50.0}}) {
                PixelBuffer filtered = source;
                test::builtin_registry().apply(test::invocation("radial_blur",
                                                   {{"amount", std::int64_t{amount}}, {"samples", std::int64_t{samples}},
                                                       {"center_x", centre_x}}),
                    filtered, nullptr);
                // The filter takes its centre in percent, while the reference works in pixels. The
                // vertical centre is not passed to the filter, so the reference has to spell out
                // its default of 50.
                double const cx = percent_to_pixels(centre_x, source.width());
                double const cy = percent_to_pixels(50.0, source.height());
                EXPECT_EQ(test::bytes(filtered), test::bytes(reference_radial(source, amount, samples, cx, cy)))
                    << "amount " << amount << " samples " << samples << " alpha " << int(alpha) << " threads " << threads;
            }
        }
    }
}

} // namespace
} // namespace velmor
