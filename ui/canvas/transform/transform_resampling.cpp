#include "ui/canvas/transform/transform_resampling.h"

#include "core/transform/parallel_jobs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace velmor::ui {

namespace {

struct Sample {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;
};

// Every premultiplied channel value a x c / 255 for bytes a and c, computed
// exactly as a tap computes it, so a lookup gives the same double as the
// division it saves (sixty-four a bicubic sample).
std::vector<double> const& premultiplied_table()
{
    static std::vector<double> const table = [] {
        std::vector<double> values(256 * 256);
        for (int a = 0; a < 256; ++a) {
            for (int c = 0; c < 256; ++c) {
                values[static_cast<std::size_t>(a * 256 + c)] = static_cast<double>(a) * c / 255.0;
            }
        }
        return values;
    }();
    return table;
}

// Reads premultiplied taps of a straight RGBA8888 image; outside is clear.
class SourceSampler {
public:
    explicit SourceSampler(QImage const& image)
        : bits_(image.constBits())
        , stride_(image.bytesPerLine())
        , width_(image.width())
        , height_(image.height())
        , premultiplied_(premultiplied_table().data())
    {
    }

    Sample tap(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return {};
        }
        uchar const* p = bits_ + static_cast<std::ptrdiff_t>(y) * stride_ + 4 * x;
        double const* row = premultiplied_ + 256 * p[3];
        return Sample{row[p[0]], row[p[1]], row[p[2]], static_cast<double>(p[3])};
    }

    Sample sample(double x, double y, TransformInterpolation interpolation) const
    {
        if (interpolation == TransformInterpolation::NearestNeighbor) {
            if (x < 0.0 || y < 0.0 || x >= width_ || y >= height_) {
                return {};
            }
            return tap(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        }
        double const cx = std::floor(x - 0.5);
        double const cy = std::floor(y - 0.5);
        double const fx = x - 0.5 - cx;
        double const fy = y - 0.5 - cy;
        int const c = static_cast<int>(cx);
        int const d = static_cast<int>(cy);
        Sample sum;
        if (c + 2 < 0 || d + 2 < 0 || c - 1 >= width_ || d - 1 >= height_) {
            // Every tap lies outside, where the source is clear: a rotated
            // layer's corners are mostly such pixels.
            return sum;
        }
        auto add = [&](int tx, int ty, double weight) {
            if (weight == 0.0) {
                return;
            }
            Sample const t = tap(tx, ty);
            sum.r += t.r * weight;
            sum.g += t.g * weight;
            sum.b += t.b * weight;
            sum.a += t.a * weight;
        };
        if (interpolation == TransformInterpolation::Bilinear) {
            add(c, d, (1.0 - fx) * (1.0 - fy));
            add(c + 1, d, fx * (1.0 - fy));
            add(c, d + 1, (1.0 - fx) * fy);
            add(c + 1, d + 1, fx * fy);
            return sum;
        }
        std::array<double, 4> const wx = cubic_weights(x, c);
        std::array<double, 4> const wy = cubic_weights(y, d);
        if (interior(c, d)) {
            return interior_bicubic(c, d, wx, wy);
        }
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                add(c - 1 + i, d - 1 + j, wx[static_cast<std::size_t>(i)] * wy[static_cast<std::size_t>(j)]);
            }
        }
        return sum;
    }

    // The four bicubic weights along one axis for position x, whose first
    // tap column is c - 1 with c = floor(x - 0.5).
    static std::array<double, 4> cubic_weights(double x, int c)
    {
        std::array<double, 4> w{};
        for (int k = 0; k < 4; ++k) {
            w[static_cast<std::size_t>(k)] = cubic(std::abs(x - 0.5 - (c - 1 + k)));
        }
        return w;
    }

    bool interior(int c, int d) const { return c >= 1 && d >= 1 && c + 2 < width_ && d + 2 < height_; }

    // All sixteen taps lie inside: they are read row by row without the
    // bounds test, summed in the same order with the same products as the
    // general path, so the bytes match it.
    Sample interior_bicubic(int c, int d, std::array<double, 4> const& wx, std::array<double, 4> const& wy) const
    {
        Sample sum;
        for (int j = 0; j < 4; ++j) {
            uchar const* p = bits_ + static_cast<std::ptrdiff_t>(d - 1 + j) * stride_ + 4 * (c - 1);
            double const w_row = wy[static_cast<std::size_t>(j)];
            for (int i = 0; i < 4; ++i, p += 4) {
                double const weight = wx[static_cast<std::size_t>(i)] * w_row;
                double const* premultiplied = premultiplied_ + 256 * p[3];
                sum.r += premultiplied[p[0]] * weight;
                sum.g += premultiplied[p[1]] * weight;
                sum.b += premultiplied[p[2]] * weight;
                sum.a += static_cast<double>(p[3]) * weight;
            }
        }
        return sum;
    }

