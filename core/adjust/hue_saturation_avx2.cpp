// Hue/saturation four colours at a time, compiled for AVX2 (no FMA) and
// chosen at run time. Every lane runs the operations of the per-colour code
// in its order, with the branches as selects, so the bytes are the same.
#include "core/adjust/hue_saturation_pairs.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace velmor::detail::avx2 {

bool supported()
{
    static bool const has_avx2 = __builtin_cpu_supports("avx2");
    return has_avx2;
}

// Clang takes the instruction set as an attribute on every function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

inline __m256d select(__m256d mask, __m256d yes, __m256d no)
{
    return _mm256_blendv_pd(no, yes, mask);
}

// hue_to_channel(p, q, t) on four lanes.
inline __m256d hue_to_channel(__m256d p, __m256d q, __m256d t)
{
    __m256d const zero = _mm256_setzero_pd();
    __m256d const one = _mm256_set1_pd(1.0);
    t = select(_mm256_cmp_pd(t, zero, _CMP_LT_OQ), _mm256_add_pd(t, one), t);
    t = select(_mm256_cmp_pd(t, one, _CMP_GT_OQ), _mm256_sub_pd(t, one), t);
    __m256d const q_p = _mm256_sub_pd(q, p);
    __m256d const rising = _mm256_add_pd(p, _mm256_mul_pd(_mm256_mul_pd(q_p, _mm256_set1_pd(6.0)), t));
    __m256d const falling = _mm256_add_pd(
        p, _mm256_mul_pd(_mm256_mul_pd(q_p, _mm256_sub_pd(_mm256_set1_pd(2.0 / 3.0), t)), _mm256_set1_pd(6.0)));
    __m256d v = p;
    v = select(_mm256_cmp_pd(t, _mm256_set1_pd(2.0 / 3.0), _CMP_LT_OQ), falling, v);
    v = select(_mm256_cmp_pd(t, _mm256_set1_pd(1.0 / 2.0), _CMP_LT_OQ), q, v);
    v = select(_mm256_cmp_pd(t, _mm256_set1_pd(1.0 / 6.0), _CMP_LT_OQ), rising, v);
    return v;
}

// clamp_byte(float(v * 255.0)) on four lanes.
inline __m128i channel_bytes(__m256d v)
{
    __m128 const f = _mm256_cvtpd_ps(_mm256_mul_pd(v, _mm256_set1_pd(255.0)));
    __m128 const positive = _mm_cmpgt_ps(f, _mm_setzero_ps());
    __m128 const high = _mm_cmpge_ps(f, _mm_set1_ps(254.5f));
    __m128i whole = _mm_cvttps_epi32(f);
    __m128 const fraction = _mm_sub_ps(f, _mm_cvtepi32_ps(whole));
    whole = _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(fraction, _mm_set1_ps(0.5f))));
    whole = _mm_blendv_epi8(whole, _mm_set1_epi32(255), _mm_castps_si128(high));
    return _mm_and_si128(_mm_castps_si128(positive), whole);
}

// A full gather; the masked form names its start value, which keeps GCC
// from warning about the undefined one of the plain form.
inline __m256d gather(double const* base, __m128i index)
{
    __m256d const all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), base, index, all, 8);
}

} // namespace

std::size_t hue_saturation_lanes(
    HueSaturationTables const& tables, std::uint8_t* base, std::size_t step, std::size_t first, std::size_t end)
{
    double const* const pair_fields = reinterpret_cast<double const*>(tables.pairs);
    __m256d const shift = _mm256_set1_pd(tables.hue_shift);
    __m256d const zero = _mm256_setzero_pd();
    __m256d const third = _mm256_set1_pd(1.0 / 3.0);
    std::size_t n = first;
    for (; n + 4 <= end; n += 4) {
        std::uint8_t* const p0 = base + n * step;
        std::uint8_t* const p1 = p0 + step;
        std::uint8_t* const p2 = p1 + step;
        std::uint8_t* const p3 = p2 + step;
        __m128i const r = _mm_set_epi32(p3[0], p2[0], p1[0], p0[0]);
        __m128i const g = _mm_set_epi32(p3[1], p2[1], p1[1], p0[1]);
        __m128i const b = _mm_set_epi32(p3[2], p2[2], p1[2], p0[2]);
        __m128i const high = _mm_max_epi32(_mm_max_epi32(r, g), b);
        __m128i const low = _mm_min_epi32(_mm_min_epi32(r, g), b);
        // Two doubles per pair: the field index is twice the pair's place in
        // the triangle, high * (high + 1) + 2 * low.
        __m128i const field
            = _mm_add_epi32(_mm_mullo_epi32(high, _mm_add_epi32(high, _mm_set1_epi32(1))), _mm_slli_epi32(low, 1));
        __m256d const p = gather(pair_fields, field);
        __m256d const q = gather(pair_fields + 1, field);
        __m256d const rd = gather(tables.unit, r);
        __m256d const gd = gather(tables.unit, g);
        __m256d const bd = gather(tables.unit, b);
        // The unit table never falls as the byte rises, so its largest value
        // among the three is the largest byte's.
        __m256d const range
            = _mm256_sub_pd(_mm256_max_pd(_mm256_max_pd(rd, gd), bd), _mm256_min_pd(_mm256_min_pd(rd, gd), bd));

        __m256d const r_high = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(r, high)));
        __m256d const g_high = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(g, high)));
        __m256d const wrap = select(_mm256_cmp_pd(gd, bd, _CMP_LT_OQ), _mm256_set1_pd(6.0), zero);
        __m256d const difference = select(r_high, _mm256_sub_pd(gd, bd),
            select(g_high, _mm256_sub_pd(bd, rd), _mm256_sub_pd(rd, gd)));
        __m256d const offset = select(r_high, wrap, select(g_high, _mm256_set1_pd(2.0), _mm256_set1_pd(4.0)));
        __m256d h = _mm256_div_pd(_mm256_add_pd(_mm256_div_pd(difference, range), offset), _mm256_set1_pd(6.0));
        h = select(_mm256_cmp_pd(range, zero, _CMP_GT_OQ), h, zero);
        __m256d h2 = _mm256_add_pd(h, shift);
        h2 = _mm256_sub_pd(h2, _mm256_floor_pd(h2));

        __m128i const out[3] = {channel_bytes(hue_to_channel(p, q, _mm256_add_pd(h2, third))),
            channel_bytes(hue_to_channel(p, q, h2)), channel_bytes(hue_to_channel(p, q, _mm256_sub_pd(h2, third)))};
        alignas(16) std::int32_t bytes[3][4];
        for (int c = 0; c < 3; ++c) {
            _mm_store_si128(reinterpret_cast<__m128i*>(bytes[c]), out[c]);
        }
        std::uint8_t* const pixels[4] = {p0, p1, p2, p3};
        for (int lane = 0; lane < 4; ++lane) {
            pixels[lane][0] = std::uint8_t(bytes[0][lane]);
            pixels[lane][1] = std::uint8_t(bytes[1][lane]);
            pixels[lane][2] = std::uint8_t(bytes[2][lane]);
        }
    }
    return n - first;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

} // namespace velmor::detail::avx2

#else

namespace velmor::detail::avx2 {

bool supported()
{
    return false;
}

std::size_t hue_saturation_lanes(HueSaturationTables const&, std::uint8_t*, std::size_t, std::size_t, std::size_t)
{
    return 0;
}

} // namespace velmor::detail::avx2

#endif
