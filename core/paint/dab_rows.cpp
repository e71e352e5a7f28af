/*
 * Computes the coverage of brush dabs and blends it into a layer one row at a time. DabRowWriter
 * clips a row of strengths to the layer and the selection's bounds, then sends plain RGBA paint to
 * paint_rgba_row and everything else through write_edit_pixel. The row functions let a vector
 * kernel do as many whole groups of pixels as fit; it returns how many it handled and a scalar
 * loop finishes the row. Which kernel runs is a process-wide setting, capped at what the processor
 * supports. Changed pixels travel back as a span of indices, which the writer gathers into one
 * Rect.
 */
#include "core/paint/dab_rows.h"

#include "core/paint/dab_rows_kernels.h"

#include "core/model/layer.h"
#include "core/paint/brush_paint.h"
#include "core/pixels/blend_mode.h"
#include "core/pixels/pixel_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmor::detail {

// Other options do not rule rows out: write clips to selection_bounds itself, and locked
// transparency or palette snapping only turn plain_paint_ off.
bool dab_rows_usable(EditOptions const& options)
{
    return !options.selection_coverage && !options.selection_contains && !options.pixel_filter
        && !options.pixel_writer;
}

DabLanes best_dab_lanes()
{
#if defined(__x86_64__) || defined(__i386__)
    // Tested from widest to narrowest, and AVX2 is required as well because the avx512 cases in
    // this file run the AVX2 kernels. The statics keep the processor query to one per process.
    static bool const has_avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
        && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2");
    if (has_avx512) {
        return DabLanes::avx512;
    }
    static bool const has_avx2 = __builtin_cpu_supports("avx2");
    if (has_avx2) {
        return DabLanes::avx2;
    }
#endif
#if defined(__SSE2__)
    return DabLanes::sse2;
#else
    return DabLanes::scalar;
#endif
}

namespace {

std::atomic<DabLanes>& chosen_lanes()
{
    // A local static is initialised on first use, so a caller that runs during static
    // initialisation still finds a valid choice.
    static std::atomic<DabLanes> lanes{best_dab_lanes()};
    return lanes;
}

} // namespace

// std::min compares the enumerators, so DabLanes has to be ordered from narrowest to widest.
// Asking for avx512 on a processor that stops at AVX2 stores avx2.
void set_dab_lanes(DabLanes lanes)
{
    // Never wider than the processor has.
    chosen_lanes().store(std::min(lanes, best_dab_lanes()));
}

DabLanes dab_lanes()
{
    // Relaxed is enough: the value only picks a kernel and no other data is published through it.
    return chosen_lanes().load(std::memory_order_relaxed);
}

void pad_tip_coverage(int width, int height, std::uint8_t const* coverage, std::vector<std::uint8_t>& padded)
{
    // One zero pixel surrounds the tip so that bilinear taps just off its edge read 0. The three
    // bytes at the end are for four-byte gathers that start near the last pixel. A 3 x 2 tip gets
    // stride 5 and 5 * 4 + 3 = 23 bytes, with its first pixel at index 6; the furthest gather
    // covers bytes 18 to 21. assign also clears whatever a reused vector held.
    std::size_t const stride = std::size_t(width) + 2;
    padded.assign(stride * (std::size_t(height) + 2) + 3, 0);
    for (int j = 0; j < height; ++j) {
        std::memcpy(padded.data() + (std::size_t(j) + 1) * stride + 1, coverage + std::size_t(j) * std::size_t(width),
            std::size_t(width));
    }
}

void round_dab_coverage_row(int radius, int softness, double cx, double dy, int from, int count, float* out)
{
    double const r = radius;
    double const rr = r * r;
    double const dy2 = dy * dy;
    int i = 0;
    // A hard brush has no falloff band, so every pixel is simply in or out and no kernel is
    // needed.
    if (softness <= 0) {
        for (; i < count; ++i) {
            double const dx = double(from + i) - cx;
            out[i] = hard_disc_covers(radius, dx * dx + dy2) ? 1.0f : 0.0f;
        }
        return;
    }
    DiscEdge edge;
    edge.rr = rr;
    // The falloff band is a percentage of the radius but at least one pixel wide. Radius 10 at
    // softness 50 gives band 5 and inner 5; radius 4 at softness 10 would give 0.4, so band is 1
    // and inner 3. These values must agree with disc_edge_coverage, because lanes and scalar tail
    // share a row and a mismatch would show as a seam.
    edge.band = std::max(r * std::min(softness, 100) / 100.0, 1.0);
    edge.inner = std::max(r - edge.band, 0.0);
    switch (dab_lanes()) {
    case DabLanes::avx512:
    case DabLanes::avx2:
        i = avx2::round_coverage_lanes(edge, cx, dy2, from, count, out);
        break;
    case DabLanes::sse2:
        i = sse2::round_coverage_lanes(edge, cx, dy2, from, count, out);
        break;
    case DabLanes::scalar:
        break;
    }
    // Continues where the lanes stopped: of 10 pixels the AVX2 kernel does 8 and this loop does
    // the last 2. With scalar lanes it does the whole row.
    for (; i < count; ++i) {
        double const dx = double(from + i) - cx;
        out[i] = disc_edge_coverage(radius, softness, dx * dx + dy2);
    }
}

