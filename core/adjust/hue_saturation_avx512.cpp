// Hue/saturation eight colours at a time, compiled for AVX-512 (no FMA) and
// chosen at run time. Every lane runs the operations of the per-colour code
// in its order, with the branches as masked selects, so the bytes are those
// of the AVX2 and scalar roads. Packed three- and four-byte colours are read
// and written a vector at a time; other strides go byte by byte.
#include "core/adjust/hue_saturation_pairs.h"

// GCC 12's AVX-512 headers start some conversions from an undefined register
// that its own flow analysis then reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace velmor::detail::avx512 {

bool supported()
{
    static bool const has_avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
        && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx2");
    return has_avx512;
}

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw,avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw,avx2")
#endif

namespace {

// hue_to_channel(p, q, t) on eight lanes.
inline __m512d hue_to_channel(__m512d p, __m512d q, __m512d t)
{
    __m512d const zero = _mm512_setzero_pd();
    __m512d const one = _mm512_set1_pd(1.0);
    t = _mm512_mask_add_pd(t, _mm512_cmp_pd_mask(t, zero, _CMP_LT_OQ), t, one);
    t = _mm512_mask_sub_pd(t, _mm512_cmp_pd_mask(t, one, _CMP_GT_OQ), t, one);
    __m512d const q_p = _mm512_sub_pd(q, p);
    __m512d const rising = _mm512_add_pd(p, _mm512_mul_pd(_mm512_mul_pd(q_p, _mm512_set1_pd(6.0)), t));
    __m512d const falling = _mm512_add_pd(
        p, _mm512_mul_pd(_mm512_mul_pd(q_p, _mm512_sub_pd(_mm512_set1_pd(2.0 / 3.0), t)), _mm512_set1_pd(6.0)));
    __m512d v = p;
    v = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(t, _mm512_set1_pd(2.0 / 3.0), _CMP_LT_OQ), v, falling);
    v = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(t, _mm512_set1_pd(1.0 / 2.0), _CMP_LT_OQ), v, q);
    v = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(t, _mm512_set1_pd(1.0 / 6.0), _CMP_LT_OQ), v, rising);
    return v;
}

// clamp_byte(float(v * 255.0)) on eight lanes.
inline __m256i channel_bytes(__m512d v)
{
    __m256 const f = _mm512_cvtpd_ps(_mm512_mul_pd(v, _mm512_set1_pd(255.0)));
    __mmask8 const positive = _mm256_cmp_ps_mask(f, _mm256_setzero_ps(), _CMP_GT_OQ);
    __mmask8 const high = _mm256_cmp_ps_mask(f, _mm256_set1_ps(254.5f), _CMP_GE_OQ);
    __m256i whole = _mm256_cvttps_epi32(f);
    __m256 const fraction = _mm256_sub_ps(f, _mm256_cvtepi32_ps(whole));
    whole = _mm256_mask_add_epi32(
        whole, _mm256_cmp_ps_mask(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ), whole, _mm256_set1_epi32(1));
    whole = _mm256_mask_blend_epi32(high, whole, _mm256_set1_epi32(255));
    return _mm256_maskz_mov_epi32(positive, whole);
}

inline __m512d gather(double const* base, __m256i index)
{
    return _mm512_i32gather_pd(index, base, 8);
}

// The channels of eight colours as 32-bit lanes, and back.
struct Colors {
    __m256i r;
    __m256i g;
    __m256i b;
};

// The bytes of eight packed three-byte colours, and the colour bytes (not
// the fourth) of eight four-byte ones: masked loads and stores touch no
// other byte, so nothing past the last colour is read and alpha is never
// written.
constexpr __mmask32 three_byte_mask = 0x00FFFFFF;
constexpr __mmask32 four_byte_color_mask = 0x77777777;

// Lanes 0..3 of the first 128 bits hold the bytes 0..11 of the eight
// colours, lanes 4..7 the bytes 12..23, so each half is four whole colours.
inline __m256i spread_three_byte_halves(__m256i packed)
{
    return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 2, 2, 3, 4, 5, 5));
}