private:
    // Cubic convolution with a = -0.5.
    static double cubic(double t)
    {
        if (t < 1.0) {
            return 1.5 * t * t * t - 2.5 * t * t + 1.0;
        }
        if (t < 2.0) {
            return -0.5 * t * t * t + 2.5 * t * t - 4.0 * t + 2.0;
        }
        return 0.0;
    }

    uchar const* bits_;
    qsizetype stride_;
    int width_;
    int height_;
    double const* premultiplied_;
};

int rounded_byte(double value)
{
    return static_cast<int>(std::clamp(std::round(value), 0.0, 255.0));
}

void write_sample(uchar* pixel, Sample const& s)
{
    int const alpha = rounded_byte(s.a);
    pixel[3] = static_cast<uchar>(alpha);
    if (std::round(s.a) > 0.0 && alpha > 0) {
        pixel[0] = static_cast<uchar>(rounded_byte(s.r * 255.0 / alpha));
        pixel[1] = static_cast<uchar>(rounded_byte(s.g * 255.0 / alpha));
        pixel[2] = static_cast<uchar>(rounded_byte(s.b * 255.0 / alpha));
    } else {
        pixel[0] = pixel[1] = pixel[2] = 0;
    }
}

// Runs `rows(begin, end)` over bands of rows on a few threads; each row is
// written by exactly one band, so the result does not depend on the split.
template <typename Rows>
void for_row_bands(int height, long long pixels, Rows const& rows)
{
    int threads = static_cast<int>(std::min<unsigned>(std::max(std::thread::hardware_concurrency(), 1u), 8u));
    if (pixels < 65536) {
        threads = 1;
    }
    threads = std::max(1, std::min(threads, height));
    if (threads == 1) {
        rows(0, height);
        return;
    }
    std::vector<std::thread> workers;
    int const band = (height + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        int const begin = t * band;
        int const end = std::min(height, begin + band);
        if (begin < end) {
            workers.emplace_back([&rows, begin, end] { rows(begin, end); });
        }
    }
    rows(0, std::min(band, height));
    for (std::thread& worker : workers) {
        worker.join();
    }
}

// A scale and move without rotation: every column shares its source x and
// every row its source y, so their weights are worked out once, from the
// same expressions the per-pixel path evaluates.
void resample_axis_aligned_bicubic(SourceSampler const& sampler, QTransform const& inverse, int x0, int y0, QImage& out)
{
    struct Axis {
        double position = 0.0;
        int first = 0;
        std::array<double, 4> weights{};
    };
    auto axis = [](double position) {
        Axis a;
        a.position = position;
        a.first = static_cast<int>(std::floor(position - 0.5));
        a.weights = SourceSampler::cubic_weights(position, a.first);
        return a;
    };
    int const width = out.width();
    int const height = out.height();
    std::vector<Axis> columns(static_cast<std::size_t>(width));
    for (int j = 0; j < width; ++j) {
        double const fx = x0 + j + 0.5;
        columns[static_cast<std::size_t>(j)] = axis(inverse.m11() * fx + inverse.m21() * 0.5 + inverse.dx());
    }
    std::vector<Axis> rows(static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) {
        double const fy = y0 + i + 0.5;
        rows[static_cast<std::size_t>(i)] = axis(inverse.m12() * 0.5 + inverse.m22() * fy + inverse.dy());
    }
    for_row_bands(height, static_cast<long long>(width) * height, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            uchar* row = out.scanLine(i);
            Axis const& v = rows[static_cast<std::size_t>(i)];
            for (int j = 0; j < width; ++j) {
                Axis const& u = columns[static_cast<std::size_t>(j)];
                Sample const s = sampler.interior(u.first, v.first)
                    ? sampler.interior_bicubic(u.first, v.first, u.weights, v.weights)
                    : sampler.sample(u.position, v.position, TransformInterpolation::Bicubic);
                write_sample(row + 4 * j, s);
            }
        }
    });
}

} // namespace