#if defined(__SSE2__)
// Two pixels a lane pair: sqrt, sub, div and mul are correctly rounded in
// SSE2 as in scalar code, and the branches become selects.
int sse2::round_coverage_lanes(DiscEdge const& edge, double cx, double dy2, int from, int count, float* out)
{
    __m128d const v_rr = _mm_set1_pd(edge.rr);
    __m128d const v_dy2 = _mm_set1_pd(dy2);
    __m128d const v_cx = _mm_set1_pd(cx);
    __m128d const v_inner = _mm_set1_pd(edge.inner);
    __m128d const v_band = _mm_set1_pd(edge.band);
    __m128d const zero = _mm_setzero_pd();
    __m128d const one = _mm_set1_pd(1.0);
    __m128d const six = _mm_set1_pd(6.0);
    __m128d const fifteen = _mm_set1_pd(15.0);
    __m128d const ten = _mm_set1_pd(10.0);
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        // _mm_set_epi32 takes its highest lane first, so from + i ends up in lane 0 and is stored
        // first.
        __m128d const px = _mm_cvtepi32_pd(_mm_set_epi32(0, 0, from + i + 1, from + i));
        __m128d const dx = _mm_sub_pd(px, v_cx);
        __m128d const q = _mm_add_pd(_mm_mul_pd(dx, dx), v_dy2);
        // The test uses the squared distance, before the square root can round it. The mask zeroes
        // pixels beyond the radius at the end.
        __m128d const inside = _mm_cmple_pd(q, v_rr);
        __m128d const g = _mm_sqrt_pd(q);
        __m128d const core = _mm_cmple_pd(g, v_inner);
        // clamp(t, 0, 1); t is never NaN here and a -0 gives the same result.
        __m128d t = _mm_div_pd(_mm_sub_pd(g, v_inner), v_band);
        t = _mm_min_pd(_mm_max_pd(t, zero), one);
        // The falloff is 1 - t^3 * (t * (6t - 15) + 10), flat at both ends. With inner 5 and band
        // 5, distance 7.5 gives t = 0.5 and 1 - 0.125 * 4 = 0.5. Regrouping the terms would change
        // the rounding and so break the match with the scalar code.
        __m128d const cube = _mm_mul_pd(_mm_mul_pd(t, t), t);
        __m128d const tail = _mm_add_pd(_mm_mul_pd(t, _mm_sub_pd(_mm_mul_pd(six, t), fifteen)), ten);
        __m128d v = _mm_sub_pd(one, _mm_mul_pd(cube, tail));
        v = _mm_or_pd(_mm_and_pd(core, one), _mm_andnot_pd(core, v));
        v = _mm_and_pd(inside, v);
        // Stores just two floats, so the last pair does not write past the end of out.
        _mm_storel_pi(reinterpret_cast<__m64*>(out + i), _mm_cvtpd_ps(v));
    }
    return i;
}
#else
int sse2::round_coverage_lanes(DiscEdge const&, double, double, int, int, float*)
{
    // Zero pixels handled: the caller's scalar loop then does the whole row.
    return 0;
}
#endif

