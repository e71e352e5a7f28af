#pragma once

// A window of the source whose premultiplied taps are worked out once for
// the many output pixels that read them: the placement tiles and the warp
// cells each sample through one.

#include "ui/canvas/transform/source_sampler.h"
#include "ui/canvas/transform/transform_resampling_lanes.h"

#include <QImage>

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmor::ui::resampling {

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
inline void place_window_over(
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

#if defined(__x86_64__)
// premultiply_pixels without the table, whose 512 KiB miss the cache: a
// byte product a x c is exact, and the quotient by 255 is rounded to the
// product times the nearest double to 1/255, corrected once by the exact
// remainder, which has been checked to give the correctly rounded a x c / 255
// of every product of two bytes, as the table holds.
__attribute__((target("avx2,fma"))) void premultiply_pixels_lanes(uchar const* p, int count, double* out);

// Up to four neighbouring pixels whose sixteen taps all lie inside a window,
// ready to be summed: each tap's weight for each lane, and where each lane's
// taps begin in the window.
struct WindowedQuad {
    // weights[j * 4 + i][l]: wx[i] * wy[j] of lane l, the product the scalar
    // loop forms.
    alignas(32) double weights[16][4];
    double const* taps[4];
    // A bit for each lane to write.
    int lanes;
};

// The lanes set in `windowed` of the bicubic samples at (u, v) made ready:
// the window's rows their taps read worked out first where they are not yet,
// then their weights. `first_u` and `first_v` hold floor(position - 0.5),
// `c_lanes` and `d_lanes` the same as ints.
__attribute__((target("avx2,fma"))) inline void prepare_windowed_bicubic_lanes(PremultipliedWindow& window,
    QImage const& rgba, __m256d u, __m256d v, __m256d first_u, __m256d first_v, __m128i c_lanes, __m128i d_lanes,
    int windowed, WindowedQuad& quad)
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
    transform_lanes::interior_cubic_weights_lanes(u, first_u, wx);
    transform_lanes::interior_cubic_weights_lanes(v, first_v, wy);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            _mm256_store_pd(quad.weights[j * 4 + i], _mm256_mul_pd(wx[i], wy[j]));
        }
    }
    int const lead = __builtin_ctz(static_cast<unsigned>(windowed));
    for (int l = 0; l < 4; ++l) {
        int const from = (windowed >> l & 1) != 0 ? l : lead;
        quad.taps[l] = window.values()
            + (static_cast<std::ptrdiff_t>(ds[from] - 1 - window.y0()) * window.width() + (cs[from] - 1 - window.x0()))
                * 4;
    }
    quad.lanes = windowed;
}

// A prepared four's samples written to pixels + 4 * lane: each lane's
// products and sums in the scalar loop's order.
__attribute__((target("avx2,fma"))) inline void write_windowed_quad_lanes(
    PremultipliedWindow const& window, WindowedQuad const& quad, uchar* pixels)
{
    std::ptrdiff_t const row_step = static_cast<std::ptrdiff_t>(window.width()) * 4;
    // The four pixels' sums run side by side, each in the scalar loop's order.
    __m256d sums[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            double const* weight = quad.weights[j * 4 + i];
            for (int l = 0; l < 4; ++l) {
                __m256d const tap = _mm256_loadu_pd(quad.taps[l] + j * row_step + i * 4);
                sums[l] = _mm256_add_pd(sums[l], _mm256_mul_pd(tap, _mm256_broadcast_sd(weight + l)));
            }
        }
    }
    transform_lanes::write_four_samples_lanes(pixels, sums, quad.lanes);
}

// The bicubic samples of the lanes set in `windowed`, whose sixteen taps all
// lie inside the window, written to pixels + 4 * lane.
__attribute__((target("avx2,fma"))) inline void write_windowed_bicubic_lanes(PremultipliedWindow& window,
    QImage const& rgba, __m256d u, __m256d v, __m256d first_u, __m256d first_v, __m128i c_lanes, __m128i d_lanes,
    int windowed, uchar* pixels)
{
    WindowedQuad quad;
    prepare_windowed_bicubic_lanes(window, rgba, u, v, first_u, first_v, c_lanes, d_lanes, windowed, quad);
    write_windowed_quad_lanes(window, quad, pixels);
}
#endif

} // namespace velmor::ui::resampling
