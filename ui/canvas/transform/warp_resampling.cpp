/*
 * Draws a source image through a warp grid into straight-alpha RGBA8888 rows. One entry point
 * sizes a new image from the grid's bounds, the other fills a buffer the caller has placed and
 * allocated. Both bring the source to RGBA8888 and meet in fill_warped_rows, which builds the
 * cells once, splits the rows into pieces and gives each to the row walker that suits the
 * processor and interpolation. A process-wide flag can force the plain walker.
 */
#include "ui/canvas/transform/transform_resampling.h"
#include "ui/canvas/transform/premultiplied_window.h"
#include "ui/canvas/transform/source_sampler.h"
#include "ui/canvas/transform/warp_cells.h"
#include "ui/canvas/transform/warp_rows.h"

#include "core/transform/parallel_jobs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace velmor::ui {

using namespace resampling;

namespace {

// Read once per fill, before its pieces start, so all pieces of a fill take the same path. It has
// no synchronisation: change it only while no fill is starting.
bool plain_warp_rows_forced = false;

bool warp_grid_usable(WarpSurfaceGrid const& grid)
{
    int const cols = grid.columns;
    int const rows = grid.rows;
    std::size_t const points = std::min(grid.xs.size(), grid.ys.size());
    // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes.
    std::size_t const needed = static_cast<std::size_t>(std::max(cols, 0)) * static_cast<std::size_t>(std::max(rows, 0));
    return cols >= 2 && rows >= 2 && points >= needed && grid.source_xs.size() >= needed
        && grid.source_ys.size() >= needed;
}

// Clears the rows and fills them through the grid, in pieces of
// rows on threads.
void fill_warped_rows(QImage const& rgba, WarpSurfaceGrid const& grid, TransformInterpolation interpolation,
    Rect placement, uchar* bits, qsizetype stride)
{
    int const width = placement.width;
    int const height = placement.height;
    // An unusable grid or null source leaves the cell list empty, and the rows are then only
    // cleared.
    bool const usable = warp_grid_usable(grid) && !rgba.isNull();
    std::vector<WarpCell> const cells = usable ? warp_cells(grid, placement.x, width) : std::vector<WarpCell>{};
    SourceSampler const sampler(rgba);
    static bool const has_fma = __builtin_cpu_supports("fma");
    bool const fma = has_fma && !plain_warp_rows_forced;
#if defined(__x86_64__)
    static bool const has_avx2 = __builtin_cpu_supports("avx2");
    // Interpolations other than bicubic and bilinear have no four-lane rows and fall through to
    // the pixel-by-pixel walkers below.
    bool const lanes = fma && has_avx2 && interpolation == TransformInterpolation::Bicubic;
    bool const bilinear_lanes = fma && has_avx2 && interpolation == TransformInterpolation::Bilinear;
#endif
    long long const pixels = static_cast<long long>(width) * height;
    // A few pieces a thread, so a thread that starts late or shares its core
    // holds the rest back by one piece only.
    int const pieces = pixels < 65536 ? 1 : std::min(height, 32);
    // Rounded up, so the last pieces can be empty: 100 rows in 32 pieces give 4 rows each, pieces
    // 0 to 24 cover them all and the other 7 return at once.
    int const rows_per_piece = (height + pieces - 1) / pieces;
    velmor::detail::run_jobs_in_parallel(static_cast<std::size_t>(pieces), [&](std::size_t index) {
        int const begin = static_cast<int>(index) * rows_per_piece;
        int const end = std::min(height, begin + rows_per_piece);
        if (begin >= end) {
            return;
        }
        for (int y = begin; y < end; ++y) {
            // The walkers write only pixels a cell covers, and the bilinear lanes skip clear ones
            // too, so stale bytes would show through without this. Padding past width * 4 is left
            // alone.
            std::memset(bits + static_cast<qsizetype>(y) * stride, 0, static_cast<std::size_t>(width) * 4);
        }
        if (cells.empty()) {
            return;
        }
#if defined(__x86_64__)
        if (lanes) {
            warp_rows_bicubic_avx2(cells, rgba, sampler, bits, stride, placement.x, placement.y, width, begin, end);
            return;
        }
        if (bilinear_lanes) {
            warp_rows_bilinear_avx2(cells, rgba, sampler, bits, stride, placement.x, placement.y, width, begin, end);
            return;
        }
#endif
        if (fma) {
            warp_rows_with_fma(
                cells, rgba, sampler, interpolation, bits, stride, placement.x, placement.y, width, begin, end);
        } else {
            warp_rows_plain(
                cells, rgba, sampler, interpolation, bits, stride, placement.x, placement.y, width, begin, end);
        }
    }, resampling_threads());
}

} // namespace

