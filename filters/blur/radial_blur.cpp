/*
 * Blurs an image around a centre point by averaging bilinear samples taken along an arc through
 * each pixel. The rotations are tabulated once as cosines and sines, so finding a sample position
 * takes no trigonometry per pixel. plain and run choose the settings and pass the unchanged copy
 * that radial_blur reads while the tiles write the result.
 */
#include "filters/blur/blur_filters.h"
#include "filters/blur/color_accumulator.h"
#include "filters/blur/line_arc_lanes.h"
#include "filters/blur/pixel_tiles.h"
#include "filters/engine/filter_parameters.h"

#include <QtGlobal>

#include <numbers>
#include <vector>

namespace velmor {

namespace {

// A spin about the centre: n samples spread evenly over an arc of `amount`
// percent of a full turn, centred on the pixel's own position.
void radial_blur(PixelBuffer& pixels, PixelBuffer const& source, int amount, int samples, double cx, double cy,
    FilterProgress const* progress)
{
    double const arc = amount * 3.6 * std::numbers::pi / 180.0;
    std::vector<double> cosines(static_cast<std::size_t>(samples));
    std::vector<double> sines(static_cast<std::size_t>(samples));
    for (int m = 0; m < samples; ++m) {
        // Runs from -arc/2 to +arc/2 with both ends included: amount 35 is 126 degrees, so 16
        // samples lie 8.4 degrees apart from -63 to 63. samples must be at least 2, or the divisor
        // is zero.
        double const phi = arc * (double(m) / double(samples - 1) - 0.5);
        cosines[std::size_t(m)] = std::cos(phi);
        sines[std::size_t(m)] = std::sin(phi);
    }
    ArcSamples const turns{cosines.data(), sines.data(), samples, cx, cy};
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = rows_to_overwrite(pixels, source);
    LineArcLanes const* const lanes = line_arc_lanes(in, out);
    RowProgress const rows{progress, FilterProgressStage::blurring};
    run_pixel_tiles(out.width, out.height, rows, [&](int y, int x_begin, int x_end) {
        double const dy = y - cy;
        for (int x = lanes ? lanes->arc_span(in, out, y, x_begin, x_end, turns) : x_begin; x < x_end; ++x) {
            double const dx = x - cx;
            ColorAccumulator sum;
            for (int m = 0; m < samples; ++m) {
                // Rotates the pixel's offset from the centre by phi. The distance stays the same,
                // so samples spread wider the farther out the pixel lies.
                accumulate_bilinear(sum, in, cx + dx * cosines[std::size_t(m)] - dy * sines[std::size_t(m)],
                    cy + dx * sines[std::size_t(m)] + dy * cosines[std::size_t(m)]);
            }
            sum.store_average(out.at(x, y), out.channels);
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    radial_blur(pixels, copy, 35, 16, (pixels.width() - 1) / 2.0, (pixels.height() - 1) / 2.0, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    // The floor of 4 samples keeps samples - 1 above zero. Amount 0 puts each sample on the pixel
    // itself.
    radial_blur(run.pixels, run.unfiltered, std::clamp(int_parameter(invocation, "amount", 35), 0, 100),
        std::clamp(int_parameter(invocation, "samples", 16), 4, 32),
        percent_to_pixels(double_parameter(invocation, "center_x", 50), run.pixels.width()),
        percent_to_pixels(double_parameter(invocation, "center_y", 50), run.pixels.height()), run.progress);
}

} // namespace

BuiltinFilterImplementation radial_blur_filter()
{
    return {"radial_blur", QT_TRANSLATE_NOOP("QObject", "Radial Blur"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
