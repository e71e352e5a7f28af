// The dab row kernels compiled for AVX2 (no FMA), chosen at run time when the
// processor has it. Wider lanes run the same IEEE operations in the same
// order as the SSE2 and scalar code, so every build writes the same bytes.
#include "core/paint/dab_rows_kernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>

// Clang takes the instruction set as an attribute on every function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace velmor::detail::avx2 {

// The SSE2 kernel's steps with four doubles at a time. It returns the largest multiple of 4 not
// above count, and round_dab_coverage_row computes the remaining pixels. Multiplications and
// additions stay separate, because a fused operation rounds once instead of twice and could change
// the result.
int round_coverage_lanes(DiscEdge const& edge, double cx, double dy2, int from, int count, float* out)
{
    __m256d const v_rr = _mm256_set1_pd(edge.rr);
    __m256d const v_dy2 = _mm256_set1_pd(dy2);
    __m256d const v_cx = _mm256_set1_pd(cx);
    __m256d const v_inner = _mm256_set1_pd(edge.inner);
    __m256d const v_band = _mm256_set1_pd(edge.band);
    __m256d const zero = _mm256_setzero_pd();
    __m256d const one = _mm256_set1_pd(1.0);
    __m256d const six = _mm256_set1_pd(6.0);
    __m256d const fifteen = _mm256_set1_pd(15.0);
    __m256d const ten = _mm256_set1_pd(10.0);
    __m128i const steps = _mm_set_epi32(3, 2, 1, 0);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m256d const px = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(from + i), steps));
        __m256d const dx = _mm256_sub_pd(px, v_cx);
        __m256d const q = _mm256_add_pd(_mm256_mul_pd(dx, dx), v_dy2);
        __m256d const inside = _mm256_cmp_pd(q, v_rr, _CMP_LE_OQ);
        __m256d const g = _mm256_sqrt_pd(q);
        __m256d const core = _mm256_cmp_pd(g, v_inner, _CMP_LE_OQ);
        __m256d t = _mm256_div_pd(_mm256_sub_pd(g, v_inner), v_band);
        // Limits t to 0..1. Without it, distances inside the inner radius would feed negative
        // values to the curve.
        t = _mm256_min_pd(_mm256_max_pd(t, zero), one);
        __m256d const cube = _mm256_mul_pd(_mm256_mul_pd(t, t), t);
        __m256d const tail = _mm256_add_pd(_mm256_mul_pd(t, _mm256_sub_pd(_mm256_mul_pd(six, t), fifteen)), ten);
        __m256d v = _mm256_sub_pd(one, _mm256_mul_pd(cube, tail));
        v = _mm256_blendv_pd(v, one, core);
        // Clears the lanes outside the radius, where the curve's value does not count.
        v = _mm256_and_pd(inside, v);
        _mm_storeu_ps(out + i, _mm256_cvtpd_ps(v));
    }
    return i;
}

namespace {

// Follows the SSE2 clamp_bytes: truncate, add one where the fraction reaches 0.5, then force 255
// for high values and 0 for negatives and NaN. The byte-wise blend is sound because each compare
// fills its whole lane with ones or zeros.
inline __m256i clamp_bytes(__m256 v)
{
    __m256 const positive = _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ);
    __m256 const high = _mm256_cmp_ps(v, _mm256_set1_ps(254.5f), _CMP_GE_OQ);
    __m256i whole = _mm256_cvttps_epi32(v);
    __m256 const fraction = _mm256_sub_ps(v, _mm256_cvtepi32_ps(whole));
    whole = _mm256_sub_epi32(whole, _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ)));
    whole = _mm256_blendv_epi8(whole, _mm256_set1_epi32(255), _mm256_castps_si256(high));
    return _mm256_and_si256(_mm256_castps_si256(positive), whole);
}

} // namespace

