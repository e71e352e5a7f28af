#pragma once

// The four-lane helpers of the resampler's AVX2 + FMA rows: cubic weights,
// clamps, the rounding of sums to bytes and the writing of them, and the
// premultiplied taps of single pixels. Each lane takes the scalar rows'
// operations in their order, so the bytes match the plain rows'. Inline and
// built for that processor only: callers choose these rows at run time.
// The scalar names the comments compare against (SourceSampler,
// rounded_byte, PremultipliedWindow) are source_sampler.h's and
// premultiplied_window.h's.

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace velmor::ui::transform_lanes {

// Which lanes lie within a cell's unit range, with the inversion's margin.
__attribute__((target("avx2,fma"))) inline __m256d within_cell_lanes(__m256d v)
{
    return _mm256_and_pd(_mm256_cmp_pd(v, _mm256_set1_pd(-1e-9), _CMP_GE_OQ),
        _mm256_cmp_pd(v, _mm256_set1_pd(1.000000001), _CMP_LE_OQ));
}

// std::clamp(v, lo, hi): lo where v < lo, hi where hi < v, else v itself
// (a zero keeps its sign, which a max or min instruction would not).
__attribute__((target("avx2,fma"))) inline __m256d clamp_lanes(__m256d v, __m256d lo, __m256d hi)
{
    v = _mm256_blendv_pd(v, lo, _mm256_cmp_pd(v, lo, _CMP_LT_OQ));
    return _mm256_blendv_pd(v, hi, _mm256_cmp_pd(hi, v, _CMP_LT_OQ));
}

__attribute__((target("avx2,fma"))) inline __m256d abs_lanes(__m256d v)
{
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
}

// SourceSampler's cubic convolution on its two pieces, for four distances
// at once: within one, and from one to two.
__attribute__((target("avx2,fma"))) inline __m256d cubic_near_lanes(__m256d t)
{
    return _mm256_add_pd(
        _mm256_sub_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(1.5), t), t), t),
            _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.5), t), t)),
        _mm256_set1_pd(1.0));
}

__attribute__((target("avx2,fma"))) inline __m256d cubic_far_lanes(__m256d t)
{
    return _mm256_add_pd(
        _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(-0.5), t), t), t),
                          _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.5), t), t)),
            _mm256_mul_pd(_mm256_set1_pd(4.0), t)),
        _mm256_set1_pd(2.0));
}

// SourceSampler::cubic_weights(x, c) for four positions whose taps all lie
// inside the source, `first` holding c = floor(x - 0.5) >= 1 as a double.
// There x - 0.5 lies in [c, c + 1) and its distance to a whole-numbered tap
// is exact, so the outer taps lie at 1 to 2 and the inner ones at 0 to 1;
// at exactly 1 or 2 both pieces give the kernel's zero. Each weight
// therefore takes its own piece, with no comparison or blend.
// The four distances |x - 0.5 - (c - 1 + k)| come from the one fraction
// f = x - 0.5 - c as 1 + f, f, 1 - f and 2 - f: with c >= 1, f is a whole
// multiple of the position's unit in the last place, which is at least
// 2^-52, so every one of them is exact, the same double the sampler's
// subtraction and absolute value give.
__attribute__((target("avx2,fma"))) inline void interior_cubic_weights_lanes(
    __m256d x, __m256d first, __m256d (&w)[4])
{
    __m256d const one = _mm256_set1_pd(1.0);
    __m256d const fraction = _mm256_sub_pd(_mm256_sub_pd(x, _mm256_set1_pd(0.5)), first);
    w[0] = cubic_far_lanes(_mm256_add_pd(one, fraction));
    w[1] = cubic_near_lanes(fraction);
    w[2] = cubic_near_lanes(_mm256_sub_pd(one, fraction));
    w[3] = cubic_far_lanes(_mm256_sub_pd(_mm256_set1_pd(2.0), fraction));
}

