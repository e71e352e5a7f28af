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
#include <new>
#include <vector>

namespace velmor::ui::resampling {

// Memory that starts on a cache line. A window's tap is four doubles, 32
// bytes, so from such a start no tap straddles two lines; one that does
// costs its load twice, and half of them did from the heap's 16-byte starts.
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t alignment{64};

    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(CacheLineAllocator<U> const&)
    {
    }
    T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), alignment)); }
    void deallocate(T* pointer, std::size_t) { ::operator delete(pointer, alignment); }
    friend bool operator==(CacheLineAllocator const&, CacheLineAllocator const&) { return true; }
};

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
    // often reads only part of a cell's source, so rows are worked out as
    // claim_rows asks for them.
    void place(int x0, int y0, int x1, int y1)
    {
        x0_ = x0;
        y0_ = y0;
        width_ = std::max(x1 - x0, 0);
        height_ = std::max(y1 - y0, 0);
        values_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
        filled_.assign(static_cast<std::size_t>(height_), 0);
    }

    // Works out rows [first, last] (clipped to the window) not yet worked
    // out, by `fill_row(y, values)`.
    template <typename FillRow>
    void claim_rows(int first, int last, FillRow const& fill_row)
    {
        first = std::max(first, y0_);
        last = std::min(last, y0_ + height_ - 1);
        for (int y = first; y <= last; ++y) {
            std::uint8_t& filled = filled_[static_cast<std::size_t>(y - y0_)];
            if (filled == 0) {
                filled = 1;
                fill_row(y, row_values(y));
            }
        }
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

    // The sampler's interior bicubic over the window's rows.
    Sample bicubic(int c, int d, std::array<double, 4> const& wx, std::array<double, 4> const& wy) const
    {
        std::array<double const*, 4> rows{};
        for (int j = 0; j < 4; ++j) {
            rows[static_cast<std::size_t>(j)] = values_.data()
                + static_cast<std::size_t>(d - 1 + j - y0_) * static_cast<std::size_t>(width_) * 4;
        }
        return SourceSampler::interior_bicubic_from_rows(rows, c - x0_, wx, wy);
    }

    // Column x0() + i of row y0() + j starts at values() + (j * width() + i) * 4.
    double const* values() const { return values_.data(); }
    int x0() const { return x0_; }
    int y0() const { return y0_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void fill_row(QImage const& rgba, int y) { premultiply_pixels(rgba.constScanLine(y) + 4 * x0_, width_, row_values(y)); }

    std::vector<double, CacheLineAllocator<double>> values_;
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
};

// The four at (u, v) made ready to be summed, for lanes whose sixteen taps
// lie inside the window: their weights, and where their taps start in the
// window (a lane outside is held inside it, and its sum left unused).
__attribute__((target("avx2,fma"))) inline void prepare_windowed_quad_lanes(
    PremultipliedWindow const& window, __m256d u, __m256d v, WindowedQuad& quad)
{
    __m256d const first_u = _mm256_floor_pd(_mm256_sub_pd(u, _mm256_set1_pd(0.5)));
    __m256d const first_v = _mm256_floor_pd(_mm256_sub_pd(v, _mm256_set1_pd(0.5)));
    __m256d wx[4];
    __m256d wy[4];
    transform_lanes::interior_cubic_weights_lanes(u, first_u, wx);
    transform_lanes::interior_cubic_weights_lanes(v, first_v, wy);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            _mm256_store_pd(quad.weights[j * 4 + i], _mm256_mul_pd(wx[i], wy[j]));
        }
    }
    // Columns c - 1 and rows d - 1 from the window's corner, as 64-bit
    // offsets in doubles.
    __m128i const column = _mm_min_epi32(_mm_max_epi32(_mm_sub_epi32(_mm256_cvttpd_epi32(first_u),
                                                        _mm_set1_epi32(window.x0() + 1)),
                                             _mm_setzero_si128()),
        _mm_set1_epi32(window.width() - 4));
    __m128i const row = _mm_min_epi32(_mm_max_epi32(_mm_sub_epi32(_mm256_cvttpd_epi32(first_v),
                                                     _mm_set1_epi32(window.y0() + 1)),
                                          _mm_setzero_si128()),
        _mm_set1_epi32(window.height() - 4));
    __m256i const offsets = _mm256_slli_epi64(
        _mm256_add_epi64(_mm256_mul_epu32(_mm256_cvtepu32_epi64(row), _mm256_set1_epi64x(window.width())),
            _mm256_cvtepu32_epi64(column)),
        2);
    alignas(32) std::int64_t starts[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(starts), offsets);
    for (int l = 0; l < 4; ++l) {
        quad.taps[l] = window.values() + starts[l];
    }
}

// The premultiplied sums of a prepared four, each lane's products and sums
// in the scalar loop's order.
__attribute__((target("avx2,fma"))) inline void sum_windowed_quad_lanes(
    PremultipliedWindow const& window, WindowedQuad const& quad, __m256d (&sums)[4])
{
    std::ptrdiff_t const row_step = static_cast<std::ptrdiff_t>(window.width()) * 4;
    // Local sums stay in registers; sums written through the reference
    // would go to memory and back with every addition.
    __m256d acc[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            double const* weight = quad.weights[j * 4 + i];
            for (int l = 0; l < 4; ++l) {
                // Aligned: the window starts on a cache line and a tap is 32 bytes.
                __m256d const tap = _mm256_load_pd(quad.taps[l] + j * row_step + i * 4);
                acc[l] = _mm256_add_pd(acc[l], _mm256_mul_pd(tap, _mm256_broadcast_sd(weight + l)));
            }
        }
    }
    for (int l = 0; l < 4; ++l) {
        sums[l] = acc[l];
    }
}

// The bicubic samples of the lanes set in `windowed` of the four at (u, v),
// whose sixteen taps lie inside the window and have been worked out, written
// to pixels + 4 * lane.
__attribute__((target("avx2,fma"))) inline void write_windowed_bicubic_quad_lanes(
    PremultipliedWindow const& window, __m256d u, __m256d v, int windowed, uchar* pixels)
{
    WindowedQuad quad;
    prepare_windowed_quad_lanes(window, u, v, quad);
    __m256d sums[4];
    sum_windowed_quad_lanes(window, quad, sums);
    transform_lanes::write_four_samples_lanes(pixels, sums, windowed);
}

// The bicubic samples of the lanes set in `windowed`, whose sixteen taps all
// lie inside the window, written to pixels + 4 * lane: the window's rows
// those taps read (rows d - 1 .. d + 2 of each lane) worked out first where
// they are not yet.
__attribute__((target("avx2,fma"))) inline void write_windowed_bicubic_lanes(PremultipliedWindow& window,
    QImage const& rgba, __m256d u, __m256d v, __m128i d_lanes, int windowed, uchar* pixels)
{
    alignas(16) int ds[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(ds), d_lanes);
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (int l = 0; l < 4; ++l) {
        if ((windowed >> l & 1) != 0) {
            lowest = std::min(lowest, ds[l] - 1);
            highest = std::max(highest, ds[l] + 2);
        }
    }
    window.claim_rows(lowest, highest, [&](int y, double* values) __attribute__((target("avx2,fma"))) {
        premultiply_pixels_lanes(rgba.constScanLine(y) + 4 * window.x0(), window.width(), values);
    });
    write_windowed_bicubic_quad_lanes(window, u, v, windowed, pixels);
}
#endif

} // namespace velmor::ui::resampling
