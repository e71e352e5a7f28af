#pragma once

// Output rows [y0 + begin, y0 + end) of a warp, each way of walking its
// cells: every cell in grid order, so each pixel is kept by the first cell
// that covers it, and every way gives the same bytes. The rows must hold
// zeros already.

#include "ui/canvas/transform/source_sampler.h"
#include "ui/canvas/transform/warp_cells.h"

#include <QImage>

#include <vector>

namespace velmor::ui::resampling {

// Pixel by pixel, for a processor with a fused multiply-add (the
// inversion's one fma an instruction) and for one without.
__attribute__((target("fma"))) void warp_rows_with_fma(std::vector<WarpCell> const& cells, QImage const& rgba,
    SourceSampler const& sampler, TransformInterpolation interpolation, uchar* bits, qsizetype stride, int x0, int y0,
    int width, int begin, int end);
void warp_rows_plain(std::vector<WarpCell> const& cells, QImage const& rgba, SourceSampler const& sampler,
    TransformInterpolation interpolation, uchar* bits, qsizetype stride, int x0, int y0, int width, int begin,
    int end);

#if defined(__x86_64__)
// Four neighbouring pixels of a cell row at a time, for a processor with
// AVX2 and FMA: bicubic and bilinear.
__attribute__((target("avx2,fma"))) void warp_rows_bicubic_avx2(std::vector<WarpCell> const& cells,
    QImage const& rgba, SourceSampler const& sampler, uchar* bits, qsizetype stride, int x0, int y0, int width,
    int begin, int end);
__attribute__((target("avx2,fma"))) void warp_rows_bilinear_avx2(std::vector<WarpCell> const& cells,
    QImage const& rgba, SourceSampler const& sampler, uchar* bits, qsizetype stride, int x0, int y0, int width,
    int begin, int end);
#endif

} // namespace velmor::ui::resampling
