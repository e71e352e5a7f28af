/*
 * Sharpens by comparing the source with a blurred copy of itself and enlarging the differences.
 * Both entry points first build the blurred buffer and then pass it with the source to
 * sharpen_against. They differ in the blur: the plain one averages a window around each pixel
 * directly, while run calls separable_blur with the chosen radius.
 */
#include "filters/blur/color_accumulator.h"
#include "filters/blur/separable_blur.h"
#include "filters/engine/filter_parameters.h"
#include "filters/engine/filter_progress.h"
#include "filters/sharpen/sharpen_filters.h"

#include <QtGlobal>

#include <cstdlib>

namespace velmor {

namespace {

// Pushes each channel away from its blurred value where the difference
// reaches the threshold.
void sharpen_against(PixelBuffer& pixels, PixelBuffer const& source, PixelBuffer const& blurred, int amount,
    int threshold, RowProgress const& progress)
{
    ConstPixelRows const in = readable_rows(source);
    ConstPixelRows const soft = readable_rows(blurred);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, progress, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t const* u = in.at(x, y);
            std::uint8_t const* b = soft.at(x, y);
            std::uint8_t* o = out.at(x, y);
            for (int c = 0; c < 3; ++c) {
                int const d = u[c] - b[c];
                // With u = 120, b = 100 and amount 150, d is 20 and the result is 120 + 30 = 150.
                // At threshold 8 a difference of 7 keeps the source value; threshold 0 lets every
                // difference through.
                o[c] = std::abs(d) < threshold ? u[c] : std::uint8_t(std::clamp(u[c] + amount * d / 100, 0, 255));
            }
            if (out.channels >= 4) {
                // Alpha comes from the source, not from the blurred buffer, so the outline of a
                // layer is not softened.
                o[3] = u[3];
            }
        }
    });
}

void plain(PixelBuffer& pixels)
{
    PixelBuffer const copy = pixels;
    ConstPixelRows const in = readable_rows(copy);
    // The copy supplies the size and format; the loop reads from in and writes here, so averages
    // never feed into later windows.
    PixelBuffer blurred = copy;
    PixelRows const soft = writable_rows(blurred);
    run_rows(soft.height, {}, [&](int y) {
        for (int x = 0; x < soft.width; ++x) {
            ColorAccumulator sum;
            accumulate_window(sum, in, x, y, 2, true);
            sum.store_average(soft.at(x, y), soft.channels);
        }
    });
    sharpen_against(pixels, copy, blurred, 150, 8, {});
}

void run(BuiltinFilterRun const& run)
{
    int const amount = std::clamp(int_parameter(run.invocation, "amount", 150), 0, 300);
    int const radius = std::clamp(int_parameter(run.invocation, "radius", 2), 1, 12);
    int const threshold = std::clamp(int_parameter(run.invocation, "threshold", 8), 0, 255);
    int const h = run.pixels.height();
    // Blurring and sharpening count as h rows each. The blur gets no progress of its own, so its
    // half is reported only at its start and end.
    report_filter_progress(run.progress, 0, 2 * h, FilterProgressStage::blurring);
    PixelBuffer blurred = run.unfiltered;
    separable_blur(blurred, run.unfiltered, radius, true, nullptr);
    report_filter_progress(run.progress, h, 2 * h, FilterProgressStage::blurring);
    sharpen_against(run.pixels, run.unfiltered, blurred, amount, threshold,
        RowProgress{run.progress, FilterProgressStage::sharpening, h, 2 * h, true});
}

} // namespace

BuiltinFilterImplementation unsharp_mask_filter()
{
    return {"unsharp_mask", QT_TRANSLATE_NOOP("QObject", "Unsharp Mask"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
