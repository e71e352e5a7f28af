// The weighted-rows kernels compiled for AVX2 (no FMA): the same operations
// in the same order as the plain build, four doubles to a register.
#include "filters/photoshop/weighted_rows.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Clang takes the instruction set as an attribute on every function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace velmor::photoshop_detail {
namespace {
#define WEIGHTED_ROWS_GROUPS 8
#include "filters/photoshop/weighted_rows_body.h"
#undef WEIGHTED_ROWS_GROUPS

// Two pixels' quotients, as unpremultiply_body works them out lane by lane:
// the same single-precision operations, so the same bytes.
__m256i unpremultiplied_pair(__m256i q)
{
    __m256i const a = _mm256_shuffle_epi32(q, 0xff);
    __m256 const divisor = _mm256_max_ps(_mm256_cvtepi32_ps(a), _mm256_set1_ps(1.0f));
    __m256 t = _mm256_add_ps(
        _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(q, _mm256_set1_epi32(255))), divisor), _mm256_set1_ps(0.5f));
    t = _mm256_min_ps(t, _mm256_set1_ps(255.0f));
    __m256i whole = _mm256_cvttps_epi32(t);
    whole = _mm256_andnot_si256(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()), whole);
    return _mm256_blend_epi32(whole, q, 0x88);
}

// Eight pixels a step from one 32-byte load: four independent divisions in
// flight instead of a lane-by-lane gather and one division waiting on it.
void unpremultiply_avx2(std::uint8_t const* in, std::uint8_t* out, int pixels)
{
    int x = 0;
    for (; x + 8 <= pixels; x += 8) {
        __m256i const bytes = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(in + std::size_t(x) * 4));
        __m128i const low = _mm256_castsi256_si128(bytes);
        __m128i const high = _mm256_extracti128_si256(bytes, 1);
        __m256i const p01 = unpremultiplied_pair(_mm256_cvtepu8_epi32(low));
        __m256i const p23 = unpremultiplied_pair(_mm256_cvtepu8_epi32(_mm_srli_si128(low, 8)));
        __m256i const p45 = unpremultiplied_pair(_mm256_cvtepu8_epi32(high));
        __m256i const p67 = unpremultiplied_pair(_mm256_cvtepu8_epi32(_mm_srli_si128(high, 8)));
        // The packs work within 128-bit halves; the permute puts the
        // pixels back in order.
        __m256i const words = _mm256_packs_epi32(_mm256_permute2x128_si256(p01, p45, 0x20),
            _mm256_permute2x128_si256(p01, p45, 0x31));
        __m256i const words2 = _mm256_packs_epi32(_mm256_permute2x128_si256(p23, p67, 0x20),
            _mm256_permute2x128_si256(p23, p67, 0x31));
        __m256i const packed = _mm256_packus_epi16(words, words2);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(x) * 4), packed);
    }
    unpremultiply_body(in + std::size_t(x) * 4, out + std::size_t(x) * 4, pixels - x);
}

// weighted_sum_pair_body's sums with its accumulators in named registers
// (arrays of vectors end up on the stack), 32 sums of each row a step; the
// rest go the plain body's way. Each product is added as there, tap by tap.
void weighted_sum_pair_avx2(
    float const* weights, int taps, float const* const* rows, float* first, float* second, int count)
{
    int j = 0;
    for (; j + 32 <= count; j += 32) {
        __m256 a0 = _mm256_setzero_ps();
        __m256 a1 = a0;
        __m256 a2 = a0;
        __m256 a3 = a0;
        __m256 b0 = a0;
        __m256 b1 = a0;
        __m256 b2 = a0;
        __m256 b3 = a0;
        __m256 previous = a0;
        for (int k = 0; k <= taps; ++k) {
            float const* r = rows[k] + j;
            __m256 const x0 = _mm256_loadu_ps(r);
            __m256 const x1 = _mm256_loadu_ps(r + 8);
            __m256 const x2 = _mm256_loadu_ps(r + 16);
            __m256 const x3 = _mm256_loadu_ps(r + 24);
            if (k > 0) {
                b0 = _mm256_add_ps(b0, _mm256_mul_ps(previous, x0));
                b1 = _mm256_add_ps(b1, _mm256_mul_ps(previous, x1));
                b2 = _mm256_add_ps(b2, _mm256_mul_ps(previous, x2));
                b3 = _mm256_add_ps(b3, _mm256_mul_ps(previous, x3));
            }
            if (k < taps) {
                __m256 const w = _mm256_broadcast_ss(weights + k);
                a0 = _mm256_add_ps(a0, _mm256_mul_ps(w, x0));
                a1 = _mm256_add_ps(a1, _mm256_mul_ps(w, x1));
                a2 = _mm256_add_ps(a2, _mm256_mul_ps(w, x2));
                a3 = _mm256_add_ps(a3, _mm256_mul_ps(w, x3));
                previous = w;
            }
        }
        _mm256_storeu_ps(first + j, a0);
        _mm256_storeu_ps(first + j + 8, a1);
        _mm256_storeu_ps(first + j + 16, a2);
        _mm256_storeu_ps(first + j + 24, a3);
        _mm256_storeu_ps(second + j, b0);
        _mm256_storeu_ps(second + j + 8, b1);
        _mm256_storeu_ps(second + j + 16, b2);
        _mm256_storeu_ps(second + j + 24, b3);
    }
    if (j < count) {
        float const* shifted[64];
        if (taps + 1 <= 64) {
            for (int k = 0; k <= taps; ++k) {
                shifted[k] = rows[k] + j;
            }
            weighted_sum_pair_body(weights, taps, shifted, first + j, second + j, count - j);
        } else {
            weighted_sum_body(weights, taps, rows, first, count);
            weighted_sum_body(weights, taps, rows + 1, second, count);
        }
    }
}

