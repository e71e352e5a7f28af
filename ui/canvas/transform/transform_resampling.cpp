#include "ui/canvas/transform/transform_resampling.h"
#include "ui/canvas/transform/transform_resampling_lanes.h"

#include "core/transform/parallel_jobs.h"
#include "filters/engine/row_bands.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace velmor::ui {

namespace {

// The most threads a resampling call uses; 0 for the machine's (tests set it).
int resampling_threads = 0;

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

// `count` straight RGBA8888 pixels as premultiplied taps, four doubles a
// pixel: the values a tap reads from the table.
void premultiply_pixels(uchar const* p, int count, double* out)
{
    double const* table = premultiplied_table().data();
    for (int x = 0; x < count; ++x, p += 4, out += 4) {
        double const* row = table + 256 * p[3];
        out[0] = row[p[0]];
        out[1] = row[p[1]];
        out[2] = row[p[2]];
        out[3] = static_cast<double>(p[3]);
    }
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
            return tap(static_cast<int>(floored(x)), static_cast<int>(floored(y)));
        }
        double const cx = floored(x - 0.5);
        double const cy = floored(y - 0.5);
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

#if defined(__SSE2__)
    static Sample from_lanes(__m128d rg, __m128d ba)
    {
        Sample sum;
        _mm_storel_pd(&sum.r, rg);
        _mm_storeh_pd(&sum.g, rg);
        _mm_storel_pd(&sum.b, ba);
        _mm_storeh_pd(&sum.a, ba);
        return sum;
    }
#endif

    bool interior(int c, int d) const { return c >= 1 && d >= 1 && c + 2 < width_ && d + 2 < height_; }

    // All sixteen taps lie inside: they are read row by row without the
    // bounds test, summed in the same order with the same products as the
    // general path, so the bytes match it.
    Sample interior_bicubic(int c, int d, std::array<double, 4> const& wx, std::array<double, 4> const& wy) const
    {
#if defined(__SSE2__)
        // Two channels a register: each lane takes the same products and
        // sums in the same order as the scalar loop below, so the doubles
        // are the same.
        __m128d rg = _mm_setzero_pd();
        __m128d ba = _mm_setzero_pd();
        for (int j = 0; j < 4; ++j) {
            uchar const* p = bits_ + static_cast<std::ptrdiff_t>(d - 1 + j) * stride_ + 4 * (c - 1);
            double const w_row = wy[static_cast<std::size_t>(j)];
            for (int i = 0; i < 4; ++i, p += 4) {
                __m128d const weight = _mm_set1_pd(wx[static_cast<std::size_t>(i)] * w_row);
                double const* premultiplied = premultiplied_ + 256 * p[3];
                rg = _mm_add_pd(rg, _mm_mul_pd(_mm_setr_pd(premultiplied[p[0]], premultiplied[p[1]]), weight));
                ba = _mm_add_pd(ba, _mm_mul_pd(_mm_setr_pd(premultiplied[p[2]], static_cast<double>(p[3])), weight));
            }
        }
        return from_lanes(rg, ba);
#else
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
#endif
    }

    int width() const { return width_; }
    int height() const { return height_; }

    // Row y of the source as premultiplied taps, four doubles a pixel: the
    // values tap() gives, each worked out once for every output pixel that
    // reads it.
    void premultiplied_row(int y, std::vector<double>& out) const
    {
        out.resize(static_cast<std::size_t>(width_) * 4);
        premultiply_pixels(bits_ + static_cast<std::ptrdiff_t>(y) * stride_, width_, out.data());
    }

