/*
 * Draws glowing edges on black by multiplying a Sobel edge value with a lightened form of the
 * source colour. The shared glow takes the colours from one buffer and the edges from another, so
 * run can blur the edge input while the tint stays sharp. The caller also supplies the function
 * that maps a magnitude to an edge value of at most 255.
 */
#include "filters/blur/separable_blur.h"
#include "filters/engine/filter_parameters.h"
#include "filters/engine/filter_progress.h"
#include "filters/sharpen/sharpen_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

// Edges glow in a tint of the image's own colours; flat areas turn black.
template <class EdgeValue>
void glow(PixelBuffer& pixels, PixelBuffer const& source, PixelBuffer const& edges, EdgeValue edge_value,
    RowProgress const& progress)
{
    ConstPixelRows const in = readable_rows(source);
    ConstPixelRows const edge_source = readable_rows(edges);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, progress, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            double const e = edge_value(sobel_magnitude(edge_source, x, y));
            std::uint8_t const* u = in.at(x, y);
            std::uint8_t* o = out.at(x, y);
            for (int c = 0; c < 3; ++c) {
                // The tint runs from 0.35 for a channel of 0 to 1.0 for 255, so even black areas
                // glow: with e = 200 these two give 70 and 200.
                o[c] = std::uint8_t(std::min(std::round((u[c] / 255.0 * 0.65 + 0.35) * e), 255.0));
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
    // The same copy serves as colour and edge source, so the plain form does no smoothing.
    glow(pixels, copy, copy,
        [](double magnitude) { return std::min(2.0 * std::min(std::round(magnitude), 255.0), 255.0); }, {});
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    int const width = std::clamp(int_parameter(invocation, "edge_width", 2), 1, 12);
    int const brightness = std::clamp(int_parameter(invocation, "brightness", 140), 0, 300);
    int const smoothness = std::clamp(int_parameter(invocation, "smoothness", 2), 0, 12);
    int const h = run.pixels.height();
    // Starts as a copy of the source, which is what the edge pass reads when smoothness is 0 and
    // no blur runs.
    PixelBuffer edges = run.unfiltered;
    int offset = 0;
    int total = h;
    if (smoothness >= 1) {
        // The blur counts as the first h rows of a total of 2h and the edge pass goes on from h,
        // so progress does not jump back between the two.
        offset = h;
        total = 2 * h;
        report_filter_progress(run.progress, 0, total, FilterProgressStage::blurring);
        separable_blur(edges, run.unfiltered, smoothness, true, nullptr);
        report_filter_progress(run.progress, h, total, FilterProgressStage::blurring);
    }
    // Width 2 gives a gain of 1.25; at brightness 140 a magnitude of 100 then becomes 175.
    double const gain = 0.75 + 0.25 * width;
    glow(run.pixels, run.unfiltered, edges,
        [&](double magnitude) { return std::min(std::round(gain * magnitude * brightness / 100.0), 255.0); },
        RowProgress{run.progress, FilterProgressStage::detecting_edges, offset, total, true});
}

} // namespace

BuiltinFilterImplementation glowing_edges_filter()
{
    return {"glowing_edges", QT_TRANSLATE_NOOP("QObject", "Glowing Edges"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
