#pragma once

#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "core/warp/warp_surface_grid.h"

#include <QImage>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmor::ui {

// How transformed pixels are sampled.
enum class TransformInterpolation : std::int32_t { NearestNeighbor = 0, Bilinear = 1, Bicubic = 2 };

// A resampled raster (straight RGBA8888) and where it lies in the
// coordinates the transform maps into.
struct ResampledImage {
    QImage image;
    Rect placement;
};

// Inverse-maps every target pixel through `transform` (source pixel
// coordinates to target coordinates) and samples the source on premultiplied
// colour; outside the source is transparent. A singular transform gives a
// transparent image of at least 1 x 1 over the mapped bounds. Rows are split
// across threads; the bytes do not depend on how.
ResampledImage resample_transformed_rgba8(QImage const& source, QTransform const& transform,
    TransformInterpolation interpolation);
// The same bytes written into `target` as RGBA8 layer pixels of the
// placement's size (its memory used again when it already has that size);
// returns the placement. Throws std::bad_alloc when a new buffer cannot be had.
Rect resample_transformed_rgba8_into(QImage const& source, QTransform const& transform,
    TransformInterpolation interpolation, PixelBuffer& target);

// Resamples through a dense warp grid, cell by cell; where the mesh folds
// over itself the cell visited first keeps the pixel. An empty grid gives a
// null image at (0, 0, 0, 0); one of fewer than 2 columns or rows a
// transparent image. Output rows are split across threads, each band
// visiting the cells in the same order, so the bytes do not depend on it.
ResampledImage resample_warped_rgba8(QImage const& source, WarpSurfaceGrid const& grid,
    TransformInterpolation interpolation);

// Where resample_warped_rgba8 places the grid's image; none for an empty grid.
std::optional<Rect> warped_placement(WarpSurfaceGrid const& grid);

// resample_warped_rgba8 into rows the caller holds: `placement` is
// warped_placement(grid), and the rows (RGBA8888, `stride` bytes apart) are
// cleared first, so they may hold anything. The same bytes.
void resample_warped_rgba8_into(QImage const& source, WarpSurfaceGrid const& grid,
    TransformInterpolation interpolation, Rect placement, std::uint8_t* bits, std::ptrdiff_t stride);

// Tests: runs the warp on its plain rows, without the fused multiply-add
// build or the four-lane bicubic rows.
void force_plain_warp_rows_for_testing(bool plain);
// Tests: runs rotated, sheared and scaled placements on their plain per-pixel
// rows, without the four-lane bicubic tiles.
void force_plain_transform_rows_for_testing(bool plain);
// Tests: the most threads the warp and the per-pixel placement rows may use
// (0: the machine's); the four-lane placement tiles run on the filter bands.
void set_resampling_threads_for_testing(int threads);
// Tests: whether the premultiplied taps the bicubic warp rows work out
// without the table are the table's doubles for every alpha and channel byte
// (true where the processor runs the table rows instead).
bool warp_premultiply_matches_table_for_testing();

} // namespace velmor::ui