    // interior_bicubic from premultiplied rows: rows[k] holds source row
    // d - 1 + k. The same products summed in the same order.
    static Sample interior_bicubic_from_rows(std::array<double const*, 4> const& rows, int c,
        std::array<double, 4> const& wx, std::array<double, 4> const& wy)
    {
#if defined(__SSE2__)
        __m128d rg = _mm_setzero_pd();
        __m128d ba = _mm_setzero_pd();
        for (int j = 0; j < 4; ++j) {
            double const* p = rows[static_cast<std::size_t>(j)] + 4 * (c - 1);
            double const w_row = wy[static_cast<std::size_t>(j)];
            for (int i = 0; i < 4; ++i, p += 4) {
                __m128d const weight = _mm_set1_pd(wx[static_cast<std::size_t>(i)] * w_row);
                rg = _mm_add_pd(rg, _mm_mul_pd(_mm_loadu_pd(p), weight));
                ba = _mm_add_pd(ba, _mm_mul_pd(_mm_loadu_pd(p + 2), weight));
            }
        }
        return from_lanes(rg, ba);
#else
        Sample sum;
        for (int j = 0; j < 4; ++j) {
            double const* p = rows[static_cast<std::size_t>(j)] + 4 * (c - 1);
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
#endif
    }

    // std::floor without its library call where the value fits an int
    // (every position near the source does); the same double either way.
    static double floored(double v)
    {
        if (!(std::abs(v) < 1073741824.0)) {
            return std::floor(v);
        }
        int const t = static_cast<int>(v);
        return static_cast<double>(t > v ? t - 1 : t);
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

// Rounds half away from zero, as std::round does, without its library
// call: the value is first held within -1 .. 256, which changes no clamped
// byte, so the truncation to an integer is exact.
// The two comparisons are added rather than branched on: over noisy pixels a
// branch on the fraction is mispredicted about half the time.
inline __attribute__((always_inline)) int rounded_byte(double value)
{
    double const v = std::clamp(value, -1.0, 256.0);
    int const truncated = static_cast<int>(v);
    double const fraction = v - truncated;
    int const rounded = truncated + static_cast<int>(fraction >= 0.5) - static_cast<int>(fraction <= -0.5);
    return std::clamp(rounded, 0, 255);
}

inline __attribute__((always_inline)) void write_sample(uchar* pixel, Sample const& s)
{
    // A positive rounded alpha is exactly a positive clamped one.
    int const alpha = rounded_byte(s.a);
    pixel[3] = static_cast<uchar>(alpha);
    if (alpha > 0) {
        pixel[0] = static_cast<uchar>(rounded_byte(s.r * 255.0 / alpha));
        pixel[1] = static_cast<uchar>(rounded_byte(s.g * 255.0 / alpha));
        pixel[2] = static_cast<uchar>(rounded_byte(s.b * 255.0 / alpha));
    } else {
        pixel[0] = pixel[1] = pixel[2] = 0;
    }
}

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
        resampling_threads);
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

} // namespace

namespace {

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

// The six coefficients of an affine map, in QTransform's order.
std::array<double, 6> affine_coefficients(QTransform const& t)
{
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

#if defined(__x86_64__)
// How many source pixels one output pixel's step spans at most along either
// axis of the source.
double affine_lanes_scale(QTransform const& inverse)
{
    return std::max(std::abs(inverse.m11()) + std::abs(inverse.m21()), std::abs(inverse.m12()) + std::abs(inverse.m22()));
}

void affine_bicubic_rows_avx2(QImage const& rgba, SourceSampler const& sampler, QTransform const& inverse, int x0,
    int y0, uchar* bits, qsizetype stride, int width, int begin, int end);
#endif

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
    auto const [m11, m12, m21, m22, dx, dy] = affine_coefficients(inverse);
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
                        sampler.sample(m11 * fx + m21 * fy + dx, m12 * fx + m22 * fy + dy, interpolation));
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
        place(x0, y0, x1, y1);
        for (int y = y0; y < y0 + height_; ++y) {
            fill_row(rgba, y);
        }
    }

    // The same window with no row worked out yet: a band of output rows
    // often reads only part of a cell's source, so rows are filled as
    // fill_rows asks for them.
    void place(int x0, int y0, int x1, int y1)
    {
        x0_ = x0;
        y0_ = y0;
        width_ = std::max(x1 - x0, 0);
        height_ = std::max(y1 - y0, 0);
        values_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
        filled_.assign(static_cast<std::size_t>(height_), 0);
    }

    // Whether image row y (inside the window) is still to be worked out;
    // it counts as worked out from here on.
    bool claim_row(int y)
    {
        std::uint8_t& filled = filled_[static_cast<std::size_t>(y - y0_)];
        bool const claimed = filled == 0;
        filled = 1;
        return claimed;
    }