// quantise_body's steps (the same comparisons, so the same bytes and flags)
// on 32 values a step, packed to bytes in three packs and one permute, and
// the flags packed only for the rare runs that hold one.
bool quantise_avx2(float const* in, std::uint8_t* out, std::uint8_t* near, int count, float margin)
{
    __m256 const half = _mm256_set1_ps(0.5f);
    __m256 const top = _mm256_set1_ps(255.5f);
    __m256 const low = _mm256_set1_ps(margin);
    __m256 const high = _mm256_set1_ps(1.0f - margin);
    __m256i const order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    __m256i any = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i whole[4];
        __m256i flagged[4];
        for (int g = 0; g < 4; ++g) {
            __m256 const t = _mm256_add_ps(_mm256_loadu_ps(in + i + 8 * g), half);
            // max(a, b) is a > b ? a : b and min(a, b) a < b ? a : b, as the
            // plain steps clamp.
            __m256 const clamped = _mm256_min_ps(top, _mm256_max_ps(half, t));
            whole[g] = _mm256_cvttps_epi32(clamped);
            __m256 const fraction = _mm256_sub_ps(clamped, _mm256_cvtepi32_ps(whole[g]));
            flagged[g] = _mm256_castps_si256(
                _mm256_or_ps(_mm256_cmp_ps(fraction, low, _CMP_LT_OQ), _mm256_cmp_ps(fraction, high, _CMP_GT_OQ)));
        }
        __m256i const bytes = _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(_mm256_packs_epi32(whole[0], whole[1]), _mm256_packs_epi32(whole[2], whole[3])), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
        __m256i const run = _mm256_or_si256(_mm256_or_si256(flagged[0], flagged[1]), _mm256_or_si256(flagged[2], flagged[3]));
        __m256i near_bytes = _mm256_setzero_si256();
        if (!_mm256_testz_si256(run, run)) {
            any = _mm256_or_si256(any, run);
            __m256i const one = _mm256_set1_epi32(1);
            near_bytes = _mm256_permutevar8x32_epi32(
                _mm256_packus_epi16(
                    _mm256_packs_epi32(_mm256_and_si256(flagged[0], one), _mm256_and_si256(flagged[1], one)),
                    _mm256_packs_epi32(_mm256_and_si256(flagged[2], one), _mm256_and_si256(flagged[3], one))),
                order);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(near + i), near_bytes);
    }
    bool const rest = quantise_body(in + i, out + i, near + i, count - i, margin);
    return rest || !_mm256_testz_si256(any, any);
}

// premultiply_body's products, in its order, on eight pixels a step.
void premultiply_avx2(std::uint8_t const* in, float* out, int pixels)
{
    __m256 const scale = _mm256_set1_ps(1.0f / 255.0f);
    int x = 0;
    for (; x + 8 <= pixels; x += 8) {
        __m256i const bytes = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(in + std::size_t(x) * 4));
        __m128i const halves[2] = {_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)};
        for (int h = 0; h < 2; ++h) {
            for (int pair = 0; pair < 2; ++pair) {
                __m128i const eight = pair == 0 ? halves[h] : _mm_srli_si128(halves[h], 8);
                __m256 const v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(eight));
                __m256 const a = _mm256_permute_ps(v, 0xff);
                __m256 const colours = _mm256_mul_ps(_mm256_mul_ps(a, v), scale);
                _mm256_storeu_ps(out + std::size_t(x + 4 * h + 2 * pair) * 4, _mm256_blend_ps(colours, v, 0x88));
            }
        }
    }
    premultiply_body(in + std::size_t(x) * 4, out + std::size_t(x) * 4, pixels - x);
}
} // namespace
} // namespace velmor::photoshop_detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace velmor::photoshop_detail::weighted_rows_builds {
WeightedRowsKernels const* avx2()
{
    static WeightedRowsKernels const kernels{"avx2", weighted_sum_body, weighted_sum_pair_avx2, widen_body,
        quantise_avx2, recursive_body, quantise_doubles_body, unpremultiply_avx2, premultiply_avx2};
    static bool const supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
}
} // namespace velmor::photoshop_detail::weighted_rows_builds

#else

namespace velmor::photoshop_detail::weighted_rows_builds {
WeightedRowsKernels const* avx2()
{
    return nullptr;
}
} // namespace velmor::photoshop_detail::weighted_rows_builds

#endif
