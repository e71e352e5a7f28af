/*
 * Applies brightness and contrast through one 256-entry table shared by the three colour channels,
 * so the arithmetic runs once per value rather than per pixel.
 */
#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"
#include "filters/tone/tone_filters.h"

#include <QtGlobal>

#include <array>

namespace velmor {

namespace {

// The defaults (0, 0) are the identity, so the fixed-settings body has
// nothing to do.
void plain(PixelBuffer&) {}

void run(BuiltinFilterRun const& run)
{
    int const brightness = std::clamp(int_parameter(run.invocation, "brightness", 0), -100, 100);
    int const contrast = std::clamp(int_parameter(run.invocation, "contrast", 0), -100, 100);
    double const k = 1.0 + contrast / 100.0;
    std::array<std::uint8_t, 256> table{};
    // Contrast pivots on 128, and brightness is added afterwards, unscaled. Contrast 50 and
    // brightness 10 take 200 to 72 * 1.5 + 128 + 10 = 246; contrast -100 sends all values to 128 +
    // brightness.
    for (int v = 0; v < 256; ++v) {
        table[std::size_t(v)] = round_to_byte((v - 128) * k + 128 + brightness);
    }
    transform_pixels(run.pixels, RowProgress{run.progress, FilterProgressStage::filtering}, [&](std::uint8_t* p) {
        p[0] = table[p[0]];
        p[1] = table[p[1]];
        p[2] = table[p[2]];
    });
}

} // namespace

BuiltinFilterImplementation brightness_contrast_filter()
{
    return {
        "brightness_contrast", QT_TRANSLATE_NOOP("QObject", "Brightness/Contrast"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