    // Where the taps of image row y (inside the window) go.
    double* row_values(int y)
    {
        return values_.data() + static_cast<std::size_t>(y - y0_) * static_cast<std::size_t>(width_) * 4;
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

    // Column x0() + i of row y0() + j starts at values() + (j * width() + i) * 4.
    double const* values() const { return values_.data(); }
    int x0() const { return x0_; }
    int y0() const { return y0_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void fill_row(QImage const& rgba, int y) { premultiply_pixels(rgba.constScanLine(y) + 4 * x0_, width_, row_values(y)); }

    std::vector<double> values_;
    std::vector<std::uint8_t> filled_;
    int x0_ = 0;
    int y0_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The source window the bicubic taps of positions within [lo_u, hi_u] x
// [lo_v, hi_v] read, with a pixel to spare on every side, clipped to the
// image; its rows filled when `fill`.
void place_window_over(
    PremultipliedWindow& window, QImage const& rgba, double lo_u, double hi_u, double lo_v, double hi_v, bool fill)
{
    auto bounded = [](double value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    int const x0 = bounded(std::floor(lo_u - 0.5) - 2.0, rgba.width());
    int const y0 = bounded(std::floor(lo_v - 0.5) - 2.0, rgba.height());
    int const x1 = bounded(std::floor(hi_u - 0.5) + 4.0, rgba.width());
    int const y1 = bounded(std::floor(hi_v - 0.5) + 4.0, rgba.height());
    if (fill) {
        window.fill(rgba, x0, y0, x1, y1);
    } else {
        window.place(x0, y0, x1, y1);
    }
}

// The source window a cell's bicubic taps read.
void place_cell_window(PremultipliedWindow& window, QImage const& rgba, WarpCell const& cell, bool fill)
{
    place_window_over(window, rgba, std::min({cell.u00, cell.u10, cell.u11, cell.u01}),
        std::max({cell.u00, cell.u10, cell.u11, cell.u01}), std::min({cell.v00, cell.v10, cell.v11, cell.v01}),
        std::max({cell.v00, cell.v10, cell.v11, cell.v01}), fill);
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

#if defined(__x86_64__)
// Warp rows for bicubic sampling, four neighbouring pixels of a cell row in
// the four lanes of a register through the inversion, the source position
// and the weights, then the four channels of a pixel in the lanes through
// the taps. Every lane takes the operations of the scalar rows in their order
// (comparisons and blends where those branch, the sign flipped where they
// negate), and add, multiply, divide, square root and the fused multiply-add
// are correctly rounded in both, so each pixel gets the same bytes.
struct WarpQuad {
    __m256d ok;
    __m256d u;
    __m256d v;
};

using namespace transform_lanes;

// BilinearCellInverse::invert and the bilinear source position of the
// pixel centres px + 0.5 (four of them) on the row whose centre is py.
__attribute__((target("avx2,fma"))) inline WarpQuad invert_quad(
    BilinearCellInverse::Terms const& k, WarpCell const& cell, __m256d px, double py)
{
    __m256d const zero = _mm256_setzero_pd();
    __m256d const one = _mm256_set1_pd(1.0);
    __m256d const tiny = _mm256_set1_pd(1e-9);
    __m256d const sign = _mm256_set1_pd(-0.0);
    __m256d const qx = _mm256_sub_pd(px, _mm256_set1_pd(k.x00));
    double const qy_scalar = py - k.y00;
    __m256d const qy = _mm256_set1_pd(qy_scalar);
    __m256d const gx = _mm256_set1_pd(k.gx);
    __m256d const gy = _mm256_set1_pd(k.gy);
    __m256d const fx = _mm256_set1_pd(k.fx);
    __m256d const fy = _mm256_set1_pd(k.fy);
    __m256d const b = _mm256_sub_pd(
        _mm256_set1_pd(k.ef), _mm256_sub_pd(_mm256_mul_pd(qx, gy), _mm256_mul_pd(qy, gx)));
    __m256d const c = _mm256_sub_pd(_mm256_mul_pd(qx, fy), _mm256_mul_pd(qy, fx));
    __m256d ok;
    __m256d s;
    if (k.linear) {
        ok = _mm256_cmp_pd(abs_lanes(b), tiny, _CMP_GE_OQ);
        s = _mm256_div_pd(c, b);
    } else {
        __m256d const discriminant = _mm256_fmadd_pd(b, b, _mm256_mul_pd(c, _mm256_set1_pd(4.0 * k.a)));
        ok = _mm256_cmp_pd(discriminant, zero, _CMP_GE_OQ);
        __m256d const root = _mm256_sqrt_pd(discriminant);
        __m256d const twice_a = _mm256_set1_pd(2.0 * k.a);
        __m256d const s1 = _mm256_div_pd(_mm256_sub_pd(root, b), twice_a);
        __m256d const s2 = _mm256_div_pd(_mm256_sub_pd(_mm256_xor_pd(b, sign), root), twice_a);
        __m256d const first = within_cell_lanes(s1);
        __m256d const second = within_cell_lanes(s2);
        // Both: s1 clamped; only the first: s1; only the second: s2.
        s = _mm256_blendv_pd(s2, s1, first);
        s = _mm256_blendv_pd(s, clamp_lanes(s1, zero, one), _mm256_and_pd(first, second));
        ok = _mm256_and_pd(ok, _mm256_or_pd(first, second));
    }
    __m256d const dx = _mm256_add_pd(fx, _mm256_mul_pd(s, gx));
    __m256d const dy = _mm256_add_pd(fy, _mm256_mul_pd(s, gy));
    __m256d const along_x = _mm256_cmp_pd(abs_lanes(dx), abs_lanes(dy), _CMP_GE_OQ);
    // Each lane divides only along the axis it takes.
    __m256d const along_x_numerator = _mm256_sub_pd(qx, _mm256_mul_pd(s, _mm256_set1_pd(k.ex)));
    __m256d const along_y_numerator = _mm256_sub_pd(qy, _mm256_mul_pd(s, _mm256_set1_pd(k.ey)));
    __m256d t = _mm256_div_pd(
        _mm256_blendv_pd(along_y_numerator, along_x_numerator, along_x), _mm256_blendv_pd(dy, dx, along_x));
    // Along x a flat dx fails; |dx| < 1e-9 is the negation of |dx| >= 1e-9 for
    // every dx that is a number, and a NaN fails the later tests anyway.
    __m256d const flat_x = _mm256_and_pd(along_x, _mm256_cmp_pd(abs_lanes(dx), tiny, _CMP_LT_OQ));
    ok = _mm256_andnot_pd(flat_x, ok);
    ok = _mm256_and_pd(ok, _mm256_and_pd(within_cell_lanes(s), within_cell_lanes(t)));
    s = clamp_lanes(s, zero, one);
    t = clamp_lanes(t, zero, one);
    __m256d const one_s = _mm256_sub_pd(one, s);
    __m256d const one_t = _mm256_sub_pd(one, t);
    auto bilinear = [&](double c00, double c10, double c11, double c01) __attribute__((target("avx2,fma"))) {
        __m256d const top = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c00), one_s), _mm256_mul_pd(_mm256_set1_pd(c10), s));
        __m256d const bottom
            = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c01), one_s), _mm256_mul_pd(_mm256_set1_pd(c11), s));
        return _mm256_add_pd(_mm256_mul_pd(top, one_t), _mm256_mul_pd(bottom, t));
    };
    return WarpQuad{ok, bilinear(cell.u00, cell.u10, cell.u11, cell.u01), bilinear(cell.v00, cell.v10, cell.v11, cell.v01)};
}