// Gives no placement for a grid without points. It looks only at the points that have both an x
// and a y.
std::optional<Rect> warped_placement(WarpSurfaceGrid const& grid)
{
    std::size_t const points = std::min(grid.xs.size(), grid.ys.size());
    if (points == 0) {
        return std::nullopt;
    }
    auto const [min_x, max_x] = std::minmax_element(grid.xs.begin(), grid.xs.begin() + static_cast<std::ptrdiff_t>(points));
    auto const [min_y, max_y] = std::minmax_element(grid.ys.begin(), grid.ys.begin() + static_cast<std::ptrdiff_t>(points));
    int const x0 = static_cast<int>(std::floor(*min_x)) - 1;
    int const y0 = static_cast<int>(std::floor(*min_y)) - 1;
    // Leaves one pixel of margin on both sides: x from 2.3 to 5.6 gives x0 = 1 and width 6 - 2 + 2
    // = 6, columns 1 to 6, which holds the cells' exclusive right edge of 7.
    int const width = std::max(static_cast<int>(std::ceil(*max_x) - std::floor(*min_x)) + 2, 1);
    int const height = std::max(static_cast<int>(std::ceil(*max_y) - std::floor(*min_y)) + 2, 1);
    return Rect{x0, y0, width, height};
}

ResampledImage resample_warped_rgba8(QImage const& source, WarpSurfaceGrid const& grid,
    TransformInterpolation interpolation)
{
    ResampledImage result;
    std::optional<Rect> const placement = warped_placement(grid);
    if (!placement) {
        return result;
    }
    result.placement = *placement;
    result.image = QImage(placement->width, placement->height, QImage::Format_RGBA8888);
    // When the image can't be allocated the result still carries its placement, so callers should
    // test the image.
    if (result.image.isNull()) {
        return result;
    }
    QImage const rgba = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    fill_warped_rows(rgba, grid, interpolation, *placement, result.image.bits(), result.image.bytesPerLine());
    return result;
}

// The placement need not be the grid's own: cells are clipped to it and pixels no cell covers
// become transparent. The buffer must hold placement.height rows, stride bytes apart, with width *
// 4 writable bytes in each.
void resample_warped_rgba8_into(QImage const& source, WarpSurfaceGrid const& grid,
    TransformInterpolation interpolation, Rect placement, std::uint8_t* bits, std::ptrdiff_t stride)
{
    QImage const rgba = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    fill_warped_rows(rgba, grid, interpolation, placement, bits, stride);
}

void force_plain_warp_rows_for_testing(bool plain)
{
    plain_warp_rows_forced = plain;
}

bool warp_premultiply_matches_table_for_testing()
{
#if defined(__x86_64__)
    // Without AVX2 and FMA the lane version can't run, so true here means nothing was compared.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        return true;
    }
    std::vector<uchar> pixels(256 * 256 * 4);
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            uchar* p = pixels.data() + (a * 256 + c) * 4;
            // For each alpha, the three colour channels each run through all 256 values in a
            // different order, so every pairing of value and alpha occurs in every channel.
            p[0] = static_cast<uchar>(c);
            p[1] = static_cast<uchar>(255 - c);
            p[2] = static_cast<uchar>(c ^ 0x5a);
            p[3] = static_cast<uchar>(a);
        }
    }
    // From the first pixel, every pixel in pairs; from the second, an odd
    // count, so the last pixel is taken alone.
    for (int first : {0, 1}) {
        int const count = 256 * 256 - first;
        std::vector<double> table(static_cast<std::size_t>(count) * 4);
        std::vector<double> lanes(table.size());
        premultiply_pixels(pixels.data() + 4 * first, count, table.data());
        premultiply_pixels_lanes(pixels.data() + 4 * first, count, lanes.data());
        // Compares bit patterns, not values, so even a zero of the other sign counts as a
        // mismatch.
        if (std::memcmp(table.data(), lanes.data(), table.size() * sizeof(double)) != 0) {
            return false;
        }
    }
    return true;
#else
    return true;
#endif
}

} // namespace velmor::ui
