/*
 * Describes the box blur by an identifier, a translatable name and two bodies that share
 * separable_blur: one with a fixed radius of 1, one with the invocation's radius.
 */
#include "filters/blur/blur_filters.h"
#include "filters/blur/separable_blur.h"
#include "filters/engine/filter_parameters.h"

#include <QtGlobal>

#include <algorithm>

namespace velmor {

namespace {

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    separable_blur(pixels, copy, 1, false, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    // The radius is held within 1..12: 0 becomes 1 and 40 becomes 12.
    separable_blur(run.pixels, run.unfiltered, std::clamp(int_parameter(run.invocation, "radius", 1), 1, 12), false,
        run.progress);
}

} // namespace

BuiltinFilterImplementation box_blur_filter()
{
    return {"box_blur", QT_TRANSLATE_NOOP("QObject", "Box Blur"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
