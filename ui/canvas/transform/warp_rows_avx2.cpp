#include "ui/canvas/transform/warp_rows.h"
#include "ui/canvas/transform/transform_resampling_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace velmor::ui::resampling {

#if defined(__x86_64__)
using namespace transform_lanes;

namespace {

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

// BilinearCellInverse::invert and the bilinear source position of the
// pixel centres px + 0.5 (n fours of them) on the row whose centre is py.
// The fours go through each step together: an inversion is a long chain of
// a root and quotients, and several chains side by side keep the processor
// busy where one alone leaves it waiting on each result.
template <int n>
__attribute__((target("avx2,fma"))) inline void invert_quads(
    BilinearCellInverse::Terms const& k, WarpCell const& cell, __m256d const (&px)[n], double py, WarpQuad (&out)[n])
{
    __m256d const zero = _mm256_setzero_pd();
    __m256d const one = _mm256_set1_pd(1.0);
    __m256d const tiny = _mm256_set1_pd(1e-9);
    __m256d const sign = _mm256_set1_pd(-0.0);
    double const qy_scalar = py - k.y00;
    __m256d const qy = _mm256_set1_pd(qy_scalar);
    __m256d const gx = _mm256_set1_pd(k.gx);
    __m256d const gy = _mm256_set1_pd(k.gy);
    __m256d const fx = _mm256_set1_pd(k.fx);
    __m256d const fy = _mm256_set1_pd(k.fy);
    __m256d const qy_gx = _mm256_mul_pd(qy, gx);
    __m256d const qy_fx = _mm256_mul_pd(qy, fx);
    __m256d qx[n];
    __m256d b[n];
    __m256d c[n];
    __m256d ok[n];
    __m256d s[n];
    for (int i = 0; i < n; ++i) {
        qx[i] = _mm256_sub_pd(px[i], _mm256_set1_pd(k.x00));
        b[i] = _mm256_sub_pd(_mm256_set1_pd(k.ef), _mm256_sub_pd(_mm256_mul_pd(qx[i], gy), qy_gx));
        c[i] = _mm256_sub_pd(_mm256_mul_pd(qx[i], fy), qy_fx);
    }
    if (k.linear) {
        for (int i = 0; i < n; ++i) {
            ok[i] = _mm256_cmp_pd(abs_lanes(b[i]), tiny, _CMP_GE_OQ);
            s[i] = _mm256_div_pd(c[i], b[i]);
        }
    } else {
        __m256d const four_a = _mm256_set1_pd(4.0 * k.a);
        __m256d const twice_a = _mm256_set1_pd(2.0 * k.a);
        __m256d root[n];
        for (int i = 0; i < n; ++i) {
            __m256d const discriminant = _mm256_fmadd_pd(b[i], b[i], _mm256_mul_pd(c[i], four_a));
            ok[i] = _mm256_cmp_pd(discriminant, zero, _CMP_GE_OQ);
            root[i] = _mm256_sqrt_pd(discriminant);
        }
        for (int i = 0; i < n; ++i) {
            __m256d const s1 = _mm256_div_pd(_mm256_sub_pd(root[i], b[i]), twice_a);
            __m256d const s2 = _mm256_div_pd(_mm256_sub_pd(_mm256_xor_pd(b[i], sign), root[i]), twice_a);
            __m256d const first = within_cell_lanes(s1);
            __m256d const second = within_cell_lanes(s2);
            // Both: s1 clamped; only the first: s1; only the second: s2.
            s[i] = _mm256_blendv_pd(s2, s1, first);
            s[i] = _mm256_blendv_pd(s[i], clamp_lanes(s1, zero, one), _mm256_and_pd(first, second));
            ok[i] = _mm256_and_pd(ok[i], _mm256_or_pd(first, second));
        }
    }
    __m256d t[n];
    for (int i = 0; i < n; ++i) {
        __m256d const dx = _mm256_add_pd(fx, _mm256_mul_pd(s[i], gx));
        __m256d const dy = _mm256_add_pd(fy, _mm256_mul_pd(s[i], gy));
        __m256d const along_x = _mm256_cmp_pd(abs_lanes(dx), abs_lanes(dy), _CMP_GE_OQ);
        // Each lane divides only along the axis it takes.
        __m256d const along_x_numerator = _mm256_sub_pd(qx[i], _mm256_mul_pd(s[i], _mm256_set1_pd(k.ex)));
        __m256d const along_y_numerator = _mm256_sub_pd(qy, _mm256_mul_pd(s[i], _mm256_set1_pd(k.ey)));
        t[i] = _mm256_div_pd(
            _mm256_blendv_pd(along_y_numerator, along_x_numerator, along_x), _mm256_blendv_pd(dy, dx, along_x));
        // Along x a flat dx fails; |dx| < 1e-9 is the negation of |dx| >= 1e-9 for
        // every dx that is a number, and a NaN fails the later tests anyway.
        __m256d const flat_x = _mm256_and_pd(along_x, _mm256_cmp_pd(abs_lanes(dx), tiny, _CMP_LT_OQ));
        ok[i] = _mm256_andnot_pd(flat_x, ok[i]);
    }
    for (int i = 0; i < n; ++i) {
        ok[i] = _mm256_and_pd(ok[i], _mm256_and_pd(within_cell_lanes(s[i]), within_cell_lanes(t[i])));
        __m256d const cs = clamp_lanes(s[i], zero, one);
        __m256d const ct = clamp_lanes(t[i], zero, one);
        __m256d const one_s = _mm256_sub_pd(one, cs);
        __m256d const one_t = _mm256_sub_pd(one, ct);
        auto bilinear = [&](double c00, double c10, double c11, double c01) __attribute__((target("avx2,fma"))) {
            __m256d const top
                = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c00), one_s), _mm256_mul_pd(_mm256_set1_pd(c10), cs));
            __m256d const bottom
                = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c01), one_s), _mm256_mul_pd(_mm256_set1_pd(c11), cs));
            return _mm256_add_pd(_mm256_mul_pd(top, one_t), _mm256_mul_pd(bottom, ct));
        };
        out[i] = WarpQuad{
            ok[i], bilinear(cell.u00, cell.u10, cell.u11, cell.u01), bilinear(cell.v00, cell.v10, cell.v11, cell.v01)};
    }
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

