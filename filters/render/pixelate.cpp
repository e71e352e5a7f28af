/*
 * Turns the image into a mosaic: the source pixels of a block are summed first, then their average
 * is written over the same block of the output. Both entry points end in pixelate. The plain one
 * works from a copy of its buffer with blocks of 4 and no progress, while run reads run.unfiltered
 * and clamps the block size to 2..32.
 */
#include "filters/blur/color_accumulator.h"
#include "filters/engine/filter_parameters.h"
#include "filters/render/render_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

// Blocks of b x b from the top-left corner, cut at the right and bottom
// edges, each filled with its alpha-weighted average.
void pixelate(PixelBuffer& pixels, PixelBuffer const& source, int block, FilterProgress const* progress)
{
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(pixels);
    // Rounds up so that a cut last row of blocks is counted: height 10 with block 4 gives (10 + 3)
    // / 4 = 3, the last covering rows 8 and 9.
    int const block_rows = (out.height + block - 1) / block;
    RowProgress const rows{progress, FilterProgressStage::pixelating, 0, out.height, true, block};
    run_rows(block_rows, rows, [&](int by) {
        int const y0 = by * block;
        int const y1 = std::min(y0 + block, out.height);
        for (int x0 = 0; x0 < out.width; x0 += block) {
            int const x1 = std::min(x0 + block, out.width);
            ColorAccumulator sum;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    sum.add_sample(in, in.at(x, y), 1.0);
                }
            }
            // Room for four channels, which is why the store and the copy below both cap the count
            // at 4.
            std::uint8_t average[4] = {};
            sum.store_average(average, std::min(out.channels, 4));
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    std::copy(average, average + std::min(out.channels, 4), out.at(x, y));
                }
            }
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    pixelate(pixels, copy, 4, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    pixelate(run.pixels, run.unfiltered, std::clamp(int_parameter(run.invocation, "block_size", 4), 2, 32), run.progress);
}

} // namespace

BuiltinFilterImplementation pixelate_filter()
{
    return {"pixelate", QT_TRANSLATE_NOOP("QObject", "Pixel Mosaic"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
