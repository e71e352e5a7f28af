#include "ui/canvas/transform/transform_resampling.h"
#include "ui/canvas/transform/placement_bicubic_tiles.h"
#include "ui/canvas/transform/source_sampler.h"

#include "core/transform/parallel_jobs.h"
#include "filters/engine/row_bands.h"

#include <algorithm>
#include <array>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <vector>

namespace velmor::ui {

namespace resampling {

namespace {

int thread_limit = 0;

} // namespace

int resampling_threads()
{
    return thread_limit;
}

} // namespace resampling

using namespace resampling;

namespace {


// Runs `rows(begin, end)` over small bands of rows that threads take in
// turn, so that rows of unequal cost (a rotated layer is widest in the
// middle) keep every thread busy to the end; each row is written by exactly
// one band, so the result does not depend on the split.
template <typename Rows>
void for_balanced_row_bands(int width, int height, Rows const& rows)
{
    long long const pixels = static_cast<long long>(width) * height;
    if (pixels < 65536 || height < 2) {
        rows(0, height);
        return;
    }
    int const band = std::clamp(32768 / std::max(width, 1), 1, 64);
    std::size_t const bands = static_cast<std::size_t>((height + band - 1) / band);
    detail::run_jobs_in_parallel(
        bands,
        [&](std::size_t index) {
            int const begin = static_cast<int>(index) * band;
            rows(begin, std::min(height, begin + band));
        },
        resampling_threads());
}

// A scale and move without rotation: every column shares its source x and
// every row its source y, so their weights are worked out once, from the
// same expressions the per-pixel path evaluates.
struct Axis {
    double position = 0.0;
    int first = 0;
    std::array<double, 4> weights{};
};

// One output row of the axis-aligned path whose four source rows are the
// premultiplied `taps`: interior columns from them, the others tap by tap.
template <typename Interior>
inline void axis_aligned_row(SourceSampler const& sampler, std::array<double const*, 4> const& taps,
    Axis const* columns, int width, Axis const& v, uchar* row, Interior const& interior)
{
    for (int j = 0; j < width; ++j) {
        Axis const& u = columns[j];
        Sample const s = u.first >= 1 && u.first + 2 < sampler.width()
            ? interior(taps, u.first, u.weights, v.weights)
            : sampler.sample(u.position, v.position, TransformInterpolation::Bicubic);
        write_sample(row + 4 * j, s);
    }
}

void axis_aligned_row_baseline(SourceSampler const& sampler, std::array<double const*, 4> const& taps,
    Axis const* columns, int width, Axis const& v, uchar* row)
{
    axis_aligned_row(sampler, taps, columns, width, v, row, SourceSampler::interior_bicubic_from_rows);
}

#if defined(__x86_64__)
// The same row with the four channels of a tap in one register where the
// processor has them (chosen at run time): every lane takes the products and
// sums of the scalar loop in its order, so the doubles are the same.
__attribute__((target("avx"))) void axis_aligned_row_avx(SourceSampler const& sampler,
    std::array<double const*, 4> const& taps, Axis const* columns, int width, Axis const& v, uchar* row)
{
    auto interior = [](std::array<double const*, 4> const& rows, int c, std::array<double, 4> const& wx,
                        std::array<double, 4> const& wy) __attribute__((target("avx"))) {
        __m256d sum = _mm256_setzero_pd();
        for (int j = 0; j < 4; ++j) {
            double const* p = rows[static_cast<std::size_t>(j)] + 4 * (c - 1);
            double const w_row = wy[static_cast<std::size_t>(j)];
            for (int i = 0; i < 4; ++i, p += 4) {
                __m256d const weight = _mm256_set1_pd(wx[static_cast<std::size_t>(i)] * w_row);
                sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_loadu_pd(p), weight));
            }
        }
        alignas(32) double lanes[4];
        _mm256_store_pd(lanes, sum);
        return Sample{lanes[0], lanes[1], lanes[2], lanes[3]};
    };
    axis_aligned_row(sampler, taps, columns, width, v, row, interior);
}
#endif

using AxisAlignedRow = void (*)(SourceSampler const&, std::array<double const*, 4> const&, Axis const*, int,
    Axis const&, uchar*);

AxisAlignedRow axis_aligned_row_kernel()
{
#if defined(__x86_64__)
    static AxisAlignedRow const chosen = __builtin_cpu_supports("avx") ? axis_aligned_row_avx : axis_aligned_row_baseline;
    return chosen;
#else
    return axis_aligned_row_baseline;
#endif
}

