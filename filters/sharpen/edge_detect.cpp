/*
 * Replaces the colour channels with a grey edge map: the Sobel magnitude of the source luminance,
 * scaled by a strength in percent. Flat areas give 0 and turn black.
 */
#include "filters/engine/filter_parameters.h"
#include "filters/sharpen/sharpen_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

void edge_detect(PixelBuffer& pixels, PixelBuffer const& source, int strength, FilterProgress const* progress)
{
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::detecting_edges}, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t const e = round_to_byte(sobel_magnitude(in, x, y) * strength / 100.0);
            std::uint8_t* o = out.at(x, y);
            // Only the three colour channels are written, so a fourth keeps what pixels already
            // held.
            o[0] = o[1] = o[2] = e;
        }
    });
}

void plain(PixelBuffer& pixels)
{
    // The gradient reads the neighbours of each pixel, so it needs values that this pass has not
    // overwritten.
    PixelBuffer const copy = pixels;
    edge_detect(pixels, copy, 100, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    edge_detect(
        run.pixels, run.unfiltered, std::clamp(int_parameter(run.invocation, "strength", 100), 0, 300), run.progress);
}

} // namespace

BuiltinFilterImplementation edge_detect_filter()
{
    return {"edge_detect", QT_TRANSLATE_NOOP("QObject", "Edge Detect"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
