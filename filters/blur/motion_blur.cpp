#include "filters/blur/blur_filters.h"
#include "filters/blur/color_accumulator.h"
#include "filters/blur/pixel_tiles.h"
#include "filters/engine/filter_parameters.h"

#include <numbers>

namespace velmor {

namespace {

// 2d + 1 bilinear samples along the direction: 0 degrees is horizontal, 90
// vertical (image y grows downwards, hence the minus).
void motion_blur(PixelBuffer& pixels, PixelBuffer const& source, int angle, int distance, FilterProgress const* progress)
{
    double const radians = angle * std::numbers::pi / 180.0;
    double const step_x = std::cos(radians);
    double const step_y = std::sin(radians);
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(pixels);
    run_pixel_tiles(out.width, out.height, RowProgress{progress, FilterProgressStage::blurring}, [&](int x, int y) {
        ColorAccumulator sum;
        for (int k = -distance; k <= distance; ++k) {
            accumulate_bilinear(sum, in, x + k * step_x, y - k * step_y);
        }
        sum.store_average(out.at(x, y), out.channels);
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
    return {"motion_blur", "Motion Blur", PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
