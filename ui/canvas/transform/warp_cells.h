#pragma once

// The cells of a dense warp grid, each with its inversion, target bounds and
// the source positions of its corners: what the warp rows walk.

#include "core/warp/warp_surface_grid.h"
#include "ui/canvas/transform/premultiplied_window.h"

#include <QImage>

#include <vector>

namespace velmor::ui::resampling {

// One cell of a warp grid with what its pixels need: the target bounding box
// (clipped to the image, rows not yet to a piece), its inversion and the
// source positions of its four corners.
struct WarpCell {
    BilinearCellInverse inverse;
    double u00, u10, u11, u01;
    double v00, v10, v11, v01;
    int top, bottom, left, right;
};

// The grid's cells in grid order, their columns clipped to [x0, x0 + width).
std::vector<WarpCell> warp_cells(WarpSurfaceGrid const& grid, int x0, int width);

// The source window a cell's bicubic taps read.
void place_cell_window(PremultipliedWindow& window, QImage const& rgba, WarpCell const& cell, bool fill);

} // namespace velmor::ui::resampling
