/*
 * Redraws each colour channel as a rotated grid of dots, sized pixel by pixel from the darkness of
 * the source at the same place. Source and output are separate buffers: one entry point copies the
 * image first, the other reads the unfiltered image of the run. A fourth channel is carried over
 * unchanged.
 */
#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"
#include "filters/render/render_filters.h"

#include <QtGlobal>

#include <numbers>

namespace velmor {

namespace {

// A dot screen per channel at its own angle (red 15, green 75, blue 0
// degrees): dark tones give large dark dots on white, with a soft edge of one
// pixel, mixed with the original by the intensity.
void color_halftone(PixelBuffer& pixels, PixelBuffer const& source, int cell, int intensity, int contrast,
    FilterProgress const* progress)
{
    static constexpr double angles[3] = {15, 75, 0};
    double cosines[3];
    double sines[3];
    for (int c = 0; c < 3; ++c) {
        cosines[c] = std::cos(angles[c] * std::numbers::pi / 180.0);
        sines[c] = std::sin(angles[c] * std::numbers::pi / 180.0);
    }
    double const g = cell;
    double const k = contrast / 50.0 + 1.0;
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::rendering_halftone}, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t const* u = in.at(x, y);
            std::uint8_t* o = out.at(x, y);
            for (int c = 0; c < 3; ++c) {
                // The pixel is turned into the screen's axes and reduced to its place within a
                // cell. fmod keeps the sign of its first argument, so negative remainders are
                // moved up by one cell below.
                double su = std::fmod(x * cosines[c] + y * sines[c], g);
                double sv = std::fmod(-x * sines[c] + y * cosines[c], g);
                if (su < 0) {
                    su += g;
                }
                if (sv < 0) {
                    sv += g;
                }
                // Measures from the cell's centre: with cell 10 and angle 0, x = 23 leaves 3,
                // which becomes -2.
                su -= g / 2;
                sv -= g / 2;
                double const tone = std::clamp((1 - u[c] / 255.0 - 0.5) * k + 0.5, 0.0, 1.0);
                // The root makes the dot's area, not its radius, follow the tone. At full tone and
                // cell 10 the radius is 4.8, just short of the cell's edge at 5.
                double const radius = std::sqrt(tone) * g * 0.48;
                // 1 or more inside the radius, falling to 0 one pixel beyond it, which gives the
                // soft edge.
                double const coverage = radius - std::sqrt(su * su + sv * sv) + 1;
                int const dot = coverage < 0 ? 255 : round_to_byte((1 - std::min(coverage, 1.0)) * 255);
                // Adding 50 rounds the integer division: u 200, dot 0 and intensity 75 give 5050 /
                // 100 = 50.
                o[c] = std::uint8_t(std::min(((100 - intensity) * u[c] + intensity * dot + 50) / 100, 255));
            }
            if (out.channels >= 4) {
                o[3] = u[3];
            }
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    color_halftone(pixels, copy, 10, 75, 60, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    color_halftone(run.pixels, run.unfiltered, std::clamp(int_parameter(invocation, "cell_size", 10), 4, 64),
        std::clamp(int_parameter(invocation, "intensity", 75), 0, 100),
        std::clamp(int_parameter(invocation, "contrast", 60), 0, 100), run.progress);
}

} // namespace

BuiltinFilterImplementation color_halftone_filter()
{
    return {"color_halftone", QT_TRANSLATE_NOOP("QObject", "Color Halftone"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
