/*
 * Adds repeatable noise to the image in place. The offset comes from position, channel and
 * strength alone, so the same input gives the same grain in whatever order the rows run. The fixed
 * strength of 15 in plain equals what run derives from its default amount of 50.
 */
#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"
#include "filters/render/render_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

// Grain of -m..m per channel, hashed from the position and the channel.
int grain(int x, int y, int channel, int m)
{
    std::uint32_t q = (std::uint32_t(y + 1) * 19349663u) ^ (std::uint32_t(x + 1) * 73856093u)
        ^ (std::uint32_t(channel + 1) * 83492791u);
    q = hash_mix(q);
    q ^= q >> 16;
    // The remainder is 0..2m, shifted down by m: for m = 15, a remainder of 4 gives -11.
    return int(q % std::uint32_t(2 * m + 1)) - m;
}

void add_grain(PixelBuffer& pixels, int m, RowProgress const& progress)
{
    PixelRows const out = writable_rows(pixels);
    // A fourth channel gets no grain.
    int const colours = std::min(out.channels, 3);
    run_rows(out.height, progress, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* o = out.at(x, y);
            for (int c = 0; c < colours; ++c) {
                // The sum is an int, so 250 + 15 is clamped to 255 rather than wrapping to 9.
                o[c] = std::uint8_t(std::clamp(o[c] + grain(x, y, c, m), 0, 255));
            }
        }
    });
}

void plain(PixelBuffer& pixels)
{
    add_grain(pixels, 15, {});
}

void run(BuiltinFilterRun const& run)
{
    int const amount = std::clamp(int_parameter(run.invocation, "amount", 50), 0, 100);
    // Amount 100 gives 30; amounts 0 and 1 both round to 0.
    int const m = int(std::round(amount * 0.3));
    RowProgress const progress{run.progress, FilterProgressStage::adding_grain};
    if (m == 0) {
        // Nothing to add; the pass still reports so the bar completes.
        run_rows(run.pixels.height(), progress, [](int) {});
        return;
    }
    add_grain(run.pixels, m, progress);
}

} // namespace

BuiltinFilterImplementation film_grain_filter()
{
    return {"film_grain", QT_TRANSLATE_NOOP("QObject", "Analog Grain"), PlainBodyBuffers::any_channels, plain, run};
}

} // namespace velmor
