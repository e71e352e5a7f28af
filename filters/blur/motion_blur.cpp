/*
 * Blurs an image along a straight line by averaging bilinear samples at unit steps either side of
 * each pixel. The sample offsets are worked out once, then only read while the tiles run. plain
 * uses fixed settings and run uses clamped invocation parameters; both give motion_blur an
 * unchanged copy to read while it writes the result.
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

// 2d + 1 bilinear samples along the direction: 0 degrees is horizontal, 90
// vertical (image y grows downwards, hence the minus).
void motion_blur(PixelBuffer& pixels, PixelBuffer const& source, int angle, int distance, FilterProgress const* progress)
{
    double const radians = angle * std::numbers::pi / 180.0;
    double const step_x = std::cos(radians);
    double const step_y = std::sin(radians);
    std::vector<double> along_x;
    std::vector<double> along_y;
    // A distance of 12 gives k from -12 to 12, so 25 samples; at angle 90, k = 1 reads the row
    // above.
    for (int k = -distance; k <= distance; ++k) {
        along_x.push_back(k * step_x);
        along_y.push_back(k * step_y);
    }
    // The samples borrow the storage of the two vectors, so neither may grow or go away before the
    // tiles have run.
    LineSamples const samples{along_x.data(), along_y.data(), int(along_x.size())};
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = rows_to_overwrite(pixels, source);
    LineArcLanes const* const lanes = line_arc_lanes(in, out);
    RowProgress const rows{progress, FilterProgressStage::blurring};
    run_pixel_tiles(out.width, out.height, rows, [&](int y, int x_begin, int x_end) {
        // line_span returns the x it got to and the scalar loop finishes the span from there;
        // without lanes the loop does the whole span.
        for (int x = lanes ? lanes->line_span(in, out, y, x_begin, x_end, samples) : x_begin; x < x_end; ++x) {
            ColorAccumulator sum;
            for (int k = 0; k < samples.count; ++k) {
                accumulate_bilinear(sum, in, x + samples.along_x[k], y - samples.along_y[k]);
            }
            sum.store_average(out.at(x, y), out.channels);
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    motion_blur(pixels, copy, 0, 12, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    motion_blur(run.pixels, run.unfiltered, std::clamp(int_parameter(run.invocation, "angle", 0), -180, 180),
        std::clamp(int_parameter(run.invocation, "distance", 12), 1, 64), run.progress);
}

} // namespace

BuiltinFilterImplementation motion_blur_filter()
{
    return {"motion_blur", QT_TRANSLATE_NOOP("QObject", "Motion Blur"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
