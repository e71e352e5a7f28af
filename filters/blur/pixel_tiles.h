#pragma once

#include "filters/engine/row_bands.h"

#include <algorithm>

namespace velmor {

// Runs span(y, x_begin, x_end) over every pixel of a width x height target,
// one tile's row at a time, each band of rows on the workers taken in square
// tiles rather than row by row. The
// samples a blur along a line or an arc takes for neighbouring pixels lie
// near each other, so a tile finds most of them still in cache where a whole
// row would have moved on. Every row of a tile's row is reported (and the
// stop checked) before the tiles of that row run. Each pixel is computed as
// before, so the order changes no byte.
template <typename Span>
void run_pixel_tiles(int width, int height, RowProgress const& progress, Span const& span)
{
    constexpr int tile = 32;
    run_row_bands(height, progress, [&](int first, int end, RowTicker& ticker) {
        for (int y0 = first; y0 < end; y0 += tile) {
            int const y1 = std::min(end, y0 + tile);
            for (int y = y0; y < y1; ++y) {
                ticker.begin_row(y);
            }
            for (int x0 = 0; x0 < width; x0 += tile) {
                int const x1 = std::min(width, x0 + tile);
                for (int y = y0; y < y1; ++y) {
                    span(y, x0, x1);
                }
            }
        }
    });
}

} // namespace velmor