ResampledImage resample_transformed_rgba8(QImage const& source, QTransform const& transform,
    TransformInterpolation interpolation)
{
    QImage const rgba = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    QRectF const mapped = transform.mapRect(QRectF(0, 0, rgba.width(), rgba.height()));
    int const x0 = static_cast<int>(std::floor(mapped.left()));
    int const y0 = static_cast<int>(std::floor(mapped.top()));
    int const width = std::max(static_cast<int>(std::ceil(mapped.right())) - x0, 1);
    int const height = std::max(static_cast<int>(std::ceil(mapped.bottom())) - y0, 1);
    ResampledImage result;
    result.placement = Rect{x0, y0, width, height};
    result.image = QImage(width, height, QImage::Format_RGBA8888);
    if (result.image.isNull()) {
        return result;
    }
    result.image.fill(0);
    bool invertible = false;
    QTransform const inverse = transform.inverted(&invertible);
    if (!invertible || rgba.isNull()) {
        return result;
    }
    SourceSampler const sampler(rgba);
    QImage& out = result.image;
    bool const affine = inverse.type() <= QTransform::TxShear;
    if (affine && interpolation == TransformInterpolation::Bicubic && inverse.m12() == 0.0 && inverse.m21() == 0.0) {
        resample_axis_aligned_bicubic(sampler, inverse, x0, y0, out);
        return result;
    }
    double const m11 = inverse.m11();
    double const m12 = inverse.m12();
    double const m21 = inverse.m21();
    double const m22 = inverse.m22();
    double const dx = inverse.dx();
    double const dy = inverse.dy();
    for_row_bands(height, static_cast<long long>(width) * height, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            uchar* row = out.scanLine(i);
            double const fy = y0 + i + 0.5;
            for (int j = 0; j < width; ++j) {
                double const fx = x0 + j + 0.5;
                if (affine) {
                    // The affine map as the toolkit computes it, without its
                    // per-point type dispatch.
                    write_sample(row + 4 * j,
                        sampler.sample(m11 * fx + m21 * fy + dx, m12 * fx + m22 * fy + dy, interpolation));
                } else {
                    QPointF const at = inverse.map(QPointF(fx, fy));
                    write_sample(row + 4 * j, sampler.sample(at.x(), at.y(), interpolation));
                }
            }
        }
    });
    return result;
}

namespace {

// One cell of a warp grid with what its pixels need: the target bounding box
// (clipped to the image, rows not yet to a piece), its inversion and the
// source positions of its four corners.
struct WarpCell {
    BilinearCellInverse inverse;
    double u00, u10, u11, u01;
    double v00, v10, v11, v01;
    int top, bottom, left, right;
};

std::vector<WarpCell> warp_cells(WarpSurfaceGrid const& grid, int x0, int width)
{
    int const cols = grid.columns;
    int const rows = grid.rows;
    auto at = [cols](int r, int c) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + c; };
    std::vector<WarpCell> cells;
    cells.reserve(static_cast<std::size_t>(cols - 1) * static_cast<std::size_t>(rows - 1));
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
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

// The premultiplied taps of one window of the source, worked out once for a
// cell instead of once for each of the sixteen taps of each of its pixels:
// the same doubles the sampler's table gives, summed in the same order as
// its interior bicubic path, so the bytes are the same.
class PremultipliedWindow {
public:
    // Columns [x0, x1) and rows [y0, y1), already inside the image.
    void fill(QImage const& rgba, int x0, int y0, int x1, int y1)
    {
        x0_ = x0;
        y0_ = y0;
        width_ = std::max(x1 - x0, 0);
        height_ = std::max(y1 - y0, 0);
        values_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
        double const* table = premultiplied_table().data();
        double* out = values_.data();
        for (int y = y0; y < y0 + height_; ++y) {
            uchar const* p = rgba.constScanLine(y) + 4 * x0;
            for (int x = 0; x < width_; ++x, p += 4, out += 4) {
                double const* row = table + 256 * p[3];
                out[0] = row[p[0]];
                out[1] = row[p[1]];
                out[2] = row[p[2]];
                out[3] = static_cast<double>(p[3]);
            }
        }
    }

    // The taps of columns c - 1 .. c + 2 and rows d - 1 .. d + 2 lie inside.
    bool holds(int c, int d) const
    {
        return c - 1 >= x0_ && d - 1 >= y0_ && c + 2 < x0_ + width_ && d + 2 < y0_ + height_;
    }