// Blends eight pixels a step with the formulas of the SSE2 kernel but a different layout. Each
// pixel stays in its own 32-bit lane: channels are shifted out, computed and shifted back, so no
// transposing across the two 128-bit halves is needed. Returns the pixels handled, a multiple of
// 8; paint_rgba_row finishes the rest with the same span.
int paint_rgba_lanes(std::uint8_t* pixels, float const* strength, int count, EditColor color, ChangedSpan& span)
{
    __m256 const alpha_scale = _mm256_set1_ps(float(std::max<int>(color.a, 1)));
    __m256 const v255 = _mm256_set1_ps(255.0f);
    __m256 const v1 = _mm256_set1_ps(1.0f);
    __m256 const zero = _mm256_setzero_ps();
    __m256 const paint[3] = {
        _mm256_set1_ps(float(color.r)), _mm256_set1_ps(float(color.g)), _mm256_set1_ps(float(color.b))};
    __m256i const byte_mask = _mm256_set1_epi32(0xFF);
    __m256i const rgb_mask = _mm256_set1_epi32(0x00FFFFFF);
    __m256i const paint_rgb = _mm256_set1_epi32(
        std::int32_t(std::uint32_t(color.r) | std::uint32_t(color.g) << 8 | std::uint32_t(color.b) << 16));
    __m256i const all_ones = _mm256_set1_epi32(-1);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256 const s = _mm256_loadu_ps(strength + i);
        __m256 const active = _mm256_cmp_ps(s, zero, _CMP_GT_OQ);
        if (_mm256_movemask_ps(active) == 0) {
            continue;
        }
        __m256i const before = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(pixels + 4 * std::size_t(i)));
        __m256 channel[4];
        for (int c = 0; c < 4; ++c) {
            // Channel c sits at bit 8 * c of the little-endian pixel, so alpha, the fourth byte,
            // comes from the top 8 bits.
            channel[c] = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(before, 8 * c), byte_mask));
        }
        // An undrawn or NaN strength becomes 0 here, so f is 0 in that lane.
        __m256 const k = _mm256_and_ps(active, _mm256_min_ps(s, v1));
        __m256 const f = _mm256_div_ps(_mm256_mul_ps(k, alpha_scale), v255);
        __m256 const empty = _mm256_cmp_ps(channel[3], zero, _CMP_EQ_OQ);
        __m256 const d = _mm256_div_ps(channel[3], v255);
        __m256 const keep = _mm256_mul_ps(_mm256_sub_ps(v1, f), d);
        __m256 const o = _mm256_add_ps(f, keep);
        // An empty pixel takes f * 255 but at least 1, so a faint dab still leaves it visible to
        // later ones. Moved to the top byte, the alpha leaves the lower 24 bits zero for the
        // colour.
        __m256i packed = clamp_bytes(
            _mm256_blendv_ps(_mm256_mul_ps(o, v255), _mm256_max_ps(_mm256_mul_ps(f, v255), v1), empty));
        packed = _mm256_slli_epi32(packed, 24);
        // Paint over its own colour keeps the colour (see paint_rgba_row):
        // when every drawn lane holds it, only the alpha changes.
        __m256i const same_color = _mm256_cmpeq_epi32(_mm256_and_si256(before, rgb_mask), paint_rgb);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(same_color,
                _mm256_xor_si256(_mm256_castps_si256(active), all_ones)))) == 0xFF) {
            // A plain or is enough: packed has only its top byte filled and paint_rgb has that
            // byte zero.
            packed = _mm256_or_si256(packed, paint_rgb);
        } else {
            for (int c = 0; c < 3; ++c) {
                // Empty lanes may divide 0 by 0; the blend below takes the paint colour for them
                // instead.
                __m256 const mixed =
                    _mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(paint[c], f), _mm256_mul_ps(keep, channel[c])), o);
                packed = _mm256_or_si256(packed,
                    _mm256_slli_epi32(clamp_bytes(_mm256_blendv_ps(mixed, paint[c], empty)), 8 * c));
            }
        }
        // Puts the old pixel back in undrawn lanes, whatever was computed for them.
        __m256i const after = _mm256_blendv_epi8(before, packed, _mm256_castps_si256(active));
        int const same = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(after, before)));
        // The store is skipped when all eight pixels come out the same, and the span then stays as
        // it was.
        if (same != 0xFF) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + 4 * std::size_t(i)), after);
            int const changed = ~same & 0xFF;
            int const first = i + __builtin_ctz(unsigned(changed));
            // Counting leading zeros finds the highest changed lane: changed = 00010100 in binary
            // gives first i + 2 and last i + 4.
            int const last = i + 31 - __builtin_clz(unsigned(changed));
            if (span.first > span.last) {
                span.first = first;
            }
            span.last = last;
        }
    }
    return i;
}

