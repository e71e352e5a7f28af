// Motion and radial blur four pixels at a time in AVX2 doubles (no FMA, and
// contraction is off for the whole build): every lane runs the plain loop's
// clamps, floors, weights, products and sums in the same order, so each
// pixel's sums are the plain loop's to the bit.
#include "filters/blur/line_arc_lanes.h"

#include "filters/blur/color_accumulator.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// The 32-byte vectors pass between file-local functions only (and are
// inlined), so their calling convention without AVX concerns no one.
#pragma GCC diagnostic ignored "-Wpsabi"

// Clang takes the instruction set as an attribute on every function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace velmor {
namespace {

struct SourceLanes {
    int const* base;
    __m256i stride;
    __m256d last_x;
    __m256d last_y;
    __m128i last_left_column;
    __m128i last_row;
};

// The source is at least two pixels wide.
SourceLanes source_lanes(ConstPixelRows const& in)
{
    int const last_row = std::max(in.height - 1, 0);
    return {reinterpret_cast<int const*>(in.data), _mm256_set1_epi64x(std::int64_t(in.stride)),
        _mm256_set1_pd(double(in.width - 1)), _mm256_set1_pd(double(last_row)), _mm_set1_epi32(in.width - 2),
        _mm_set1_epi32(in.height - 1)};
}

struct LaneSums {
    __m256d red;
    __m256d green;
    __m256d blue;
    __m256d alpha_weight;
    __m256d weight;
};

LaneSums zero_sums()
{
    __m256d const zero = _mm256_setzero_pd();
    return {zero, zero, zero, zero, zero};
}

// One neighbour of each lane's sample, its four bytes in each 32-bit lane of
// pixels. The plain loop skips a weight that is not above zero; here such a
// lane adds products of +0 or -0, which leave every sum as it was.
inline void add_neighbour(LaneSums& sums, __m128i pixels, __m256d w)
{
    __m128i const low_byte = _mm_set1_epi32(0xff);
    __m256d const red = _mm256_cvtepi32_pd(_mm_and_si128(pixels, low_byte));
    __m256d const green = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(pixels, 8), low_byte));
    __m256d const blue = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(pixels, 16), low_byte));
    // a / 255.0 divided here gives the very values of the plain loop's
    // table. Four opaque pixels, the usual case, weigh w * 1.0, which is w:
    // the division's wait is saved.
    __m128i const alpha_bytes = _mm_srli_epi32(pixels, 24);
    __m256d weighted_alpha = w;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha_bytes, _mm_set1_epi32(0xff))) != 0xffff) {
        __m256d const alpha = _mm256_div_pd(_mm256_cvtepi32_pd(alpha_bytes), _mm256_set1_pd(255.0));
        weighted_alpha = _mm256_mul_pd(w, alpha);
    }
    sums.red = _mm256_add_pd(sums.red, _mm256_mul_pd(weighted_alpha, red));
    sums.green = _mm256_add_pd(sums.green, _mm256_mul_pd(weighted_alpha, green));
    sums.blue = _mm256_add_pd(sums.blue, _mm256_mul_pd(weighted_alpha, blue));
    sums.alpha_weight = _mm256_add_pd(sums.alpha_weight, weighted_alpha);
    sums.weight = _mm256_add_pd(sums.weight, w);
}

inline bool any_weighed(__m256d w)
{
    return _mm256_movemask_pd(_mm256_cmp_pd(w, _mm256_setzero_pd(), _CMP_GT_OQ)) != 0;
}