void resample_axis_aligned_bicubic(SourceSampler const& sampler, QTransform const& inverse, int x0, int y0, QImage& out)
{
    auto axis = [](double position) {
        Axis a;
        a.position = position;
        a.first = static_cast<int>(SourceSampler::floored(position - 0.5));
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
    uchar* const bits = out.bits();
    qsizetype const stride = out.bytesPerLine();
    AxisAlignedRow const row_kernel = axis_aligned_row_kernel();
    for_balanced_row_bands(width, height, [&](int begin, int end) {
        // The four source rows an interior output row reads, premultiplied
        // once; slot y % 4, so the next output row keeps the rows it shares.
        std::array<std::vector<double>, 4> cached;
        std::array<int, 4> cached_row{-1, -1, -1, -1};
        for (int i = begin; i < end; ++i) {
            uchar* row = bits + static_cast<qsizetype>(i) * stride;
            Axis const& v = rows[static_cast<std::size_t>(i)];
            if (v.first >= 1 && v.first + 2 < sampler.height()) {
                std::array<double const*, 4> taps{};
                for (int k = 0; k < 4; ++k) {
                    int const y = v.first - 1 + k;
                    std::size_t const slot = static_cast<std::size_t>(y & 3);
                    if (cached_row[slot] != y) {
                        sampler.premultiplied_row(y, cached[slot]);
                        cached_row[slot] = y;
                    }
                    taps[static_cast<std::size_t>(k)] = cached[slot].data();
                }
                row_kernel(sampler, taps, columns.data(), width, v, row);
                continue;
            }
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

// Where the mapped source lands: whole pixels around its mapped bounds.
Rect transformed_placement(QImage const& rgba, QTransform const& transform)
{
    QRectF const mapped = transform.mapRect(QRectF(0, 0, rgba.width(), rgba.height()));
    int const x0 = static_cast<int>(std::floor(mapped.left()));
    int const y0 = static_cast<int>(std::floor(mapped.top()));
    int const width = std::max(static_cast<int>(std::ceil(mapped.right())) - x0, 1);
    int const height = std::max(static_cast<int>(std::ceil(mapped.bottom())) - y0, 1);
    return Rect{x0, y0, width, height};
}

bool plain_transform_rows_forced = false;

// Fills `out` (the placement's size) with the resampled source.
void resample_into(QImage const& rgba, QTransform const& transform, TransformInterpolation interpolation, int x0,
    int y0, QImage& out)
{
    int const width = out.width();
    int const height = out.height();
    bool invertible = false;
    QTransform const inverse = transform.inverted(&invertible);
    if (!invertible || rgba.isNull()) {
        out.fill(0);
        return;
    }
    // Every output pixel is written below, transparent ones too, so the
    // image is not cleared first: the bands touch their rows once.
    SourceSampler const sampler(rgba);
    bool const affine = inverse.type() <= QTransform::TxShear;
    if (affine && interpolation == TransformInterpolation::Bicubic && inverse.m12() == 0.0 && inverse.m21() == 0.0) {
        resample_axis_aligned_bicubic(sampler, inverse, x0, y0, out);
        return;
    }
    uchar* const bits = out.bits();
    qsizetype const stride = out.bytesPerLine();
#if defined(__x86_64__)
    static bool const has_lanes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    // A placement shrunk s times premultiplies about s x s source pixels of
    // a tile's window for each pixel it writes; beyond a third that costs
    // more than the sixteen table taps of the plain rows.
    if (affine && interpolation == TransformInterpolation::Bicubic && has_lanes && !plain_transform_rows_forced
        && affine_lanes_scale(inverse) <= 3.0) {
        run_row_bands(height, RowProgress{}, [&](int begin, int end, RowTicker&) {
            affine_bicubic_rows_avx2(rgba, sampler, inverse, x0, y0, bits, stride, width, begin, end);
        });
        return;
    }
#endif
    AffineCoefficients const a = affine_coefficients(inverse);
    for_balanced_row_bands(width, height, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            uchar* row = bits + static_cast<qsizetype>(i) * stride;
            double const fy = y0 + i + 0.5;
            for (int j = 0; j < width; ++j) {
                double const fx = x0 + j + 0.5;
                if (affine) {
                    // The affine map as the toolkit computes it, without its
                    // per-point type dispatch.
                    write_sample(row + 4 * j,
                        sampler.sample(a.m11 * fx + a.m21 * fy + a.dx, a.m12 * fx + a.m22 * fy + a.dy, interpolation));
                } else {
                    QPointF const at = inverse.map(QPointF(fx, fy));
                    write_sample(row + 4 * j, sampler.sample(at.x(), at.y(), interpolation));
                }
            }
        }
    });
}

} // namespace

ResampledImage resample_transformed_rgba8(QImage const& source, QTransform const& transform,
    TransformInterpolation interpolation)
{
    QImage const rgba = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    ResampledImage result;
    result.placement = transformed_placement(rgba, transform);
    result.image = QImage(result.placement.width, result.placement.height, QImage::Format_RGBA8888);
    if (!result.image.isNull()) {
        resample_into(rgba, transform, interpolation, result.placement.x, result.placement.y, result.image);
    }
    return result;
}

Rect resample_transformed_rgba8_into(QImage const& source, QTransform const& transform,
    TransformInterpolation interpolation, PixelBuffer& target)
{
    QImage const rgba = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    Rect const placement = transformed_placement(rgba, transform);
    if (target.width() != placement.width || target.height() != placement.height
        || target.format() != PixelFormat::rgba8()) {
        target = PixelBuffer(placement.width, placement.height, PixelFormat::rgba8());
    }
    // A writable access: caches keyed by the buffer's bytes see new ones.
    QImage rows(target.data().data(), placement.width, placement.height,
        static_cast<qsizetype>(placement.width) * 4, QImage::Format_RGBA8888);
    resample_into(rgba, transform, interpolation, placement.x, placement.y, rows);
    return placement;
}

void force_plain_transform_rows_for_testing(bool plain)
{
    plain_transform_rows_forced = plain;
}

void set_resampling_threads_for_testing(int threads)
{
    thread_limit = std::max(threads, 0);
}

} // namespace velmor::ui