// write_sample of one pixel whose channels are the lanes r, g, b, a.
__attribute__((target("avx2,fma"))) inline void write_sample_lanes(uchar* pixel, __m256d sum)
{
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, sum);
    int const alpha = rounded_byte(lanes[3]);
    pixel[3] = static_cast<uchar>(alpha);
    if (alpha <= 0) {
        pixel[0] = pixel[1] = pixel[2] = 0;
        return;
    }
    __m128i const bytes = rounded_bytes_lanes(
        _mm256_div_pd(_mm256_mul_pd(sum, _mm256_set1_pd(255.0)), _mm256_set1_pd(static_cast<double>(alpha))));
    pixel[0] = static_cast<uchar>(_mm_extract_epi32(bytes, 0));
    pixel[1] = static_cast<uchar>(_mm_extract_epi32(bytes, 1));
    pixel[2] = static_cast<uchar>(_mm_extract_epi32(bytes, 2));
}

// premultiply_pixels without the table, whose 512 KiB miss the cache: a
// byte product a x c is exact, and the quotient by 255 is rounded to the
// product times the nearest double to 1/255, corrected once by the exact
// remainder, which has been checked to give the correctly rounded a x c / 255
// of every product of two bytes, as the table holds.
__attribute__((target("avx2,fma"))) void premultiply_pixels_lanes(uchar const* p, int count, double* out)
{
    __m256d const reciprocal = _mm256_set1_pd(1.0 / 255.0);
    __m256d const divisor = _mm256_set1_pd(255.0);
    for (int x = 0; x < count; ++x, p += 4, out += 4) {
        std::uint32_t bytes;
        std::memcpy(&bytes, p, 4);
        __m256d const channels = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(bytes))));
        __m256d const alpha = _mm256_permute4x64_pd(channels, 0xff);
        __m256d const product = _mm256_mul_pd(channels, alpha);
        __m256d const guess = _mm256_mul_pd(product, reciprocal);
        __m256d const remainder = _mm256_fnmadd_pd(guess, divisor, product);
        __m256d const quotient = _mm256_fmadd_pd(remainder, reciprocal, guess);
        _mm256_storeu_pd(out, _mm256_blend_pd(quotient, channels, 0b1000));
    }
}

// The bicubic samples of the lanes set in `windowed`, whose sixteen taps all
// lie inside the window, written to pixels + 4 * lane: the window's rows
// those taps read worked out first where they are not yet, then each lane's
// products and sums in the scalar loop's order. `first_u` and `first_v` hold
// floor(position - 0.5), `c_lanes` and `d_lanes` the same as ints.
__attribute__((target("avx2,fma"))) inline void write_windowed_bicubic_lanes(PremultipliedWindow& window,
    QImage const& rgba, __m256d u, __m256d v, __m256d first_u, __m256d first_v, __m128i c_lanes, __m128i d_lanes,
    int windowed, uchar* pixels)
{
    alignas(16) int cs[4];
    alignas(16) int ds[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cs), c_lanes);
    _mm_store_si128(reinterpret_cast<__m128i*>(ds), d_lanes);
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (int l = 0; l < 4; ++l) {
        if ((windowed >> l & 1) != 0) {
            lowest = std::min(lowest, ds[l] - 1);
            highest = std::max(highest, ds[l] + 2);
        }
    }
    for (int y = lowest; y <= highest; ++y) {
        if (window.claim_row(y)) {
            premultiply_pixels_lanes(rgba.constScanLine(y) + 4 * window.x0(), window.width(), window.row_values(y));
        }
    }
    __m256d wx[4];
    __m256d wy[4];
    interior_cubic_weights_lanes(u, first_u, wx);
    interior_cubic_weights_lanes(v, first_v, wy);
    // weights[j * 4 + i][l]: wx[i] * wy[j] of lane l, the product the scalar
    // loop forms.
    alignas(32) double weights[16][4];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            _mm256_store_pd(weights[j * 4 + i], _mm256_mul_pd(wx[i], wy[j]));
        }
    }
    int const lead = __builtin_ctz(static_cast<unsigned>(windowed));
    std::ptrdiff_t const row_step = static_cast<std::ptrdiff_t>(window.width()) * 4;
    double const* taps[4];
    for (int l = 0; l < 4; ++l) {
        int const from = (windowed >> l & 1) != 0 ? l : lead;
        taps[l] = window.values()
            + (static_cast<std::ptrdiff_t>(ds[from] - 1 - window.y0()) * window.width() + (cs[from] - 1 - window.x0()))
                * 4;
    }
    // The four pixels' sums run side by side, each in the scalar loop's order.
    __m256d sums[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            double const* weight = weights[j * 4 + i];
            for (int l = 0; l < 4; ++l) {
                __m256d const tap = _mm256_loadu_pd(taps[l] + j * row_step + i * 4);
                sums[l] = _mm256_add_pd(sums[l], _mm256_mul_pd(tap, _mm256_broadcast_sd(weight + l)));
            }
        }
    }
    write_four_samples_lanes(pixels, sums, windowed);
}

