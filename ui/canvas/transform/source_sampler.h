#pragma once

// What the resampler's rows share: premultiplied taps of a straight
// RGBA8888 source, the per-pixel sampler every faster path falls back to at
// the source's edges, and the writing of a premultiplied sum as a straight
// pixel. The plain rows, the placement tiles and the warp rows all use them,
// which is what makes their bytes the same.

#include "ui/canvas/transform/transform_resampling.h"

#include <QImage>

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstddef>
#include <vector>

namespace velmor::ui::resampling {

// The most threads a resampling call uses; 0 for the machine's (tests set it).
int resampling_threads();

struct Sample {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;
};

// Every premultiplied channel value a x c / 255 for bytes a and c, computed
// exactly as a tap computes it, so a lookup gives the same double as the
// division it saves (sixty-four a bicubic sample).
inline std::vector<double> const& premultiplied_table()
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
inline void premultiply_pixels(uchar const* p, int count, double* out)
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

} // namespace velmor::ui::resampling
