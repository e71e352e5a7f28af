/*
 * Inverts colour values as 255 minus the value, with run fading the result by amount.
 */
#include "filters/tone/faded_pixel_map.h"
#include "filters/tone/tone_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

void plain(PixelBuffer& pixels)
{
    // Buffers with fewer than three channels are accepted here, so the loop stops at the channels
    // present; a fourth is left unchanged.
    int const colours = std::min<int>(pixels.format().channels, 3);
    transform_pixels(pixels, {}, [colours](std::uint8_t* p) {
        for (int c = 0; c < colours; ++c) {
            p[c] = std::uint8_t(255 - p[c]);
        }
    });
}

void run(BuiltinFilterRun const& run)
{
    run_faded_pixel_map(run, [](std::uint8_t* p) {
        p[0] = std::uint8_t(255 - p[0]);
        p[1] = std::uint8_t(255 - p[1]);
        p[2] = std::uint8_t(255 - p[2]);
    });
}

} // namespace

BuiltinFilterImplementation invert_filter()
{
    return {"invert", QT_TRANSLATE_NOOP("QObject", "Invert"), PlainBodyBuffers::any_channels, plain, run};
}

} // namespace velmor