// Marks the lanes (bits of `lanes`) of four neighbouring pixels as kept.
inline void mark_covered(std::uint8_t* cover, int lanes)
{
    if (lanes == 0xf) {
        std::memset(cover, 1, 4);
        return;
    }
    for (int l = 0; l < 4; ++l) {
        if ((lanes >> l & 1) != 0) {
            cover[l] = 1;
        }
    }
}

// Rows [y0 + begin, y0 + end) of a warp, every cell in grid order, four
// neighbouring pixels of a cell row at a time: `cell_start(cell)` before a
// cell's rows, then for each four holding a pixel no earlier cell kept, the
// lanes' inversion and `quads(cell, row, cover_row, px, quad, inside)`, which
// marks the pixels it keeps in `cover_row` (`inside` has a bit for each lane
// both open and inside the cell).
template <typename CellStart, typename Quads>
__attribute__((target("avx2,fma"))) inline void walk_warp_quads(std::vector<WarpCell> const& cells, int x0, int y0,
    int width, int begin, int end, uchar* bits, qsizetype stride, CellStart const& cell_start, Quads const& quads)
{
    // Three bytes to spare, so that the last four of a row can be read at once.
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(width) * static_cast<std::size_t>(end - begin) + 3, 0);
    __m256d const steps = _mm256_setr_pd(0.5, 1.5, 2.5, 3.5);
    for (WarpCell const& cell : cells) {
        int const top = std::max(cell.top, y0 + begin);
        int const bottom = std::min(cell.bottom, y0 + end);
        if (top >= bottom || cell.left >= cell.right) {
            continue;
        }
        BilinearCellInverse::Terms const terms = cell.inverse.terms();
        cell_start(cell);
        for (int py = top; py < bottom; ++py) {
            uchar* row = bits + static_cast<qsizetype>(py - y0) * stride;
            std::uint8_t* cover_row = covered.data() + static_cast<std::size_t>(py - y0 - begin) * width;
            double const centre_y = py + 0.5;
            for (int px = cell.left; px < cell.right; px += 4) {
                int const count = std::min(4, cell.right - px);
                std::uint32_t four;
                std::memcpy(&four, cover_row + (px - x0), 4);
                int const open = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(
                                     _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(four))), _mm_setzero_si128())))
                    & ((1 << count) - 1);
                if (open == 0) {
                    continue;
                }
                // px + l + 0.5 for every lane: whole numbers and halves are exact.
                __m256d const centres = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(px)), steps);
                WarpQuad const quad = invert_quad(terms, cell, centres, centre_y);
                int const inside = open & _mm256_movemask_pd(quad.ok);
                if (inside != 0) {
                    quads(cell, row, cover_row, px, quad, inside);
                }
            }
        }
    }
}

