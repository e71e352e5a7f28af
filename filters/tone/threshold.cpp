/*
 * Turns pixels pure black or white by comparing luminance with a threshold. Both bodies go through
 * threshold_pixels; plain fixes the threshold at 128, which is also the fallback in run.
 */
#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"
#include "filters/tone/tone_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

void threshold_pixels(PixelBuffer& pixels, int threshold, RowProgress const& progress)
{
    transform_pixels(pixels, progress, [threshold](std::uint8_t* p) {
        // The comparison is inclusive: at threshold 128 a luminance of 128 becomes 255 and 127
        // becomes 0.
        std::uint8_t const v = luminance(p) >= threshold ? 255 : 0;
        p[0] = v;
        p[1] = v;
        p[2] = v;
    });
}

void plain(PixelBuffer& pixels)
{
    threshold_pixels(pixels, 128, {});
}

void run(BuiltinFilterRun const& run)
{
    int const threshold = std::clamp(int_parameter(run.invocation, "threshold", 128), 0, 255);
    threshold_pixels(run.pixels, threshold, RowProgress{run.progress, FilterProgressStage::filtering});
}

} // namespace

BuiltinFilterImplementation threshold_filter()
{
    return {"threshold", QT_TRANSLATE_NOOP("QObject", "Threshold"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
