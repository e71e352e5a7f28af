/*
 * Pulls or pushes the image inside a circle by reading each pixel from a scaled distance along its
 * own ray from the centre. plain and run build the circle and pass the target with an unchanged
 * copy of it; pinch_bloat samples the copy and leaves pixels outside the circle as they are.
 */
#include "filters/blur/color_accumulator.h"
#include "filters/distort/distort_filters.h"
#include "filters/engine/filter_parameters.h"

#include <QtGlobal>

namespace velmor {

namespace {

// Positive amounts sample nearer the centre (enlarging it), negative ones
// farther out; the effect fades to nothing at the circle's edge.
void pinch_bloat(PixelBuffer& pixels, PixelBuffer const& source, int amount, DistortionCircle circle,
    FilterProgress const* progress)
{
    double const g = amount / 100.0;
    double const R = circle.radius;
    ConstPixelRows const in = readable_rows(source);
    // The target's present bytes must survive, since skipped pixels are not written;
    // rows_to_overwrite could hand back zeroed memory instead.
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::distorting}, [&](int y) {
        double const dy = y - circle.cy;
        for (int x = 0; x < out.width; ++x) {
            double const dx = x - circle.cx;
            double const d = std::sqrt(dx * dx + dy * dy);
            // The centre itself is skipped because s divides by d.
            if (d <= 0.0001 || d > R) {
                continue;
            }
            double const falloff = 1 - d / R;
            // With amount 35, radius 50 and d = 25, falloff is 0.5 and s is 1 - 0.75 * 0.35 *
            // 0.25, about 0.934, so the sample lies 23.4 pixels from the centre.
            double const s = std::clamp(d * (1 - 0.75 * g * falloff * falloff), 0.0, R) / d;
            ColorAccumulator sum;
            accumulate_bilinear(sum, in, circle.cx + dx * s, circle.cy + dy * s);
            sum.store_average(out.at(x, y), out.channels);
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    pinch_bloat(pixels, copy, 35, distortion_circle(pixels.width(), pixels.height(), 50, 50, 100), nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    DistortionCircle const circle = distortion_circle(invocation, run.pixels.width(), run.pixels.height());
    pinch_bloat(run.pixels, run.unfiltered, std::clamp(int_parameter(invocation, "amount", 35), -100, 100), circle,
        run.progress);
}

} // namespace

BuiltinFilterImplementation pinch_bloat_filter()
{
    return {"pinch_bloat", QT_TRANSLATE_NOOP("QObject", "Pinch/Bloat"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
