#include "filters/blur/binomial_blur.h"
#include "filters/blur/blur_filters.h"
#include "filters/blur/separable_blur.h"
#include "filters/engine/filter_parameters.h"

#include <QtGlobal>

#include <algorithm>

namespace velmor {

namespace {

// The fixed-settings body keeps its historical single binomial pass, which is
// not the tent of radius 2 that the default invocation gives.
void plain(PixelBuffer& pixels)
{
    binomial_blur_5x5(pixels, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    separable_blur(run.pixels, run.unfiltered, std::clamp(int_parameter(run.invocation, "radius", 2), 1, 12), true,
        run.progress);
}

} // namespace

BuiltinFilterImplementation gaussian_blur_filter()
{
    return {"gaussian_blur", QT_TRANSLATE_NOOP("QObject", "Gaussian Blur"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
