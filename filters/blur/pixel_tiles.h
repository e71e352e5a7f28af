#pragma once

#include "filters/engine/pixel_access.h"
#include "filters/engine/row_bands.h"

#include <algorithm>

namespace velmor {

// The rows of a target every byte of which a pass writes from source. A
// target still sharing its bytes with the source takes fresh zero memory
// instead of a private copy the pass would overwrite: the copy would run on
// the calling thread alone, while fresh pages are faulted in by the workers
// that write them.
inline PixelRows rows_to_overwrite(PixelBuffer& target, PixelBuffer const& source)
{
    if (&target != &source && target.shares_bytes_with(source)) {
        target = PixelBuffer(target.width(), target.height(), target.format());
    }
    return writable_rows(target);
}

// Runs span(y, x_begin, x_end) over every pixel of a width x height target,
// one tile's row at a time, each band of rows on the workers taken in square
// tiles rather than row by row. The samples a blur along a line or an arc
// takes for neighbouring pixels lie near each other, so a tile finds most of
// them still in cache where a whole row would have moved on. Every row of a tile's row
// is reported (and the stop checked) before the tiles of that row run. Each
// pixel is computed as before, so the order changes no byte.
template <typename Span>
void run_pixel_tiles(int width, int height, RowProgress const& progress, Span const& span)
{
    constexpr int tile = 32;
    // One tile's row a piece, so tiles stay whole; many small pieces taken
    // as workers come free leave the pass less to wait for at its end than
    // four large ones a worker.
    run_row_pieces(height, tile, progress, [&](int first, int end, RowTicker& ticker) {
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
