/*
 * Sharpens by adding to each colour channel a percentage of its difference from the four direct
 * neighbours. The arithmetic is done in int, and the sum is clamped to a byte at the end.
 */
#include "filters/engine/filter_parameters.h"
#include "filters/sharpen/sharpen_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

// The centre against its four direct neighbours, edges repeated.
void sharpen(PixelBuffer& pixels, PixelBuffer const& source, int amount, FilterProgress const* progress)
{
    ConstPixelRows const in = readable_rows(source);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::sharpening}, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t const* c = in.at(x, y);
            // The clamped reads let border pixels use the same formula, with the edge pixel
            // standing in for the neighbour outside.
            std::uint8_t const* n = in.clamped(x, y - 1);
            std::uint8_t const* s = in.clamped(x, y + 1);
            std::uint8_t const* w = in.clamped(x - 1, y);
            std::uint8_t const* e = in.clamped(x + 1, y);
            std::uint8_t* o = out.at(x, y);
            for (int k = 0; k < 3; ++k) {
                int const detail = 4 * c[k] - n[k] - s[k] - w[k] - e[k];
                // With a centre of 120 and four neighbours of 110, detail is 40: amount 100 gives
                // 160 and amount 50 gives 140. Flat areas have detail 0 and stay unchanged.
                o[k] = std::uint8_t(std::clamp(detail * amount / 100 + c[k], 0, 255));
            }
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    sharpen(pixels, copy, 100, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    sharpen(run.pixels, run.unfiltered, std::clamp(int_parameter(run.invocation, "amount", 100), 0, 300), run.progress);
}

} // namespace

BuiltinFilterImplementation sharpen_filter()
{
    return {"sharpen", QT_TRANSLATE_NOOP("QObject", "Sharpen"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