// Samples a rotated and scaled tip along one row. Each pixel's offset from tip.x, together with
// dy, is turned by the angle, scaled by along and across, and moved to the tip's centre; four
// neighbouring coverage bytes are then mixed bilinearly. tip.padded must have the layout of
// pad_tip_coverage, with padded_width equal to width + 2. Returns a multiple of 4, and the caller
// handles any remaining pixels.
int tip_strength_lanes(TipSampling const& tip, double dy, int from, int count, float* out)
{
    __m256d const v_x = _mm256_set1_pd(tip.x);
    __m256d const v_c = _mm256_set1_pd(tip.cos_angle);
    __m256d const v_neg_s = _mm256_set1_pd(-tip.sin_angle);
    __m256d const v_along = _mm256_set1_pd(tip.along);
    __m256d const v_across = _mm256_set1_pd(tip.across);
    __m256d const v_cx = _mm256_set1_pd(tip.center_x);
    __m256d const v_cy = _mm256_set1_pd(tip.center_y);
    // dy is constant along the row, so its share of the rotation is computed once.
    __m256d const s_dy = _mm256_set1_pd(tip.sin_angle * dy);
    __m256d const c_dy = _mm256_set1_pd(tip.cos_angle * dy);
    __m256d const half = _mm256_set1_pd(0.5);
    __m256d const minus_one = _mm256_set1_pd(-1.0);
    __m256d const one = _mm256_set1_pd(1.0);
    __m256d const v_w = _mm256_set1_pd(double(tip.width));
    __m256d const v_h = _mm256_set1_pd(double(tip.height));
    __m256d const v255 = _mm256_set1_pd(255.0);
    __m128 const opacity = _mm_set1_ps(tip.opacity_scale);
    __m128i const steps = _mm_set_epi32(3, 2, 1, 0);
    __m128i const one_i = _mm_set1_epi32(1);
    __m128i const stride = _mm_set1_epi32(tip.padded_width);
    __m128i const byte_mask = _mm_set1_epi32(0xFF);
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        __m256d const dx = _mm256_sub_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(from + n), steps)), v_x);
        // The half converts from pixel edges to pixel centres. Unrotated at scale 1 with dx = 0
        // and center_x = 8, sx is 7.5, so pixels 7 and 8 weigh the same.
        __m256d const sx = _mm256_sub_pd(
            _mm256_add_pd(_mm256_mul_pd(v_along, _mm256_add_pd(_mm256_mul_pd(v_c, dx), s_dy)), v_cx), half);
        __m256d const sy = _mm256_sub_pd(
            _mm256_add_pd(v_cy, _mm256_mul_pd(v_across, _mm256_add_pd(_mm256_mul_pd(v_neg_s, dx), c_dy))), half);
        // From -1 up to but not including the size, a sample's taps stay within the tip and its
        // one-pixel border. This range also keeps the gather indices inside the padded array.
        __m256d const in_range = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(sx, minus_one, _CMP_GE_OQ), _mm256_cmp_pd(sx, v_w, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(sy, minus_one, _CMP_GE_OQ), _mm256_cmp_pd(sy, v_h, _CMP_LT_OQ)));
        int const lanes = _mm256_movemask_pd(in_range);
        if (lanes == 0) {
            // The zeros must be written even when no lane hits the tip, or out would keep its
            // earlier contents.
            _mm_storeu_ps(out + n, _mm_setzero_ps());
            continue;
        }
        // Out-of-range lanes read the padded tip's corner and are masked at
        // the end; taps off the tip read the zero border.
        __m256d const fsx = _mm256_floor_pd(_mm256_and_pd(in_range, sx));
        __m256d const fsy = _mm256_floor_pd(_mm256_and_pd(in_range, sy));
        __m256d const fx = _mm256_sub_pd(sx, fsx);
        __m256d const fy = _mm256_sub_pd(sy, fsy);
        // The + 1 on both axes skips the border. For a tip 3 wide the stride is 5, so fsx = -1 and
        // fsy = 0 give index 5, the border byte left of the first tip row.
        __m128i const index = _mm_add_epi32(
            _mm_mullo_epi32(_mm_add_epi32(_mm256_cvttpd_epi32(fsy), one_i), stride),
            _mm_add_epi32(_mm256_cvttpd_epi32(fsx), one_i));
        // One four-byte gather a row of taps: its first byte is the left
        // tap, its second the right one.
        __m128i const upper = _mm_i32gather_epi32(reinterpret_cast<int const*>(tip.padded), index, 1);
        __m128i const lower
            = _mm_i32gather_epi32(reinterpret_cast<int const*>(tip.padded), _mm_add_epi32(index, stride), 1);
        __m256d const p00 = _mm256_cvtepi32_pd(_mm_and_si128(upper, byte_mask));
        __m256d const p10 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(upper, 8), byte_mask));
        __m256d const p01 = _mm256_cvtepi32_pd(_mm_and_si128(lower, byte_mask));
        __m256d const p11 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(lower, 8), byte_mask));
        __m256d const gx = _mm256_sub_pd(one, fx);
        __m256d const gy = _mm256_sub_pd(one, fy);
        // The four weights add up to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375 and 0.125.
        // The order of the additions affects rounding, so it has to stay fixed.
        __m256d blended = _mm256_mul_pd(_mm256_mul_pd(gx, gy), p00);
        blended = _mm256_add_pd(blended, _mm256_mul_pd(_mm256_mul_pd(fx, gy), p10));
        blended = _mm256_add_pd(blended, _mm256_mul_pd(_mm256_mul_pd(gx, fy), p01));
        blended = _mm256_add_pd(blended, _mm256_mul_pd(_mm256_mul_pd(fx, fy), p11));
        // Divides in double and narrows to float last; the mask turns lanes outside the tip into
        // 0.
        __m128 const coverage = _mm256_cvtpd_ps(_mm256_and_pd(in_range, _mm256_div_pd(blended, v255)));
        __m128 const positive = _mm_cmpgt_ps(coverage, _mm_setzero_ps());
        // Lanes without coverage are stored as exactly 0, whatever the opacity scale is.
        _mm_storeu_ps(out + n, _mm_and_ps(positive, _mm_mul_ps(opacity, coverage)));
    }
    return n;
}

} // namespace velmor::detail::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace velmor::detail::avx2 {

// On other processors best_dab_lanes never offers AVX2, but the switch in round_dab_coverage_row
// still names this function, so a definition must exist.
int round_coverage_lanes(DiscEdge const&, double, double, int, int, float*)
{
    return 0;
}

int paint_rgba_lanes(std::uint8_t*, float const*, int, EditColor, ChangedSpan&)
{
    // Leaves the pixels and the span untouched; 0 tells the caller that the whole row is still to
    // be painted.
    return 0;
}

int tip_strength_lanes(TipSampling const&, double, int, int, float*)
{
    // As with the real kernel, the result is the number of strengths written, here none.
    return 0;
}

} // namespace velmor::detail::avx2

#endif
