/*
 * Renders the image as a grey relief. For each pixel, emboss samples the source luminance at two
 * points on opposite sides, a distance of height away along the angle, and turns their difference
 * into a grey around 128. The sample points rarely fall on whole pixels, hence the bilinear
 * luminance_at.
 */
#include "filters/engine/filter_parameters.h"
#include "filters/sharpen/sharpen_filters.h"

#include <QtGlobal>

#include <numbers>

namespace velmor {

namespace {

// Bilinear luminance, interpolated along x first, then y; alpha plays no part.
double luminance_at(ConstPixelRows const& in, double x, double y)
{
    // Clamping before the floor keeps x0 and y0 inside the image, so a sample past an edge repeats
    // the edge pixel.
    x = std::clamp(x, 0.0, double(std::max(in.width - 1, 0)));
    y = std::clamp(y, 0.0, double(std::max(in.height - 1, 0)));
    int const x0 = int(std::floor(x));
    int const y0 = int(std::floor(y));
    // In the last column x1 equals x0, where fx is 0 anyway.
    int const x1 = std::min(x0 + 1, in.width - 1);
    int const y1 = std::min(y0 + 1, in.height - 1);
    double const fx = x - x0;
    double const fy = y - y0;
    double const top = luminance(in.at(x0, y0)) * (1 - fx) + luminance(in.at(x1, y0)) * fx;
    double const bottom = luminance(in.at(x0, y1)) * (1 - fx) + luminance(in.at(x1, y1)) * fx;
    return top * (1 - fy) + bottom * fy;
}

void emboss(PixelBuffer& pixels, PixelBuffer const& source, int angle, int height, int amount,
    FilterProgress const* progress)
{
    double const radians = angle * std::numbers::pi / 180.0;
    // Angle 135 with height 2 gives dx = -1.41 and dy = 1.41, so lit is read at (x + 1.41, y +
    // 1.41) and shaded at (x - 1.41, y - 1.41).
    double const dx = height * std::cos(radians);
    double const dy = height * std::sin(radians);
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::embossing}, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            double const lit = luminance_at(in, x - dx, y + dy);
            double const shaded = luminance_at(in, x + dx, y - dy);
            // Equal samples land on 128; a difference of 40 at amount 150 gives 60 + 128 = 188.
            std::uint8_t const v = round_to_byte((lit - shaded) * amount / 100.0 + 128);
            std::uint8_t* o = out.at(x, y);
            o[0] = o[1] = o[2] = v;
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    emboss(pixels, copy, 135, 2, 100, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    emboss(run.pixels, run.unfiltered, std::clamp(int_parameter(invocation, "angle", 135), -180, 180),
        std::clamp(int_parameter(invocation, "height", 2), 1, 24),
        std::clamp(int_parameter(invocation, "amount", 100), 0, 300), run.progress);
}

} // namespace

BuiltinFilterImplementation emboss_filter()
{
    return {"emboss", QT_TRANSLATE_NOOP("QObject", "Emboss"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