// rounded_byte for the four lanes, as doubles: the same clamp, truncation
// and half-away-from-zero step, all exact in doubles this small.
__attribute__((target("avx2,fma"))) inline __m128i rounded_bytes_lanes(__m256d value)
{
    __m256d const v = clamp_lanes(value, _mm256_set1_pd(-1.0), _mm256_set1_pd(256.0));
    __m256d const truncated = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(v));
    __m256d const fraction = _mm256_sub_pd(v, truncated);
    __m256d const up = _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(0.5), _CMP_GE_OQ), _mm256_set1_pd(1.0));
    __m256d const down
        = _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(-0.5), _CMP_LE_OQ), _mm256_set1_pd(1.0));
    __m256d const rounded = _mm256_sub_pd(_mm256_add_pd(truncated, up), down);
    __m256d const held = _mm256_min_pd(_mm256_max_pd(rounded, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
    return _mm256_cvttpd_epi32(held);
}

// rounded_byte of four lanes, as the doubles 0 .. 255: truncation toward
// zero, a half away from it, then the byte's range. Below zero every value
// ends at 0 and above 255 at 255, as rounded_byte's clamps give; a NaN ends
// at 0 too (the maximum takes its zero operand).
__attribute__((target("avx2,fma"))) inline __m256d rounded_byte_values_lanes(__m256d v)
{
    __m256d const truncated = _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    __m256d const half_up = _mm256_cmp_pd(_mm256_sub_pd(v, truncated), _mm256_set1_pd(0.5), _CMP_GE_OQ);
    __m256d const rounded = _mm256_add_pd(truncated, _mm256_and_pd(half_up, _mm256_set1_pd(1.0)));
    return _mm256_min_pd(_mm256_max_pd(rounded, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
}

// write_sample_lanes of four neighbouring pixels at once (lane l of `mask`
// set: pixel l is written from sums[l]): the channels are turned into one
// register each, so the alpha, the three quotients by it and their rounding
// take one instruction for the four pixels instead of one for each.
__attribute__((target("avx2,fma"))) inline void write_four_samples_lanes(unsigned char* pixels, __m256d const (&sums)[4], int mask)
{
    __m256d const low01 = _mm256_unpacklo_pd(sums[0], sums[1]);
    __m256d const high01 = _mm256_unpackhi_pd(sums[0], sums[1]);
    __m256d const low23 = _mm256_unpacklo_pd(sums[2], sums[3]);
    __m256d const high23 = _mm256_unpackhi_pd(sums[2], sums[3]);
    __m256d const red = _mm256_permute2f128_pd(low01, low23, 0x20);
    __m256d const blue = _mm256_permute2f128_pd(low01, low23, 0x31);
    __m256d const green = _mm256_permute2f128_pd(high01, high23, 0x20);
    __m256d const alpha = rounded_byte_values_lanes(_mm256_permute2f128_pd(high01, high23, 0x31));
    __m256d const shown = _mm256_cmp_pd(alpha, _mm256_setzero_pd(), _CMP_GT_OQ);
    __m256d const scale = _mm256_set1_pd(255.0);
    auto channel = [&](__m256d value) __attribute__((target("avx2,fma"))) {
        __m256d const straight = rounded_byte_values_lanes(_mm256_div_pd(_mm256_mul_pd(value, scale), alpha));
        return _mm256_cvttpd_epi32(_mm256_and_pd(straight, shown));
    };
    __m128i const packed = _mm_or_si128(_mm_or_si128(channel(red), _mm_slli_epi32(channel(green), 8)),
        _mm_or_si128(_mm_slli_epi32(channel(blue), 16), _mm_slli_epi32(_mm256_cvttpd_epi32(alpha), 24)));
    if (mask == 0xf) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), packed);
        return;
    }
    alignas(16) std::uint32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), packed);
    for (int l = 0; l < 4; ++l) {
        if ((mask >> l & 1) != 0) {
            std::memcpy(pixels + 4 * l, &values[l], 4);
        }
    }
}

// Which of four lanes (bits) have the taps of columns c - 1 .. c + 2 and
// rows d - 1 .. d + 2 inside the columns [x0, x1) and rows [y0, y1): the
// tests of SourceSampler::interior and PremultipliedWindow::holds, four at once.
__attribute__((target("avx2,fma"))) inline int taps_inside_lanes(__m128i c, __m128i d, int x0, int y0, int x1, int y1)
{
    __m128i const inside = _mm_and_si128(
        _mm_and_si128(_mm_cmpgt_epi32(c, _mm_set1_epi32(x0)), _mm_cmpgt_epi32(d, _mm_set1_epi32(y0))),
        _mm_and_si128(_mm_cmpgt_epi32(_mm_set1_epi32(x1 - 2), c), _mm_cmpgt_epi32(_mm_set1_epi32(y1 - 2), d)));
    return _mm_movemask_ps(_mm_castsi128_ps(inside));
}

// One straight RGBA8888 pixel as its premultiplied tap: premultiply_pixels_lanes
// of a single pixel, the table's doubles.
__attribute__((target("avx2,fma"))) inline __m256d premultiplied_tap_lanes(unsigned char const* p)
{
    std::uint32_t bytes;
    std::memcpy(&bytes, p, 4);
    __m256d const channels = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(bytes))));
    __m256d const alpha = _mm256_permute4x64_pd(channels, 0xff);
    __m256d const product = _mm256_mul_pd(channels, alpha);
    __m256d const reciprocal = _mm256_set1_pd(1.0 / 255.0);
    __m256d const guess = _mm256_mul_pd(product, reciprocal);
    __m256d const remainder = _mm256_fnmadd_pd(guess, _mm256_set1_pd(255.0), product);
    __m256d const quotient = _mm256_fmadd_pd(remainder, reciprocal, guess);
    return _mm256_blend_pd(quotient, channels, 0b1000);
}

} // namespace velmor::ui::transform_lanes

#endif