inline __m256i channel_of_halves(__m256i halves, int channel)
{
    char const c = char(channel);
    __m256i const pick = _mm256_setr_epi8(c, -1, -1, -1, char(c + 3), -1, -1, -1, char(c + 6), -1, -1, -1,
        char(c + 9), -1, -1, -1, c, -1, -1, -1, char(c + 3), -1, -1, -1, char(c + 6), -1, -1, -1, char(c + 9), -1,
        -1, -1);
    return _mm256_shuffle_epi8(halves, pick);
}

inline Colors load_colors(std::uint8_t const* p, std::size_t step)
{
    Colors colors{};
    __m256i const bytes = _mm256_set1_epi32(0xFF);
    if (step == 4) {
        __m256i const packed = _mm256_maskz_loadu_epi8(four_byte_color_mask, p);
        colors.r = _mm256_and_si256(packed, bytes);
        colors.g = _mm256_and_si256(_mm256_srli_epi32(packed, 8), bytes);
        colors.b = _mm256_srli_epi32(packed, 16);
        return colors;
    }
    if (step == 3) {
        __m256i const halves = spread_three_byte_halves(_mm256_maskz_loadu_epi8(three_byte_mask, p));
        colors.r = channel_of_halves(halves, 0);
        colors.g = channel_of_halves(halves, 1);
        colors.b = channel_of_halves(halves, 2);
        return colors;
    }
    auto at = [&](int lane, int channel) { return int(p[std::size_t(lane) * step + std::size_t(channel)]); };
    colors.r = _mm256_setr_epi32(at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(4, 0), at(5, 0), at(6, 0), at(7, 0));
    colors.g = _mm256_setr_epi32(at(0, 1), at(1, 1), at(2, 1), at(3, 1), at(4, 1), at(5, 1), at(6, 1), at(7, 1));
    colors.b = _mm256_setr_epi32(at(0, 2), at(1, 2), at(2, 2), at(3, 2), at(4, 2), at(5, 2), at(6, 2), at(7, 2));
    return colors;
}

inline void store_colors(std::uint8_t* p, std::size_t step, Colors const& colors)
{
    __m256i const joined = _mm256_or_si256(colors.r,
        _mm256_or_si256(_mm256_slli_epi32(colors.g, 8), _mm256_slli_epi32(colors.b, 16)));
    if (step == 4) {
        _mm256_mask_storeu_epi8(p, four_byte_color_mask, joined);
        return;
    }
    if (step == 3) {
        // Each half's four colours into its first twelve bytes, then the
        // halves side by side.
        __m256i const pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5,
            6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        __m256i const halves = _mm256_shuffle_epi8(joined, pack);
        __m256i const packed = _mm256_permutevar8x32_epi32(halves, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
        _mm256_mask_storeu_epi8(p, three_byte_mask, packed);
        return;
    }
    alignas(32) std::int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), joined);
    for (std::size_t lane = 0; lane < 8; ++lane) {
        std::uint8_t* const pixel = p + lane * step;
        pixel[0] = std::uint8_t(lanes[lane]);
        pixel[1] = std::uint8_t(lanes[lane] >> 8);
        pixel[2] = std::uint8_t(lanes[lane] >> 16);
    }
}

} // namespace