// A left neighbour and the pixel right of it, both read in one 8-byte load a
// lane; a row no lane weighs is not read at all, a right neighbour no lane
// weighs not added.
inline void add_row(LaneSums& sums, SourceLanes const& source, __m256i offsets, __m256d left, __m256d right)
{
    bool const right_weighed = any_weighed(right);
    if (!right_weighed && !any_weighed(left)) {
        return;
    }
    alignas(32) std::int64_t at[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
    std::uint8_t const* const bytes = reinterpret_cast<std::uint8_t const*>(source.base);
    __m128i const low = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(bytes + at[0])),
        _mm_loadl_epi64(reinterpret_cast<__m128i const*>(bytes + at[1])));
    __m128i const high = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(bytes + at[2])),
        _mm_loadl_epi64(reinterpret_cast<__m128i const*>(bytes + at[3])));
    __m256i const pairs = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    __m256i const split = _mm256_permutevar8x32_epi32(pairs, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    add_neighbour(sums, _mm256_castsi256_si128(split), left);
    if (right_weighed) {
        add_neighbour(sums, _mm256_extracti128_si256(split, 1), right);
    }
}

// accumulate_bilinear for four positions. Its left column x0 is the floor of
// x, and its right min(x0 + 1, width - 1). Here the left column is at most
// width - 2, so the right one is always left + 1 and one load reads both:
// where x0 is width - 1, x is exactly that, the plain loop weighs x0 by
// 1 - 0 and the repeated column by 0, and here column width - 2 is weighed by
// 1 - 1 and width - 1 by 1, the same products in the same order with zeros
// between them.
inline void add_bilinear(LaneSums& sums, SourceLanes const& source, __m256d x, __m256d y)
{
    __m256d const zero = _mm256_setzero_pd();
    __m256d const one = _mm256_set1_pd(1.0);
    // max(0, v) then min(last, v) keep v where the plain clamp keeps it,
    // the sign of a zero included.
    x = _mm256_min_pd(source.last_x, _mm256_max_pd(zero, x));
    y = _mm256_min_pd(source.last_y, _mm256_max_pd(zero, y));
    __m128i const x0 = _mm_min_epi32(_mm256_cvttpd_epi32(_mm256_floor_pd(x)), source.last_left_column);
    __m128i const y0 = _mm256_cvttpd_epi32(_mm256_floor_pd(y));
    __m128i const y1 = _mm_min_epi32(_mm_add_epi32(y0, _mm_set1_epi32(1)), source.last_row);
    __m256d const fx = _mm256_sub_pd(x, _mm256_cvtepi32_pd(x0));
    __m256d const fy = _mm256_sub_pd(y, _mm256_cvtepi32_pd(y0));
    __m256d const gx = _mm256_sub_pd(one, fx);
    __m256d const gy = _mm256_sub_pd(one, fy);
    __m256i const column = _mm256_slli_epi64(_mm256_cvtepi32_epi64(x0), 2);
    __m256i const row0 = _mm256_mul_epu32(_mm256_cvtepi32_epi64(y0), source.stride);
    __m256i const row1 = _mm256_mul_epu32(_mm256_cvtepi32_epi64(y1), source.stride);
    add_row(sums, source, _mm256_add_epi64(row0, column), _mm256_mul_pd(gx, gy), _mm256_mul_pd(fx, gy));
    add_row(sums, source, _mm256_add_epi64(row1, column), _mm256_mul_pd(gx, fy), _mm256_mul_pd(fx, fy));
}

// std::round of values that are at least 0 and below 2^52, then at most 255:
// round_to_byte of the averages, which are never negative. v - trunc(v) is
// exact there, so a half rounds up as std::round rounds it, away from zero.
inline __m256d round_to_byte_lanes(__m256d v)
{
    __m256d const whole = _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    __m256d const half_or_more = _mm256_cmp_pd(_mm256_sub_pd(v, whole), _mm256_set1_pd(0.5), _CMP_GE_OQ);
    __m256d const rounded = _mm256_add_pd(whole, _mm256_and_pd(half_or_more, _mm256_set1_pd(1.0)));
    return _mm256_min_pd(rounded, _mm256_set1_pd(255.0));
}

