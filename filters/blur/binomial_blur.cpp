/*
 * Blurs an image in place by weighing each pixel's 25 neighbours directly in a ColorAccumulator.
 */
#include "filters/blur/binomial_blur.h"

#include "filters/blur/color_accumulator.h"

namespace velmor {

void binomial_blur_5x5(PixelBuffer& pixels, FilterProgress const* progress)
{
    static constexpr double weights[5] = {1, 4, 6, 4, 1};
    // Neighbours must be read unblurred, so sampling uses this copy while `pixels` is overwritten.
    PixelBuffer const copy = pixels;
    ConstPixelRows const in = readable_rows(copy);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::blurring}, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            ColorAccumulator sum;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    // Weights run from 1 at a corner to 36 in the centre; store_average divides by
                    // their sum, so they need no scaling.
                    sum.add_sample(in, in.clamped(x + dx, y + dy), weights[dy + 2] * weights[dx + 2]);
                }
            }
            sum.store_average(out.at(x, y), out.channels);
        }
    });
}

} // namespace velmor
