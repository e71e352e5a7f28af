/*
 * Bends the image along two sine waves, reading each pixel bilinearly from a shifted position. The
 * sideways shift depends on the row alone and the vertical shift on the column alone. plain and
 * run supply the settings and the unchanged copy that wave reads from.
 */
#include "filters/blur/color_accumulator.h"
#include "filters/distort/distort_filters.h"
#include "filters/engine/filter_parameters.h"

#include <QtGlobal>

#include <numbers>

namespace velmor {

namespace {

// Rows shift sideways by up to the amplitude, columns vertically by half of it.
void wave(PixelBuffer& pixels, PixelBuffer const& source, int amplitude, int wavelength, int phase,
    FilterProgress const* progress)
{
    double const a = amplitude;
    double const f = 2 * std::numbers::pi / wavelength;
    double const p = phase * std::numbers::pi / 180.0;
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::distorting}, [&](int y) {
        double const gy = std::sin(y * f + p);
        for (int x = 0; x < out.width; ++x) {
            double const gx = std::sin(x * f + p + std::numbers::pi / 2);
            ColorAccumulator sum;
            // With amplitude 12, wavelength 48 and phase 0, row 12 has gy = 1 and reads 12 pixels
            // to the right, so its content moves left; column 0 has gx = 1 and reads 6 rows lower.
            accumulate_bilinear(sum, in, x + gy * a, y + 0.5 * gx * a);
            sum.store_average(out.at(x, y), out.channels);
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    wave(pixels, copy, 12, 48, 0, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    // The lower limit of 4 on the wavelength keeps it from being a zero divisor; amplitude 0 reads
    // each pixel from its own place.
    wave(run.pixels, run.unfiltered, std::clamp(int_parameter(invocation, "amplitude", 12), 0, 64),
        std::clamp(int_parameter(invocation, "wavelength", 48), 4, 256),
        std::clamp(int_parameter(invocation, "phase", 0), 0, 360), run.progress);
}

} // namespace

BuiltinFilterImplementation wave_filter()
{
    return {"wave", QT_TRANSLATE_NOOP("QObject", "Wave"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