namespace {

// The straight-alpha "over" of blend_edit_pixel for one RGBA8 pixel.
inline void paint_rgba_pixel(std::uint8_t* pixel, float strength, EditColor color)
{
    float const k = clamp_unit(strength);
    // A colour alpha of 0 counts as 1, so a drawn pixel has f above 0. Strength 1 with colour
    // alpha 128 gives f of about 0.502.
    float const f = k * float(std::max<int>(color.a, 1)) / 255.0f;
    std::uint8_t const paint[3] = {color.r, color.g, color.b};
    // An empty pixel's stored colour is meaningless, so the paint colour replaces it unmixed.
    // Alpha is kept at 1 or more, otherwise a faint dab (f = 0.001 gives 0.255) would round to
    // nothing and leave the pixel empty.
    if (pixel[3] == 0) {
        for (int c = 0; c < 3; ++c) {
            pixel[c] = paint[c];
        }
        pixel[3] = clamp_byte(std::max(f * 255.0f, 1.0f));
        return;
    }
    // The old alpha is above 0 here, so the divisor o is too. Paint 200 at f = 0.5 over colour 100
    // with d = 0.5 gives o = 0.75, colour (100 + 25) / 0.75 = 167 and alpha 191.
    float const d = float(pixel[3]) / 255.0f;
    float const o = f + (1.0f - f) * d;
    for (int c = 0; c < 3; ++c) {
        pixel[c] = clamp_byte((float(paint[c]) * f + (1.0f - f) * d * float(pixel[c])) / o);
    }
    pixel[3] = clamp_byte(o * 255.0f);
}

#if defined(__SSE2__)
// clamp_byte on four lanes: NaN and negatives give 0, 254.5 and up 255, the
// rest rounds half away from zero through the exact difference to the
// truncated value.
inline __m128i clamp_bytes(__m128 v)
{
    __m128 const positive = _mm_cmpgt_ps(v, _mm_setzero_ps());
    __m128 const high = _mm_cmpge_ps(v, _mm_set1_ps(254.5f));
    // Values beyond the int range truncate to a meaningless number; the high and positive masks
    // replace it below.
    __m128i whole = _mm_cvttps_epi32(v);
    __m128 const fraction = _mm_sub_ps(v, _mm_cvtepi32_ps(whole));
    // A true compare is -1 in each lane, so subtracting it adds one: 148.5 becomes 149.
    // _mm_cvtps_epi32 would round that to the even 148 under the default rounding mode.
    whole = _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(fraction, _mm_set1_ps(0.5f))));
    __m128i const high_i = _mm_castps_si128(high);
    whole = _mm_or_si128(_mm_and_si128(high_i, _mm_set1_epi32(255)), _mm_andnot_si128(high_i, whole));
    return _mm_and_si128(_mm_castps_si128(positive), whole);
}

// Takes a where the mask is set and b elsewhere. It works bit by bit, so a mask lane must be all
// ones or all zeros, as the compares produce.
inline __m128 select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
#endif

} // namespace