__attribute__((target("avx2,fma"))) void warp_rows_bicubic_avx2(std::vector<WarpCell> const& cells,
    QImage const& rgba, SourceSampler const& sampler, uchar* bits, qsizetype stride, int x0, int y0, int width,
    int begin, int end)
{
    PremultipliedWindow window;
    bool window_filled = false;
    auto const cell_start = [&window_filled](WarpCell const&) { window_filled = false; };
    auto const quads = [&](WarpCell const& cell, uchar* row, std::uint8_t* cover_row, int px, WarpQuad const& quad,
                           int inside) __attribute__((target("avx2,fma"))) {
        __m256d const first_u = _mm256_floor_pd(_mm256_sub_pd(quad.u, _mm256_set1_pd(0.5)));
        __m256d const first_v = _mm256_floor_pd(_mm256_sub_pd(quad.v, _mm256_set1_pd(0.5)));
        __m128i const c_lanes = _mm256_cvttpd_epi32(first_u);
        __m128i const d_lanes = _mm256_cvttpd_epi32(first_v);
        mark_covered(cover_row + (px - x0), inside);
        int const interior = inside & taps_inside_lanes(c_lanes, d_lanes, 0, 0, sampler.width(), sampler.height());
        int windowed = 0;
        if (interior != 0) {
            if (!window_filled) {
                place_cell_window(window, rgba, cell, false);
                window_filled = true;
            }
            windowed = interior
                & taps_inside_lanes(c_lanes, d_lanes, window.x0(), window.y0(), window.x0() + window.width(),
                    window.y0() + window.height());
        }
        if (windowed != 0) {
            write_windowed_bicubic_lanes(
                window, rgba, quad.u, quad.v, first_u, first_v, c_lanes, d_lanes, windowed, row + 4 * (px - x0));
        }
        int const rest = inside & ~windowed;
        if (rest != 0) {
            alignas(32) double us[4];
            alignas(32) double vs[4];
            _mm256_store_pd(us, quad.u);
            _mm256_store_pd(vs, quad.v);
            for (int l = 0; l < 4; ++l) {
                if ((rest >> l & 1) != 0) {
                    write_sample(row + 4 * (px + l - x0), sampler.sample(us[l], vs[l], TransformInterpolation::Bicubic));
                }
            }
        }
    };
    walk_warp_quads(cells, x0, y0, width, begin, end, bits, stride, cell_start, quads);
}

// Warp rows for bilinear sampling, the kernel text warps use: four pixels
// of a cell row through the inversion in the lanes of a register (as the
// bicubic rows do), then each pixel's four taps with its four channels in
// the lanes, added in the sampler's order. Where all four taps are clear the
// sum is zero and the pixel keeps the zero the rows were cleared to, as the
// sampler would write it; taps at the source's edge take the sampler itself.
__attribute__((target("avx2,fma"))) void warp_rows_bilinear_avx2(std::vector<WarpCell> const& cells,
    QImage const& rgba, SourceSampler const& sampler, uchar* bits, qsizetype stride, int x0, int y0, int width,
    int begin, int end)
{
    __m256d const half = _mm256_set1_pd(0.5);
    __m256d const one = _mm256_set1_pd(1.0);
    uchar const* const source = rgba.constBits();
    qsizetype const source_stride = rgba.bytesPerLine();
    int const source_width = rgba.width();
    int const source_height = rgba.height();
    auto const cell_start = [](WarpCell const&) {};
    auto const quads = [&](WarpCell const&, uchar* row, std::uint8_t* cover_row, int px, WarpQuad const& quad,
                           int inside) __attribute__((target("avx2,fma"))) {
        // The sampler's floor(x - 0.5), fraction and weights, lane by lane.
        __m256d const offset_u = _mm256_sub_pd(quad.u, half);
        __m256d const offset_v = _mm256_sub_pd(quad.v, half);
        __m256d const first_u = _mm256_floor_pd(offset_u);
        __m256d const first_v = _mm256_floor_pd(offset_v);
        __m256d const fx = _mm256_sub_pd(offset_u, first_u);
        __m256d const fy = _mm256_sub_pd(offset_v, first_v);
        __m256d const gx = _mm256_sub_pd(one, fx);
        __m256d const gy = _mm256_sub_pd(one, fy);
        alignas(32) double weights[4][4];
        _mm256_store_pd(weights[0], _mm256_mul_pd(gx, gy));
        _mm256_store_pd(weights[1], _mm256_mul_pd(fx, gy));
        _mm256_store_pd(weights[2], _mm256_mul_pd(gx, fy));
        _mm256_store_pd(weights[3], _mm256_mul_pd(fx, fy));
        alignas(16) int cs[4];
        alignas(16) int ds[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(cs), _mm256_cvttpd_epi32(first_u));
        _mm_store_si128(reinterpret_cast<__m128i*>(ds), _mm256_cvttpd_epi32(first_v));
        alignas(32) double us[4];
        alignas(32) double vs[4];
        _mm256_store_pd(us, quad.u);
        _mm256_store_pd(vs, quad.v);
        for (int l = 0; l < 4; ++l) {
            if ((inside >> l & 1) == 0) {
                continue;
            }
            cover_row[px - x0 + l] = 1;
            uchar* pixel = row + 4 * (px + l - x0);
            int const c = cs[l];
            int const d = ds[l];
            if (c < 0 || d < 0 || c + 1 >= source_width || d + 1 >= source_height) {
                write_sample(pixel, sampler.sample(us[l], vs[l], TransformInterpolation::Bilinear));
                continue;
            }
            uchar const* upper = source + static_cast<qsizetype>(d) * source_stride + 4 * c;
            uchar const* lower = upper + source_stride;
            if ((upper[3] | upper[7] | lower[3] | lower[7]) == 0) {
                continue;
            }
            __m256d sum = _mm256_setzero_pd();
            sum = _mm256_add_pd(sum, _mm256_mul_pd(premultiplied_tap_lanes(upper), _mm256_broadcast_sd(&weights[0][l])));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(premultiplied_tap_lanes(upper + 4), _mm256_broadcast_sd(&weights[1][l])));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(premultiplied_tap_lanes(lower), _mm256_broadcast_sd(&weights[2][l])));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(premultiplied_tap_lanes(lower + 4), _mm256_broadcast_sd(&weights[3][l])));
            write_sample_lanes(pixel, sum);
        }
    };
    walk_warp_quads(cells, x0, y0, width, begin, end, bits, stride, cell_start, quads);
}