// ColorAccumulator::store_average for four RGBA8 pixels: colour the
// alpha-weighted mean (0 where nothing visible was sampled), alpha the mean
// alpha (255 where nothing was).
void store_lanes(LaneSums const& sums, PixelRows const& out, int x, int y)
{
    __m256d const zero = _mm256_setzero_pd();
    __m256d const seen = _mm256_cmp_pd(sums.alpha_weight, _mm256_set1_pd(0.000001), _CMP_GT_OQ);
    auto channel = [&](__m256d sum) {
        __m256d const mean = round_to_byte_lanes(_mm256_div_pd(sum, sums.alpha_weight));
        return _mm256_cvttpd_epi32(_mm256_blendv_pd(zero, mean, seen));
    };
    __m256d const weighed = _mm256_cmp_pd(sums.weight, zero, _CMP_GT_OQ);
    __m256d const alpha
        = round_to_byte_lanes(_mm256_mul_pd(_mm256_div_pd(sums.alpha_weight, sums.weight), _mm256_set1_pd(255.0)));
    __m128i const pixels = _mm_or_si128(_mm_or_si128(channel(sums.red), _mm_slli_epi32(channel(sums.green), 8)),
        _mm_or_si128(_mm_slli_epi32(channel(sums.blue), 16),
            _mm_slli_epi32(_mm256_cvttpd_epi32(_mm256_blendv_pd(_mm256_set1_pd(255.0), alpha, weighed)), 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.at(x, y)), pixels);
}

__m256d lane_columns(int x)
{
    return _mm256_set_pd(double(x + 3), double(x + 2), double(x + 1), double(x));
}

int line_span(ConstPixelRows const& in, PixelRows const& out, int y, int x_begin, int x_end, LineSamples const& samples)
{
    SourceLanes const source = source_lanes(in);
    __m256d const row = _mm256_set1_pd(double(y));
    int x = x_begin;
    for (; x + 4 <= x_end; x += 4) {
        __m256d const columns = lane_columns(x);
        LaneSums sums = zero_sums();
        for (int k = 0; k < samples.count; ++k) {
            add_bilinear(sums, source, _mm256_add_pd(columns, _mm256_set1_pd(samples.along_x[k])),
                _mm256_sub_pd(row, _mm256_set1_pd(samples.along_y[k])));
        }
        store_lanes(sums, out, x, y);
    }
    return x;
}

int arc_span(ConstPixelRows const& in, PixelRows const& out, int y, int x_begin, int x_end, ArcSamples const& samples)
{
    SourceLanes const source = source_lanes(in);
    __m256d const centre_x = _mm256_set1_pd(samples.centre_x);
    __m256d const centre_y = _mm256_set1_pd(samples.centre_y);
    __m256d const dy = _mm256_set1_pd(double(y) - samples.centre_y);
    int x = x_begin;
    for (; x + 4 <= x_end; x += 4) {
        __m256d const dx = _mm256_sub_pd(lane_columns(x), centre_x);
        LaneSums sums = zero_sums();
        for (int m = 0; m < samples.count; ++m) {
            __m256d const c = _mm256_set1_pd(samples.cosines[m]);
            __m256d const s = _mm256_set1_pd(samples.sines[m]);
            __m256d const turned_x = _mm256_sub_pd(_mm256_add_pd(centre_x, _mm256_mul_pd(dx, c)), _mm256_mul_pd(dy, s));
            __m256d const turned_y = _mm256_add_pd(_mm256_add_pd(centre_y, _mm256_mul_pd(dx, s)), _mm256_mul_pd(dy, c));
            add_bilinear(sums, source, turned_x, turned_y);
        }
        store_lanes(sums, out, x, y);
    }
    return x;
}

} // namespace
} // namespace velmor

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace velmor {

LineArcLanes const* line_arc_lanes(ConstPixelRows const& in, PixelRows const& out)
{
    static LineArcLanes const lanes{line_span, arc_span};
    static bool const supported = __builtin_cpu_supports("avx2");
    bool const fits = in.channels == 4 && out.channels == 4 && in.data != nullptr && in.width >= 2
        && in.stride < (std::size_t(1) << 32);
    return supported && fits ? &lanes : nullptr;
}

} // namespace velmor

#else

namespace velmor {

LineArcLanes const* line_arc_lanes(ConstPixelRows const&, PixelRows const&)
{
    return nullptr;
}

} // namespace velmor

#endif