#if defined(__SSE2__)
int sse2::paint_rgba_lanes(std::uint8_t* pixels, float const* strength, int count, EditColor color, ChangedSpan& span)
{
    int i = 0;
    __m128 const alpha_scale = _mm_set1_ps(float(std::max<int>(color.a, 1)));
    __m128 const v255 = _mm_set1_ps(255.0f);
    __m128 const v1 = _mm_set1_ps(1.0f);
    __m128 const zero = _mm_setzero_ps();
    __m128 const paint[3] = {_mm_set1_ps(float(color.r)), _mm_set1_ps(float(color.g)), _mm_set1_ps(float(color.b))};
    __m128i const zero_i = _mm_setzero_si128();
    __m128i const rgb_mask = _mm_set1_epi32(0x00FFFFFF);
    __m128i const paint_rgb = _mm_set1_epi32(
        std::int32_t(std::uint32_t(color.r) | std::uint32_t(color.g) << 8 | std::uint32_t(color.b) << 16));
    for (; i + 4 <= count; i += 4) {
        __m128 const s = _mm_loadu_ps(strength + i);
        __m128 const active = _mm_cmpgt_ps(s, zero);
        // Nothing to draw in these four pixels. They still count as handled, because the loop's
        // step advances i.
        if (_mm_movemask_ps(active) == 0) {
            continue;
        }
        __m128i const before = _mm_loadu_si128(reinterpret_cast<__m128i const*>(pixels + 4 * std::size_t(i)));
        // Four pixels as four channel planes of floats.
        __m128i const lo = _mm_unpacklo_epi8(before, zero_i);
        __m128i const hi = _mm_unpackhi_epi8(before, zero_i);
        __m128 p0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero_i));
        __m128 p1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero_i));
        __m128 p2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero_i));
        __m128 p3 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero_i));
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        __m128 const channel[3] = {p0, p1, p2};
        __m128 const a = p3;

        // Clamps strength to 1 and zeroes the lanes that are not drawn, NaN strengths included.
        __m128 const k = _mm_and_ps(active, _mm_min_ps(s, v1));
        __m128 const f = _mm_div_ps(_mm_mul_ps(k, alpha_scale), v255);
        __m128 const empty = _mm_cmpeq_ps(a, zero);
        __m128 const d = _mm_div_ps(a, v255);
        __m128 const keep = _mm_mul_ps(_mm_sub_ps(v1, f), d);
        __m128 const o = _mm_add_ps(f, keep);
        __m128i out[4];
        // Paint over its own colour keeps the colour (see paint_rgba_row).
        __m128i const same_color = _mm_cmpeq_epi32(_mm_and_si128(before, rgb_mask), paint_rgb);
        // True when each lane either holds the paint's colour already or is not drawn. One drawn
        // lane with another colour sends all four through the full mix.
        bool const keeps_color
            = _mm_movemask_ps(_mm_or_ps(_mm_castsi128_ps(same_color), _mm_cmpngt_ps(s, zero))) == 0xF;
        for (int c = 0; c < 3; ++c) {
            if (keeps_color) {
                out[c] = _mm_cvtps_epi32(paint[c]); // whole numbers: exact
                continue;
            }
            // An undrawn lane over an empty pixel divides 0 by 0 here. The empty mask then picks
            // the paint colour over the NaN, and the active mask later restores the old pixel.
            __m128 const mixed = _mm_div_ps(_mm_add_ps(_mm_mul_ps(paint[c], f), _mm_mul_ps(keep, channel[c])), o);
            out[c] = clamp_bytes(select(empty, paint[c], mixed));
        }
        out[3] = clamp_bytes(select(empty, _mm_max_ps(_mm_mul_ps(f, v255), v1), _mm_mul_ps(o, v255)));
        // Back to interleaved bytes: transpose the 32-bit planes, then pack.
        __m128 q0 = _mm_castsi128_ps(out[0]);
        __m128 q1 = _mm_castsi128_ps(out[1]);
        __m128 q2 = _mm_castsi128_ps(out[2]);
        __m128 q3 = _mm_castsi128_ps(out[3]);
        _MM_TRANSPOSE4_PS(q0, q1, q2, q3);
        // The values are already 0 to 255, so the saturating packs only narrow them.
        __m128i const packed = _mm_packus_epi16(
            _mm_packs_epi32(_mm_castps_si128(q0), _mm_castps_si128(q1)),
            _mm_packs_epi32(_mm_castps_si128(q2), _mm_castps_si128(q3)));
        // Undrawn lanes get their old bytes back, since the store below writes all four pixels at
        // once.
        __m128i const after = _mm_or_si128(_mm_and_si128(_mm_castps_si128(active), packed),
            _mm_andnot_si128(_mm_castps_si128(active), before));
        int const same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(after, before)));
        if (same != 0xF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 4 * std::size_t(i)), after);
            // Bit n stands for pixel i + n. If same is 1001 in binary, changed is 0110: the lowest
            // set bit makes the first i + 1 and the highest makes the last i + 2. The first index
            // is set only while the span is still empty.
            int const changed = ~same & 0xF;
            if (span.first > span.last) {
                span.first = i + __builtin_ctz(unsigned(changed));
            }
            span.last = i + 31 - __builtin_clz(unsigned(changed));
        }
    }
    return i;
}
#else
int sse2::paint_rgba_lanes(std::uint8_t*, float const*, int, EditColor, ChangedSpan&)
{
    return 0;
}
#endif

ChangedSpan paint_rgba_row(std::uint8_t* pixels, float const* strength, int count, EditColor color)
{
    ChangedSpan span;
    int i = 0;
    switch (dab_lanes()) {
    case DabLanes::avx512:
    case DabLanes::avx2:
        i = avx2::paint_rgba_lanes(pixels, strength, count, color, span);
        break;
    case DabLanes::sse2:
        i = sse2::paint_rgba_lanes(pixels, strength, count, color, span);
        break;
    case DabLanes::scalar:
        break;
    }
    // Works on the same span as the lanes, so a change found there keeps its first index and only
    // the last one moves on.
    for (; i < count; ++i) {
        if (!(strength[i] > 0.0f)) {
            continue;
        }
        std::uint8_t* pixel = pixels + 4 * std::size_t(i);
        std::uint32_t before = 0;
        std::memcpy(&before, pixel, 4);
        paint_rgba_pixel(pixel, strength[i], color);
        // Positive strength does not imply a change: paint over an opaque pixel of its own colour
        // leaves the same bytes.
        if (std::memcmp(&before, pixel, 4) != 0) {
            if (span.first > span.last) {
                span.first = i;
            }
            span.last = i;
        }
    }
    return span;
}