    Sample bicubic(int c, int d, std::array<double, 4> const& wx, std::array<double, 4> const& wy) const
    {
        Sample sum;
        for (int j = 0; j < 4; ++j) {
            double const* p = values_.data()
                + (static_cast<std::size_t>(d - 1 + j - y0_) * static_cast<std::size_t>(width_) + (c - 1 - x0_)) * 4;
            double const w_row = wy[static_cast<std::size_t>(j)];
            for (int i = 0; i < 4; ++i, p += 4) {
                double const weight = wx[static_cast<std::size_t>(i)] * w_row;
                sum.r += p[0] * weight;
                sum.g += p[1] * weight;
                sum.b += p[2] * weight;
                sum.a += p[3] * weight;
            }
        }
        return sum;
    }

private:
    std::vector<double> values_;
    int x0_ = 0;
    int y0_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The source window a cell's bicubic taps read, with a pixel to spare on
// every side, clipped to the image.
void fill_cell_window(PremultipliedWindow& window, QImage const& rgba, WarpCell const& cell)
{
    double const lo_u = std::min({cell.u00, cell.u10, cell.u11, cell.u01});
    double const hi_u = std::max({cell.u00, cell.u10, cell.u11, cell.u01});
    double const lo_v = std::min({cell.v00, cell.v10, cell.v11, cell.v01});
    double const hi_v = std::max({cell.v00, cell.v10, cell.v11, cell.v01});
    auto bounded = [](double value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    window.fill(rgba, bounded(std::floor(lo_u - 0.5) - 2.0, rgba.width()), bounded(std::floor(lo_v - 0.5) - 2.0, rgba.height()),
        bounded(std::floor(hi_u - 0.5) + 4.0, rgba.width()), bounded(std::floor(hi_v - 0.5) + 4.0, rgba.height()));
}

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
                            fill_cell_window(window, rgba, cell);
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

bool plain_warp_rows_forced = false;

bool warp_grid_usable(WarpSurfaceGrid const& grid)
{
    int const cols = grid.columns;
    int const rows = grid.rows;
    std::size_t const points = std::min(grid.xs.size(), grid.ys.size());
    std::size_t const needed = static_cast<std::size_t>(std::max(cols, 0)) * static_cast<std::size_t>(std::max(rows, 0));
    return cols >= 2 && rows >= 2 && points >= needed && grid.source_xs.size() >= needed
        && grid.source_ys.size() >= needed;
}

// Fills `out` (cleared first when `clear`) through the grid, in pieces of
// rows on threads.
void fill_warped_rows(QImage const& rgba, WarpSurfaceGrid const& grid, TransformInterpolation interpolation,
    Rect placement, uchar* bits, qsizetype stride, bool clear)
{
    int const width = placement.width;
    int const height = placement.height;
    bool const usable = warp_grid_usable(grid) && !rgba.isNull();
    std::vector<WarpCell> const cells = usable ? warp_cells(grid, placement.x, width) : std::vector<WarpCell>{};
    SourceSampler const sampler(rgba);
    static bool const has_fma = __builtin_cpu_supports("fma");
    bool const fma = has_fma && !plain_warp_rows_forced;
    long long const pixels = static_cast<long long>(width) * height;
    // A few pieces a thread, so a thread that starts late or shares its core
    // holds the rest back by one piece only.
    int const pieces = pixels < 65536 ? 1 : std::min(height, 32);
    int const rows_per_piece = (height + pieces - 1) / pieces;
    velmor::detail::run_jobs_in_parallel(static_cast<std::size_t>(pieces), [&](std::size_t index) {
        int const begin = static_cast<int>(index) * rows_per_piece;
        int const end = std::min(height, begin + rows_per_piece);
        if (begin >= end) {
            return;
        }
        if (clear) {
            for (int y = begin; y < end; ++y) {
                std::memset(bits + static_cast<qsizetype>(y) * stride, 0, static_cast<std::size_t>(width) * 4);
            }
        }
        if (cells.empty()) {
            return;
        }
        if (fma) {
            warp_rows_with_fma(
                cells, rgba, sampler, interpolation, bits, stride, placement.x, placement.y, width, begin, end);
        } else {
            warp_rows_plain(
                cells, rgba, sampler, interpolation, bits, stride, placement.x, placement.y, width, begin, end);
        }
    });
}

} // namespace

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
    if (result.image.isNull()) {
        return result;
    }
    QImage const rgba = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    fill_warped_rows(rgba, grid, interpolation, *placement, result.image.bits(), result.image.bytesPerLine(), true);
    return result;
}

void resample_warped_rgba8_into(QImage const& source, WarpSurfaceGrid const& grid,
    TransformInterpolation interpolation, Rect placement, std::uint8_t* bits, std::ptrdiff_t stride)
{
    QImage const rgba = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    fill_warped_rows(rgba, grid, interpolation, placement, bits, stride, false);
}

void force_plain_warp_rows_for_testing(bool plain)
{
    plain_warp_rows_forced = plain;
}

} // namespace velmor::ui