// Up to sixteen fours of one cell row, each holding a pixel no earlier cell
// kept, inverted before any of them is sampled: the inversions do not depend
// on one another, so the processor overlaps their roots and quotients
// instead of waiting on each four's in turn, and the sampling likewise.
struct WarpQuadBatch {
    static constexpr int capacity = 16;
    int count = 0;
    int px[capacity];
    // A bit for each lane both open and inside the cell.
    int inside[capacity];
    alignas(32) double u[capacity][4];
    alignas(32) double v[capacity][4];
};

// Rows [y0 + begin, y0 + end) of a warp, every cell in grid order, four
// neighbouring pixels of a cell row at a time: `cell_start(cell)` before a
// cell's rows, then for each batch of fours of a cell row their inversion and
// `quads(cell, row, cover_row, batch)`, which marks the pixels it keeps in
// `cover_row`. The fours of a batch do not overlap, so marking them after all
// were inverted keeps the pixels a four-by-four walk keeps.
template <typename CellStart, typename Quads>
__attribute__((target("avx2,fma"))) inline void walk_warp_quads(std::vector<WarpCell> const& cells, int x0, int y0,
    int width, int begin, int end, uchar* bits, qsizetype stride, CellStart const& cell_start, Quads const& quads)
{
    // Three bytes to spare, so that the last four of a row can be read at once.
    // Kept by the thread for its next band, so that a drag step clears
    // pages it already has instead of asking for new ones; a band larger
    // than a few megabytes has its own.
    std::size_t const cover_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(end - begin) + 3;
    constexpr std::size_t kept_cover_bytes = std::size_t{4} << 20;
    thread_local std::vector<std::uint8_t> kept_cover;
    std::vector<std::uint8_t> own_cover;
    std::vector<std::uint8_t>& covered = cover_bytes <= kept_cover_bytes ? kept_cover : own_cover;
    covered.assign(cover_bytes, 0);
    __m256d const steps = _mm256_setr_pd(0.5, 1.5, 2.5, 3.5);
    WarpQuadBatch batch;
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
            int px = cell.left;
            while (px < cell.right) {
                // The fours of this stretch that hold a pixel no earlier cell
                // kept, then their inversion in groups.
                int open_px[WarpQuadBatch::capacity];
                int open_lanes[WarpQuadBatch::capacity];
                int opened = 0;
                for (; px < cell.right && opened < WarpQuadBatch::capacity; px += 4) {
                    int const count = std::min(4, cell.right - px);
                    std::uint32_t four;
                    std::memcpy(&four, cover_row + (px - x0), 4);
                    int const open = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(
                                         _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(four))), _mm_setzero_si128())))
                        & ((1 << count) - 1);
                    if (open != 0) {
                        open_px[opened] = px;
                        open_lanes[opened] = open;
                        ++opened;
                    }
                }
                batch.count = 0;
                auto keep = [&](int index, WarpQuad const& quad) __attribute__((target("avx2,fma"))) {
                    int const inside = open_lanes[index] & _mm256_movemask_pd(quad.ok);
                    if (inside != 0) {
                        int const k = batch.count++;
                        batch.px[k] = open_px[index];
                        batch.inside[k] = inside;
                        _mm256_store_pd(batch.u[k], quad.u);
                        _mm256_store_pd(batch.v[k], quad.v);
                    }
                };
                // px + l + 0.5 for every lane: whole numbers and halves are exact.
                auto centres = [&](int index) __attribute__((target("avx2,fma"))) {
                    return _mm256_add_pd(_mm256_set1_pd(static_cast<double>(open_px[index])), steps);
                };
                // Four at a time, then two, then one: every group's chains
                // side by side.
                int index = 0;
                auto invert_group = [&](auto size) __attribute__((target("avx2,fma"))) {
                    constexpr int n = decltype(size)::value;
                    __m256d group[n];
                    for (int m = 0; m < n; ++m) {
                        group[m] = centres(index + m);
                    }
                    WarpQuad inverted[n];
                    invert_quads<n>(terms, cell, group, centre_y, inverted);
                    for (int m = 0; m < n; ++m) {
                        keep(index + m, inverted[m]);
                    }
                    index += n;
                };
                while (index + 4 <= opened) {
                    invert_group(std::integral_constant<int, 4>{});
                }
                if (index + 2 <= opened) {
                    invert_group(std::integral_constant<int, 2>{});
                }
                if (index < opened) {
                    invert_group(std::integral_constant<int, 1>{});
                }
                if (batch.count != 0) {
                    quads(cell, row, cover_row, batch);
                }
            }
        }
    }
}

} // namespace

