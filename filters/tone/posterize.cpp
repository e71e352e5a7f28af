#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"
#include "filters/tone/tone_filters.h"

#include <QtGlobal>

#include <array>

namespace velmor {

namespace {

// Four levels by integer division, on however many colour channels there are.
void plain(PixelBuffer& pixels)
{
    int const colours = std::min<int>(pixels.format().channels, 3);
    transform_pixels(pixels, {}, [colours](std::uint8_t* p) {
        for (int c = 0; c < colours; ++c) {
            p[c] = std::uint8_t(p[c] / 64 * 85);
        }
    });
}

// Levels spread evenly over 0..255, with the thresholds between them halfway.
void run(BuiltinFilterRun const& run)
{
    double const s = std::clamp(int_parameter(run.invocation, "levels", 4), 2, 16) - 1;
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        double const k = std::round(s * v / 255.0);
        table[std::size_t(v)] = round_to_byte(k * 255.0 / s);
    }
    transform_pixels(run.pixels, RowProgress{run.progress, FilterProgressStage::filtering}, [&](std::uint8_t* p) {
        p[0] = table[p[0]];
        p[1] = table[p[1]];
        p[2] = table[p[2]];
    });
}

} // namespace

BuiltinFilterImplementation posterize_filter()
{
    return {"posterize", QT_TRANSLATE_NOOP("QObject", "Posterize"), PlainBodyBuffers::any_channels, plain, run};
}

} // namespace velmor
