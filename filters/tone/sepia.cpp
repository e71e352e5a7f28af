/*
 * Tints pixels with a fixed weighted mix of their colours, in integer thousandths; run fades it by
 * amount.
 */
#include "filters/tone/faded_pixel_map.h"
#include "filters/tone/tone_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

void to_sepia(std::uint8_t* p)
{
    // Copies are needed because p[0] is overwritten before the other two sums read it.
    int const r = p[0];
    int const g = p[1];
    int const b = p[2];
    // White sums to 1351 * 255 / 1000 = 344, hence the cap.
    p[0] = std::uint8_t(std::min((393 * r + 769 * g + 189 * b) / 1000, 255));
    p[1] = std::uint8_t(std::min((349 * r + 686 * g + 168 * b) / 1000, 255));
    p[2] = std::uint8_t((272 * r + 534 * g + 131 * b) / 1000); // at most 238
}

void plain(PixelBuffer& pixels)
{
    transform_pixels(pixels, {}, to_sepia);
}

void run(BuiltinFilterRun const& run)
{
    run_faded_pixel_map(run, to_sepia);
}

} // namespace

BuiltinFilterImplementation sepia_filter()
{
    return {"sepia", QT_TRANSLATE_NOOP("QObject", "Vintage Sepia"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
