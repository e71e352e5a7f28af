/*
 * Blends a filtered image with its unfiltered copy by a percentage, row by row, with a shortcut
 * where one of the two is kept whole.
 */
#include "filters/engine/amount_mix.h"

#include "filters/engine/filter_progress.h"
#include "filters/engine/row_bands.h"

#include <algorithm>

namespace velmor {

void mix_with_unfiltered(PixelBuffer& pixels, PixelBuffer const& unfiltered, int amount, FilterProgress const* progress,
    int progress_offset, int progress_total)
{
    // Read before pixels may be replaced by a copy of another height, so the closing report still
    // uses the filtered image's height.
    int const height = pixels.height();
    int const total = progress_total > 0 ? progress_total : height;
    bool const same_shape = unfiltered.format() == pixels.format() && unfiltered.width() == pixels.width()
        && unfiltered.height() == pixels.height();
    if (amount >= 100 || amount <= 0 || !same_shape) {
        if (amount < 100) {
            pixels = unfiltered;
        }
        report_filter_progress(progress, progress_offset + height, total, FilterProgressStage::filtering);
        return;
    }
    int const channels = pixels.format().channels;
    int const colours = std::min(channels, 3);
    int const width = pixels.width();
    // One stride serves both buffers, which relies on the equal width and format checked above.
    std::size_t const stride = pixels.stride_bytes();
    std::uint8_t* out = pixels.data().data();
    std::uint8_t const* in = unfiltered.data().data();
    RowProgress rows{progress, FilterProgressStage::filtering, progress_offset, total, true};
    run_rows(height, rows, [&](int y) {
        std::uint8_t* o = out + std::size_t(y) * stride;
        std::uint8_t const* u = in + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x, o += channels, u += channels) {
            for (int c = 0; c < colours; ++c) {
                // Unfiltered 100 and filtered 200 at amount 35 give (6500 + 7000) / 100 = 135.
                o[c] = std::uint8_t(std::min(255, (u[c] * (100 - amount) + o[c] * amount) / 100));
            }
            if (channels >= 4) {
                // This holds for amounts 1 to 99; from 100 up the early return keeps the filter's
                // own alpha.
                o[3] = u[3];
            }
        }
    });
}

} // namespace velmor
