#include "ui/canvas/transform/warp_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmor::ui::resampling {

namespace {

// Output rows [y0 + begin, y0 + end) of a warp: every cell in grid order, so
// each pixel is still kept by the first cell that covers it.
[[gnu::always_inline]] inline void warp_rows(std::vector<WarpCell> const& cells, QImage const& rgba,
    SourceSampler const& sampler, TransformInterpolation interpolation, uchar* bits, qsizetype stride, int x0, int y0,
    int width, int begin, int end)
{
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(width) * static_cast<std::size_t>(end - begin), 0);
    bool const bicubic = interpolation == TransformInterpolation::Bicubic;
    PremultipliedWindow window;
    for (WarpCell const& cell : cells) {
        int const top = std::max(cell.top, y0 + begin);
        int const bottom = std::min(cell.bottom, y0 + end);
        bool window_filled = false;
        for (int py = top; py < bottom; ++py) {
            uchar* row = bits + static_cast<qsizetype>(py - y0) * stride;
            std::uint8_t* cover_row = covered.data() + static_cast<std::size_t>(py - y0 - begin) * width;
            for (int px = cell.left; px < cell.right; ++px) {
                std::uint8_t& cover = cover_row[px - x0];
                if (cover != 0) {
                    continue;
                }
                double s = 0.0;
                double t = 0.0;
                if (!cell.inverse.invert(px + 0.5, py + 0.5, s, t)) {
                    continue;
                }
                double const u = (cell.u00 * (1.0 - s) + cell.u10 * s) * (1.0 - t) + (cell.u01 * (1.0 - s) + cell.u11 * s) * t;
                double const v = (cell.v00 * (1.0 - s) + cell.v10 * s) * (1.0 - t) + (cell.v01 * (1.0 - s) + cell.v11 * s) * t;
                cover = 1;
                if (bicubic) {
                    // The sampler's interior bicubic path, from the window.
                    int const c = static_cast<int>(std::floor(u - 0.5));
                    int const d = static_cast<int>(std::floor(v - 0.5));
                    if (sampler.interior(c, d)) {
                        if (!window_filled) {
                            place_cell_window(window, rgba, cell, true);
                            window_filled = true;
                        }
                        if (window.holds(c, d)) {
                            write_sample(row + 4 * (px - x0),
                                window.bicubic(c, d, SourceSampler::cubic_weights(u, c), SourceSampler::cubic_weights(v, d)));
                            continue;
                        }
                    }
                }
                write_sample(row + 4 * (px - x0), sampler.sample(u, v, interpolation));
            }
        }
    }
}

} // namespace


// The same rows built for a processor with a fused multiply-add: the
// inversion's one fma becomes an instruction, with the same correctly
// rounded result as the library call.
__attribute__((target("fma"))) void warp_rows_with_fma(std::vector<WarpCell> const& cells,
    QImage const& rgba, SourceSampler const& sampler, TransformInterpolation interpolation, uchar* bits,
    qsizetype stride, int x0, int y0, int width, int begin, int end)
{
    warp_rows(cells, rgba, sampler, interpolation, bits, stride, x0, y0, width, begin, end);
}

void warp_rows_plain(std::vector<WarpCell> const& cells, QImage const& rgba, SourceSampler const& sampler,
    TransformInterpolation interpolation, uchar* bits, qsizetype stride, int x0, int y0, int width, int begin,
    int end)
{
    warp_rows(cells, rgba, sampler, interpolation, bits, stride, x0, y0, width, begin, end);
}

} // namespace velmor::ui::resampling
