/*
 * Twists the image inside a circle: each pixel keeps its distance from the centre but is read from
 * another angle. plain and run build the circle and supply an unchanged copy, since reading the
 * target would pick up pixels already twisted. Pixels outside the circle keep what the target
 * held.
 */
#include "filters/distort/distort_filters.h"
#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"

#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <numbers>

namespace velmor {

namespace {

// Rotation largest at the centre, falling to nothing at the circle's edge.
// Nearest pixel, whole pixels copied: hard edges and exact colours survive.
void twirl(PixelBuffer& pixels, PixelBuffer const& source, int angle, DistortionCircle circle,
    FilterProgress const* progress)
{
    double const turn = angle * std::numbers::pi / 180.0;
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::twisting}, [&](int y) {
        double const dy = y - circle.cy;
        for (int x = 0; x < out.width; ++x) {
            double const dx = x - circle.cx;
            double const d = std::sqrt(dx * dx + dy * dy);
            if (d > circle.radius) {
                continue;
            }
            double const t = 1 - d / circle.radius;
            // At angle 180 and half the radius, t is 0.5 and the turn is 180 * 0.25 = 45 degrees.
            // Subtracting it from the angle read makes positive angles turn the picture clockwise,
            // as y grows downwards.
            double const theta = std::atan2(dy, dx) - turn * t * t;
            // A circle placed off the middle can overhang the image, so reads are held to the edge
            // pixels.
            int const sx = std::clamp(int(std::round(circle.cx + d * std::cos(theta))), 0, out.width - 1);
            int const sy = std::clamp(int(std::round(circle.cy + d * std::sin(theta))), 0, out.height - 1);
            // Alpha travels with the colour; source must match the target in size and channel
            // count.
            std::memcpy(out.at(x, y), in.at(sx, sy), std::size_t(out.channels));
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    twirl(pixels, copy, 180, distortion_circle(pixels.width(), pixels.height(), 50, 50, 100), nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    DistortionCircle const circle = distortion_circle(invocation, run.pixels.width(), run.pixels.height());
    twirl(run.pixels, run.unfiltered, std::clamp(int_parameter(invocation, "angle", 180), -720, 720), circle,
        run.progress);
}

} // namespace

BuiltinFilterImplementation twirl_filter()
{
    return {"twirl", QT_TRANSLATE_NOOP("QObject", "Twirl"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
