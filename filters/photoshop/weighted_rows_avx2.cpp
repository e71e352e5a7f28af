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
    static WeightedRowsKernels const kernels{"avx2", weighted_sum_body, widen_body, quantise_body, recursive_body,
        unpremultiply_avx2};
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