__attribute__((target("avx2,fma"))) void warp_rows_bicubic_avx2(std::vector<WarpCell> const& cells,
    QImage const& rgba, SourceSampler const& sampler, uchar* bits, qsizetype stride, int x0, int y0, int width,
    int begin, int end)
{
    // A window over the cell's source, its rows worked out as the batches
    // first read them. It lies inside the image, so a lane whose taps lie
    // inside it is one whose taps lie inside the image.
    PremultipliedWindow window;
    auto const cell_start = [&](WarpCell const& cell) { place_cell_window(window, rgba, cell, false); };
    auto const fill_row = [&](int y, double* values) __attribute__((target("avx2,fma"))) {
        premultiply_pixels_lanes(rgba.constScanLine(y) + 4 * window.x0(), window.width(), values);
    };
    int windowed[WarpQuadBatch::capacity];
    WindowedQuad prepared[WarpQuadBatch::capacity];
    int order[WarpQuadBatch::capacity];
    __m256d sums[WarpQuadBatch::capacity][4];
    auto const quads = [&](WarpCell const&, uchar* row, std::uint8_t* cover_row, WarpQuadBatch const& batch)
                           __attribute__((target("avx2,fma"))) {
        // Which lanes read only the window, and the rows those read; the
        // others take the sampler.
        __m128i lowest = _mm_set1_epi32(std::numeric_limits<int>::max());
        __m128i highest = _mm_set1_epi32(std::numeric_limits<int>::min());
        for (int k = 0; k < batch.count; ++k) {
            int const px = batch.px[k];
            int const inside = batch.inside[k];
            __m128i const c_lanes
                = _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_sub_pd(_mm256_load_pd(batch.u[k]), _mm256_set1_pd(0.5))));
            __m128i const d_lanes
                = _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_sub_pd(_mm256_load_pd(batch.v[k]), _mm256_set1_pd(0.5))));
            mark_covered(cover_row + (px - x0), inside);
            int const held = inside
                & taps_inside_lanes(c_lanes, d_lanes, window.x0(), window.y0(), window.x0() + window.width(),
                    window.y0() + window.height());
            windowed[k] = held;
            __m128i const lane_mask = _mm_cmpgt_epi32(
                _mm_and_si128(_mm_set1_epi32(held), _mm_setr_epi32(1, 2, 4, 8)), _mm_setzero_si128());
            lowest = _mm_min_epi32(lowest, _mm_blendv_epi8(lowest, d_lanes, lane_mask));
            highest = _mm_max_epi32(highest, _mm_blendv_epi8(highest, d_lanes, lane_mask));
            int const rest = inside & ~held;
            if (rest != 0) {
                for (int l = 0; l < 4; ++l) {
                    if ((rest >> l & 1) != 0) {
                        write_sample(row + 4 * (px + l - x0),
                            sampler.sample(batch.u[k][l], batch.v[k][l], TransformInterpolation::Bicubic));
                    }
                }
            }
        }
        lowest = _mm_min_epi32(lowest, _mm_shuffle_epi32(lowest, 0x4e));
        lowest = _mm_min_epi32(lowest, _mm_shuffle_epi32(lowest, 0xb1));
        highest = _mm_max_epi32(highest, _mm_shuffle_epi32(highest, 0x4e));
        highest = _mm_max_epi32(highest, _mm_shuffle_epi32(highest, 0xb1));
        int const first_row = _mm_cvtsi128_si32(lowest);
        int const last_row = _mm_cvtsi128_si32(highest);
        if (first_row > last_row) {
            return;
        }
        window.claim_rows(first_row - 1, last_row + 2, fill_row);
        // Each stage over the whole batch, so that the processor overlaps
        // the fours' independent chains instead of waiting on each four's.
        int ready = 0;
        for (int k = 0; k < batch.count; ++k) {
            if (windowed[k] != 0) {
                prepare_windowed_quad_lanes(
                    window, _mm256_load_pd(batch.u[k]), _mm256_load_pd(batch.v[k]), prepared[ready]);
                order[ready] = k;
                ++ready;
            }
        }
        for (int q = 0; q < ready; ++q) {
            sum_windowed_quad_lanes(window, prepared[q], sums[q]);
        }
        for (int q = 0; q < ready; ++q) {
            int const k = order[q];
            write_four_samples_lanes(row + 4 * (batch.px[k] - x0), sums[q], windowed[k]);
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
    auto const four = [&](uchar* row, std::uint8_t* cover_row, WarpQuadBatch const& batch, int k)
                          __attribute__((target("avx2,fma"))) {
        int const px = batch.px[k];
        int const inside = batch.inside[k];
        // The sampler's floor(x - 0.5), fraction and weights, lane by lane.
        __m256d const offset_u = _mm256_sub_pd(_mm256_load_pd(batch.u[k]), half);
        __m256d const offset_v = _mm256_sub_pd(_mm256_load_pd(batch.v[k]), half);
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
        for (int l = 0; l < 4; ++l) {
            if ((inside >> l & 1) == 0) {
                continue;
            }
            cover_row[px - x0 + l] = 1;
            uchar* pixel = row + 4 * (px + l - x0);
            int const c = cs[l];
            int const d = ds[l];
            if (c < 0 || d < 0 || c + 1 >= source_width || d + 1 >= source_height) {
                write_sample(pixel, sampler.sample(batch.u[k][l], batch.v[k][l], TransformInterpolation::Bilinear));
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
    auto const quads = [&](WarpCell const&, uchar* row, std::uint8_t* cover_row, WarpQuadBatch const& batch)
                           __attribute__((target("avx2,fma"))) {
        for (int k = 0; k < batch.count; ++k) {
            four(row, cover_row, batch, k);
        }
    };
    walk_warp_quads(cells, x0, y0, width, begin, end, bits, stride, cell_start, quads);
}
#endif

} // namespace velmor::ui::resampling
