/*
 * Turns a warp grid into the list of cells the row walkers draw. Each quad of neighbouring grid
 * points yields one cell with its inversion, its corners' source positions and a pixel box in the
 * target. A second function later takes such a cell and places the source window over the area its
 * corners span.
 */
#include "ui/canvas/transform/warp_cells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace velmor::ui::resampling {

// Needs at least two columns and two rows; the reserve casts cols - 1 to an unsigned size, so a
// count of zero would wrap to a huge one.
std::vector<WarpCell> warp_cells(WarpSurfaceGrid const& grid, int x0, int width)
{
    int const cols = grid.columns;
    int const rows = grid.rows;
    auto at = [cols](int r, int c) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + c; };
    std::vector<WarpCell> cells;
    cells.reserve(static_cast<std::size_t>(cols - 1) * static_cast<std::size_t>(rows - 1));
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            // Corners run around the quad, not row by row: the third is diagonal to the first,
            // matching the order 00, 10, 11, 01 of WarpCell's fields.
            std::array<std::size_t, 4> const corner{at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)};
            double lo_x = grid.xs[corner[0]];
            double hi_x = lo_x;
            double lo_y = grid.ys[corner[0]];
            double hi_y = lo_y;
            for (std::size_t k : corner) {
                lo_x = std::min(lo_x, grid.xs[k]);
                hi_x = std::max(hi_x, grid.xs[k]);
                lo_y = std::min(lo_y, grid.ys[k]);
                hi_y = std::max(hi_y, grid.ys[k]);
            }
            // Right and bottom are exclusive: x from 2.3 to 5.6 gives columns 2 to 6, right being
            // 7. A cell wholly outside the columns ends with left >= right, so its pixel loop runs
            // zero times.
            cells.push_back(WarpCell{
                BilinearCellInverse(grid.xs[corner[0]], grid.ys[corner[0]], grid.xs[corner[1]], grid.ys[corner[1]],
                    grid.xs[corner[2]], grid.ys[corner[2]], grid.xs[corner[3]], grid.ys[corner[3]]),
                grid.source_xs[corner[0]], grid.source_xs[corner[1]], grid.source_xs[corner[2]],
                grid.source_xs[corner[3]], grid.source_ys[corner[0]], grid.source_ys[corner[1]],
                grid.source_ys[corner[2]], grid.source_ys[corner[3]], static_cast<int>(std::floor(lo_y)),
                static_cast<int>(std::ceil(hi_y)) + 1, std::max(static_cast<int>(std::floor(lo_x)), x0),
                std::min(static_cast<int>(std::ceil(hi_x)) + 1, x0 + width)});
        }
    }
    return cells;
}

void place_cell_window(PremultipliedWindow& window, QImage const& rgba, WarpCell const& cell, bool fill)
{
    // Mirrored or turned cells can have their extremes at any corner, so all four are compared.
    place_window_over(window, rgba, std::min({cell.u00, cell.u10, cell.u11, cell.u01}),
        std::max({cell.u00, cell.u10, cell.u11, cell.u01}), std::min({cell.v00, cell.v10, cell.v11, cell.v01}),
        std::max({cell.v00, cell.v10, cell.v11, cell.v01}), fill);
}

} // namespace velmor::ui::resampling