// Rows [begin, end) of a rotated, sheared or scaled placement (every output
// row i, column j sampling the source at inverse(x0 + j + 0.5, y0 + i + 0.5)),
// bicubic, four neighbouring pixels in the lanes of a register through the
// source position and the weights, then each pixel's sixteen taps with its
// four channels in the lanes. The rows go in tiles whose source window is
// premultiplied once for every pixel of the tile that reads it; pixels whose
// taps all lie outside the source are clear, those at its edge take the
// sampler itself, so each pixel gets the bytes of the per-pixel path.
__attribute__((target("avx2,fma"))) void affine_bicubic_rows_avx2(QImage const& rgba, SourceSampler const& sampler,
    QTransform const& inverse, int x0, int y0, uchar* bits, qsizetype stride, int width, int begin, int end)
{
    // Tiles small enough that their window's doubles stay in the second-level
    // cache, large enough that the window's margin costs little. A placement
    // that shrinks reads a wider window for the same tile, so the tile
    // shrinks with it (affine_lanes_scale keeps this at most three).
    int const side = static_cast<int>(64.0 / std::max(affine_lanes_scale(inverse), 1.0));
    int const tile_columns = std::max(4, side / 4 * 4);
    int const tile_rows = std::max(4, side);
    auto const [m11, m12, m21, m22, dx, dy] = affine_coefficients(inverse);
    auto source_at = [&](int column, int row, double& u, double& v) {
        double const fx = x0 + column + 0.5;
        double const fy = y0 + row + 0.5;
        u = m11 * fx + m21 * fy + dx;
        v = m12 * fx + m22 * fy + dy;
    };
    double const source_width = sampler.width();
    double const source_height = sampler.height();
    __m256d const steps = _mm256_setr_pd(0.5, 1.5, 2.5, 3.5);
    __m256d const half = _mm256_set1_pd(0.5);
    // c = floor(u - 0.5) reads columns c - 1 .. c + 2: none inside when
    // c <= -3 or c >= width + 1; likewise for rows. The floors are whole
    // numbers, tested as doubles since they need not fit an int.
    __m256d const clear_below = _mm256_set1_pd(-2.5);
    __m256d const clear_right = _mm256_set1_pd(source_width + 0.5);
    __m256d const clear_bottom = _mm256_set1_pd(source_height + 0.5);
    PremultipliedWindow window;
    for (int top = begin; top < end; top += tile_rows) {
        int const bottom = std::min(end, top + tile_rows);
        for (int left = 0; left < width; left += tile_columns) {
            int const right = std::min(width, left + tile_columns);
            // The map is affine, so the tile's positions lie within those of
            // its corner pixels; the window's spare pixel absorbs rounding,
            // and a lane outside it anyway takes the sampler.
            double lo_u = std::numeric_limits<double>::infinity();
            double hi_u = -lo_u;
            double lo_v = lo_u;
            double hi_v = -lo_u;
            for (int corner = 0; corner < 4; ++corner) {
                double u = 0.0;
                double v = 0.0;
                source_at((corner & 1) != 0 ? right - 1 : left, (corner & 2) != 0 ? bottom - 1 : top, u, v);
                lo_u = std::min(lo_u, u);
                hi_u = std::max(hi_u, u);
                lo_v = std::min(lo_v, v);
                hi_v = std::max(hi_v, v);
            }
            if (!(std::isfinite(lo_u) && std::isfinite(hi_u) && std::isfinite(lo_v) && std::isfinite(hi_v))) {
                lo_u = hi_u = lo_v = hi_v = -4.0;
            }
            place_window_over(window, rgba, lo_u, hi_u, lo_v, hi_v, false);
            for (int i = top; i < bottom; ++i) {
                uchar* row = bits + static_cast<qsizetype>(i) * stride;
                double const fy = y0 + i + 0.5;
                __m256d const u_row = _mm256_set1_pd(m21 * fy);
                __m256d const v_row = _mm256_set1_pd(m22 * fy);
                for (int j = left; j < right; j += 4) {
                    int const lanes = (1 << std::min(4, right - j)) - 1;
                    // x0 + j + 0.5 and the next three: whole numbers and
                    // halves are exact.
                    __m256d const fx = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x0 + j)), steps);
                    __m256d const u = _mm256_add_pd(
                        _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(m11), fx), u_row), _mm256_set1_pd(dx));
                    __m256d const v = _mm256_add_pd(
                        _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(m12), fx), v_row), _mm256_set1_pd(dy));
                    __m256d const first_u = _mm256_floor_pd(_mm256_sub_pd(u, half));
                    __m256d const first_v = _mm256_floor_pd(_mm256_sub_pd(v, half));
                    int const clear = lanes
                        & _mm256_movemask_pd(_mm256_or_pd(
                            _mm256_or_pd(_mm256_cmp_pd(first_u, clear_below, _CMP_LT_OQ),
                                _mm256_cmp_pd(first_u, clear_right, _CMP_GT_OQ)),
                            _mm256_or_pd(_mm256_cmp_pd(first_v, clear_below, _CMP_LT_OQ),
                                _mm256_cmp_pd(first_v, clear_bottom, _CMP_GT_OQ))));
                    // A floor beyond an int's range converts to INT_MIN,
                    // which no inside test passes.
                    __m128i const c_lanes = _mm256_cvttpd_epi32(first_u);
                    __m128i const d_lanes = _mm256_cvttpd_epi32(first_v);
                    int const interior
                        = lanes & taps_inside_lanes(c_lanes, d_lanes, 0, 0, sampler.width(), sampler.height());
                    uchar* pixels = row + 4 * j;
                    for (int l = 0; l < 4; ++l) {
                        if ((clear >> l & 1) != 0) {
                            std::memset(pixels + 4 * l, 0, 4);
                        }
                    }
                    int const windowed = interior
                        & taps_inside_lanes(c_lanes, d_lanes, window.x0(), window.y0(), window.x0() + window.width(),
                            window.y0() + window.height());
                    if (windowed != 0) {
                        write_windowed_bicubic_lanes(
                            window, rgba, u, v, first_u, first_v, c_lanes, d_lanes, windowed, pixels);
                    }
                    int const rest = lanes & ~clear & ~windowed;
                    if (rest != 0) {
                        alignas(32) double us[4];
                        alignas(32) double vs[4];
                        _mm256_store_pd(us, u);
                        _mm256_store_pd(vs, v);
                        for (int l = 0; l < 4; ++l) {
                            if ((rest >> l & 1) != 0) {
                                write_sample(
                                    pixels + 4 * l, sampler.sample(us[l], vs[l], TransformInterpolation::Bicubic));
                            }
                        }
                    }
                }
            }
        }
    }
}
#endif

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