std::size_t hue_saturation_lanes(
    HueSaturationTables const& tables, std::uint8_t* base, std::size_t step, std::size_t first, std::size_t end)
{
    __m512d const shift = _mm512_set1_pd(tables.hue_shift);
    __m512d const saturation_delta = _mm512_set1_pd(tables.saturation_delta);
    __m512d const zero = _mm512_setzero_pd();
    __m512d const half = _mm512_set1_pd(0.5);
    __m512d const one = _mm512_set1_pd(1.0);
    __m512d const two = _mm512_set1_pd(2.0);
    __m512d const third = _mm512_set1_pd(1.0 / 3.0);
    // std::clamp(v, 0.0, 1.0), which keeps a -0.0 as it is.
    auto clamp_unit = [&](__m512d v) {
        v = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(v, zero, _CMP_LT_OQ), v, zero);
        return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(one, v, _CMP_LT_OQ), v, one);
    };
    std::size_t n = first;
    for (; n + 8 <= end; n += 8) {
        std::uint8_t* const p = base + n * step;
        Colors colors = load_colors(p, step);
        __m256i const high = _mm256_max_epi32(_mm256_max_epi32(colors.r, colors.g), colors.b);
        __m512d const rd = gather(tables.unit, colors.r);
        __m512d const gd = gather(tables.unit, colors.g);
        __m512d const bd = gather(tables.unit, colors.b);
        // The unit table never falls as the byte rises, so its largest value
        // among the three is the largest byte's.
        __m512d const mx = _mm512_max_pd(_mm512_max_pd(rd, gd), bd);
        __m512d const mn = _mm512_min_pd(_mm512_min_pd(rd, gd), bd);
        __m512d const range = _mm512_sub_pd(mx, mn);
        __mmask8 const coloured = _mm512_cmp_pd_mask(range, zero, _CMP_GT_OQ);

        // The pair's lightness, saturation and mixing levels (dividing by
        // 2.0 and multiplying by 0.5 round alike).
        __m512d const sum = _mm512_add_pd(mx, mn);
        __m512d const l = _mm512_mul_pd(sum, half);
        __mmask8 const light = _mm512_cmp_pd_mask(l, half, _CMP_GT_OQ);
        __m512d const denominator = _mm512_mask_blend_pd(light, sum, _mm512_sub_pd(_mm512_sub_pd(two, mx), mn));
        __m512d const s = _mm512_maskz_div_pd(coloured, range, denominator);
        __m512d const s2 = clamp_unit(_mm512_add_pd(s, saturation_delta));
        __m512d const ql = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(l, half, _CMP_LT_OQ),
            _mm512_sub_pd(_mm512_add_pd(l, s2), _mm512_mul_pd(l, s2)), _mm512_mul_pd(l, _mm512_add_pd(one, s2)));
        __m512d const pl = _mm512_sub_pd(_mm512_mul_pd(two, l), ql);

        __mmask8 const r_high = _mm256_cmpeq_epi32_mask(colors.r, high);
        __mmask8 const g_high = _mm256_cmpeq_epi32_mask(colors.g, high);
        __m512d const wrap = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(gd, bd, _CMP_LT_OQ), _mm512_set1_pd(6.0));
        __m512d difference = _mm512_sub_pd(rd, gd);
        difference = _mm512_mask_blend_pd(g_high, difference, _mm512_sub_pd(bd, rd));
        difference = _mm512_mask_blend_pd(r_high, difference, _mm512_sub_pd(gd, bd));
        __m512d offset = _mm512_mask_blend_pd(g_high, _mm512_set1_pd(4.0), _mm512_set1_pd(2.0));
        offset = _mm512_mask_blend_pd(r_high, offset, wrap);
        __m512d const h = _mm512_maskz_div_pd(
            coloured, _mm512_add_pd(_mm512_div_pd(difference, range), offset), _mm512_set1_pd(6.0));
        __m512d h2 = _mm512_add_pd(h, shift);
        h2 = _mm512_sub_pd(h2, _mm512_roundscale_pd(h2, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));

        colors.r = channel_bytes(hue_to_channel(pl, ql, _mm512_add_pd(h2, third)));
        colors.g = channel_bytes(hue_to_channel(pl, ql, h2));
        colors.b = channel_bytes(hue_to_channel(pl, ql, _mm512_sub_pd(h2, third)));
        store_colors(p, step, colors);
    }
    return n - first;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

} // namespace velmor::detail::avx512

#else

namespace velmor::detail::avx512 {

bool supported()
{
    return false;
}

std::size_t hue_saturation_lanes(HueSaturationTables const&, std::uint8_t*, std::size_t, std::size_t, std::size_t)
{
    return 0;
}

} // namespace velmor::detail::avx512

#endif