// Reads the pixels through as_const, so building a writer does not take the buffer writable.
// Bounds and buffer size are copied once, so the layer must not be moved or resized during the
// writer's life, and both layer and options must outlive it.
DabRowWriter::DabRowWriter(Layer& layer, EditOptions const& options, bool erase)
    : layer_(layer), options_(options), erase_(erase), bounds_(layer.bounds()),
      buffer_width_(std::as_const(layer).pixels().width()), buffer_height_(std::as_const(layer).pixels().height()),
      channels_(std::as_const(layer).pixels().format().channels)
{
    PaletteSnapContext const* snap = options.palette_snap;
    bool const snapping = snap && snap->lut && !snap->lut->colors.empty();
    // The fast path only knows the plain RGBA "over"; erasing, locked transparency, palette
    // snapping and other channel counts need write_edit_pixel.
    plain_paint_ = !erase && !options.lock_transparent && !snapping && channels_ == 4;
}

void DabRowWriter::write(int y, int from, int count, float const* strength)
{
    // Widened to 64 bits so that positions far outside the layer cannot overflow; the same holds
    // for the sums below.
    std::int64_t const by = std::int64_t{y} - bounds_.y;
    if (by < 0 || by >= buffer_height_) {
        return;
    }
    if (options_.selection_bounds) {
        Rect const& s = *options_.selection_bounds;
        if (!(y >= s.y && std::int64_t{y} < std::int64_t{s.y} + s.height)) {
            return;
        }
    }
    // The pixels of the row inside the buffer (and the selection's bounds).
    std::int64_t lo = std::max<std::int64_t>(from, bounds_.x);
    // hi is exclusive. A row from -3 with count 10 on a buffer 5 wide at x = 0 leaves lo = 0 and
    // hi = 5, and its strengths then start at index 3.
    std::int64_t hi = std::min<std::int64_t>(std::int64_t{from} + count, std::int64_t{bounds_.x} + buffer_width_);
    if (options_.selection_bounds) {
        Rect const& s = *options_.selection_bounds;
        lo = std::max<std::int64_t>(lo, s.x);
        hi = std::min<std::int64_t>(hi, std::int64_t{s.x} + s.width);
    }
    if (lo >= hi) {
        return;
    }
    float const* row_strength = strength + (lo - from);
    int const n = int(hi - lo);
    int first = 0;
    // Finding the first drawn pixel before touching the buffer is what lets a blank row return
    // without taking it writable.
    while (first < n && !(row_strength[first] > 0.0f)) {
        ++first;
    }
    if (first == n) {
        return;
    }
    // Taken once and reused for the later rows of this writer.
    if (!buffer_) {
        buffer_ = &layer_.pixels();
    }
    std::uint8_t* row = buffer_->row(int(by)).data() + std::size_t(lo - bounds_.x) * channels_;
    if (plain_paint_) {
        ChangedSpan const span = paint_rgba_row(row + std::size_t(first) * 4, row_strength + first, n - first, options_.color);
        if (span.first <= span.last) {
            // The span counts from the trimmed start, so both offsets are added back: lo 20, first
            // 3 and span 2 to 5 record x 25 to 28.
            changed_.add_run(int(lo) + first + span.first, int(lo) + first + span.last, y);
        }
        return;
    }
    // Starts with first above last, meaning no change yet, like ChangedSpan.
    int first_changed = 0;
    int last_changed = -1;
    for (int i = first; i < n; ++i) {
        if (!(row_strength[i] > 0.0f)) {
            continue;
        }
        if (write_edit_pixel(*buffer_, row + std::size_t(i) * channels_, options_, erase_, row_strength[i])) {
            if (last_changed < first_changed) {
                first_changed = i;
            }
            last_changed = i;
        }
    }
    if (first_changed <= last_changed) {
        changed_.add_run(int(lo) + first_changed, int(lo) + last_changed, y);
    }
}

Rect DabRowWriter::changed() const
{
    // Covers all rows written so far, in document coordinates.
    return changed_.rect();
}

} // namespace velmor::detail
