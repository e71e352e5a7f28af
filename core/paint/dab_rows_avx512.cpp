// The sampled-tip strength row compiled for AVX-512 (no FMA), chosen at run
// time when the processor has it: eight pixels a step through the same IEEE
// operations in the same order as the AVX2, SSE2 and scalar code, so every
// build writes the same bytes. The round dab and the blend stay on AVX2.
#include "core/paint/dab_rows_kernels.h"

// GCC 12's AVX-512 headers start some conversions from an undefined register
// that its own flow analysis then reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq,avx512vl,avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx2")
#endif

namespace velmor::detail::avx512 {

int tip_strength_lanes(TipSampling const& tip, double dy, int from, int count, float* out)
{
    __m512d const v_x = _mm512_set1_pd(tip.x);
    __m512d const v_c = _mm512_set1_pd(tip.cos_angle);
    __m512d const v_neg_s = _mm512_set1_pd(-tip.sin_angle);
    __m512d const v_along = _mm512_set1_pd(tip.along);
    __m512d const v_across = _mm512_set1_pd(tip.across);
    __m512d const v_cx = _mm512_set1_pd(tip.center_x);
    __m512d const v_cy = _mm512_set1_pd(tip.center_y);
    __m512d const s_dy = _mm512_set1_pd(tip.sin_angle * dy);
    __m512d const c_dy = _mm512_set1_pd(tip.cos_angle * dy);
    __m512d const half = _mm512_set1_pd(0.5);
    __m512d const minus_one = _mm512_set1_pd(-1.0);
    __m512d const one = _mm512_set1_pd(1.0);
    __m512d const v_w = _mm512_set1_pd(double(tip.width));
    __m512d const v_h = _mm512_set1_pd(double(tip.height));
    __m512d const v255 = _mm512_set1_pd(255.0);
    __m256 const opacity = _mm256_set1_ps(tip.opacity_scale);
    __m256i const steps = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    __m256i const one_i = _mm256_set1_epi32(1);
    __m256i const stride = _mm256_set1_epi32(tip.padded_width);
    __m256i const byte_mask = _mm256_set1_epi32(0xFF);
    int n = 0;
    for (; n + 8 <= count; n += 8) {
        __m512d const dx = _mm512_sub_pd(_mm512_cvtepi32_pd(_mm256_add_epi32(_mm256_set1_epi32(from + n), steps)), v_x);
        __m512d const sx = _mm512_sub_pd(
            _mm512_add_pd(_mm512_mul_pd(v_along, _mm512_add_pd(_mm512_mul_pd(v_c, dx), s_dy)), v_cx), half);
        __m512d const sy = _mm512_sub_pd(
            _mm512_add_pd(v_cy, _mm512_mul_pd(v_across, _mm512_add_pd(_mm512_mul_pd(v_neg_s, dx), c_dy))), half);
        __mmask8 const in_range = _mm512_cmp_pd_mask(sx, minus_one, _CMP_GE_OQ) & _mm512_cmp_pd_mask(sx, v_w, _CMP_LT_OQ)
            & _mm512_cmp_pd_mask(sy, minus_one, _CMP_GE_OQ) & _mm512_cmp_pd_mask(sy, v_h, _CMP_LT_OQ);
        if (in_range == 0) {
            _mm256_storeu_ps(out + n, _mm256_setzero_ps());
            continue;
        }
        // Out-of-range lanes read the padded tip's corner and are zeroed at
        // the end; taps off the tip read the zero border.
        __m512d const fsx = _mm512_roundscale_pd(_mm512_maskz_mov_pd(in_range, sx), _MM_FROUND_TO_NEG_INF);
        __m512d const fsy = _mm512_roundscale_pd(_mm512_maskz_mov_pd(in_range, sy), _MM_FROUND_TO_NEG_INF);
        __m512d const fx = _mm512_sub_pd(sx, fsx);
        __m512d const fy = _mm512_sub_pd(sy, fsy);
        __m256i const index = _mm256_add_epi32(
            _mm256_mullo_epi32(_mm256_add_epi32(_mm512_cvttpd_epi32(fsy), one_i), stride),
            _mm256_add_epi32(_mm512_cvttpd_epi32(fsx), one_i));
        __m256i left_upper;
        __m256i right_upper;
        __m256i left_lower;
        __m256i right_lower;
        int const first_index = _mm256_cvtsi256_si32(index);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(index, _mm256_add_epi32(_mm256_set1_epi32(first_index), steps)))
            == -1) {
            // Taps of neighbouring pixels side by side, as an unturned tip
            // at its own size has them: the same bytes the gathers below
            // read, as two runs of nine.
            std::uint8_t const* const up = tip.padded + first_index;
            std::uint8_t const* const down = up + tip.padded_width;
            left_upper = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(up)));
            right_upper = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(up + 1)));
            left_lower = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(down)));
            right_lower = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(down + 1)));
        } else {
            // One four-byte gather a row of taps: its first byte is the left
            // tap, its second the right one.
            __m256i const upper = _mm256_i32gather_epi32(reinterpret_cast<int const*>(tip.padded), index, 1);
            __m256i const lower = _mm256_i32gather_epi32(
                reinterpret_cast<int const*>(tip.padded), _mm256_add_epi32(index, stride), 1);
            left_upper = _mm256_and_si256(upper, byte_mask);
            right_upper = _mm256_and_si256(_mm256_srli_epi32(upper, 8), byte_mask);
            left_lower = _mm256_and_si256(lower, byte_mask);
            right_lower = _mm256_and_si256(_mm256_srli_epi32(lower, 8), byte_mask);
        }
        if (_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(left_upper, right_upper),
                                   _mm256_or_si256(left_lower, right_lower)),
                _mm256_set1_epi32(-1))) {
            // No tap has coverage (the tip's empty corners): every product
            // below is +0, and so is the strength.
            _mm256_storeu_ps(out + n, _mm256_setzero_ps());
            continue;
        }
        __m512d const p00 = _mm512_cvtepi32_pd(left_upper);
        __m512d const p10 = _mm512_cvtepi32_pd(right_upper);
        __m512d const p01 = _mm512_cvtepi32_pd(left_lower);
        __m512d const p11 = _mm512_cvtepi32_pd(right_lower);
        __m512d const gx = _mm512_sub_pd(one, fx);
        __m512d const gy = _mm512_sub_pd(one, fy);
        __m512d blended = _mm512_mul_pd(_mm512_mul_pd(gx, gy), p00);
        blended = _mm512_add_pd(blended, _mm512_mul_pd(_mm512_mul_pd(fx, gy), p10));
        blended = _mm512_add_pd(blended, _mm512_mul_pd(_mm512_mul_pd(gx, fy), p01));
        blended = _mm512_add_pd(blended, _mm512_mul_pd(_mm512_mul_pd(fx, fy), p11));
        __m256 const coverage = _mm512_cvtpd_ps(_mm512_maskz_mov_pd(in_range, _mm512_div_pd(blended, v255)));
        __m256 const positive = _mm256_cmp_ps(coverage, _mm256_setzero_ps(), _CMP_GT_OQ);
        _mm256_storeu_ps(out + n, _mm256_and_ps(positive, _mm256_mul_ps(opacity, coverage)));
    }
    return n;
}

} // namespace velmor::detail::avx512

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace velmor::detail::avx512 {

int tip_strength_lanes(TipSampling const&, double, int, int, float*)
{
    return 0;
}

} // namespace velmor::detail::avx512

#endif
