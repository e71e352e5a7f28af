/*
 * Replaces red, green and blue with the pixel's luminance; run can fade this by amount. Grayscale
 * and desaturate share both bodies, so a change to to_gray alters both filters.
 */
#include "filters/tone/faded_pixel_map.h"
#include "filters/tone/tone_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

void to_gray(std::uint8_t* p)
{
    // Taken before the writes, since they overwrite the channels it is computed from.
    auto const l = std::uint8_t(luminance(p));
    p[0] = l;
    p[1] = l;
    p[2] = l;
}

void plain(PixelBuffer& pixels)
{
    transform_pixels(pixels, {}, to_gray);
}

void run(BuiltinFilterRun const& run)
{
    run_faded_pixel_map(run, to_gray);
}

} // namespace

BuiltinFilterImplementation grayscale_filter()
{
    return {"grayscale", QT_TRANSLATE_NOOP("QObject", "Grayscale"), PlainBodyBuffers::rgb, plain, run};
}

// The same filter under its own name in the Adjustments menu.
BuiltinFilterImplementation desaturate_filter()
{
    return {"desaturate", QT_TRANSLATE_NOOP("QObject", "Desaturate"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