// Clears the rows and fills them through the grid, in pieces of
// rows on threads.
void fill_warped_rows(QImage const& rgba, WarpSurfaceGrid const& grid, TransformInterpolation interpolation,
    Rect placement, uchar* bits, qsizetype stride)
{
    int const width = placement.width;
    int const height = placement.height;
    bool const usable = warp_grid_usable(grid) && !rgba.isNull();
    std::vector<WarpCell> const cells = usable ? warp_cells(grid, placement.x, width) : std::vector<WarpCell>{};
    SourceSampler const sampler(rgba);
    static bool const has_fma = __builtin_cpu_supports("fma");
    bool const fma = has_fma && !plain_warp_rows_forced;
#if defined(__x86_64__)
    static bool const has_avx2 = __builtin_cpu_supports("avx2");
    bool const lanes = fma && has_avx2 && interpolation == TransformInterpolation::Bicubic;
    bool const bilinear_lanes = fma && has_avx2 && interpolation == TransformInterpolation::Bilinear;
#endif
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
        for (int y = begin; y < end; ++y) {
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
    }, resampling_threads);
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
    fill_warped_rows(rgba, grid, interpolation, *placement, result.image.bits(), result.image.bytesPerLine());
    return result;
}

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

void force_plain_transform_rows_for_testing(bool plain)
{
    plain_transform_rows_forced = plain;
}

void set_resampling_threads_for_testing(int threads)
{
    resampling_threads = std::max(threads, 0);
}

bool warp_premultiply_matches_table_for_testing()
{
#if defined(__x86_64__)
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        return true;
    }
    std::vector<uchar> pixels(256 * 256 * 4);
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            uchar* p = pixels.data() + (a * 256 + c) * 4;
            p[0] = static_cast<uchar>(c);
            p[1] = static_cast<uchar>(255 - c);
            p[2] = static_cast<uchar>(c ^ 0x5a);
            p[3] = static_cast<uchar>(a);
        }
    }
    std::vector<double> table(pixels.size());
    std::vector<double> lanes(pixels.size());
    premultiply_pixels(pixels.data(), 256 * 256, table.data());
    premultiply_pixels_lanes(pixels.data(), 256 * 256, lanes.data());
    return std::memcmp(table.data(), lanes.data(), table.size() * sizeof(double)) == 0;
#else
    return true;
#endif
}

} // namespace velmor::ui
