// The body of the row kernels, compiled once per instruction set: the file
// that includes it names the namespace (ROW_KERNEL_NAMESPACE) and may switch
// on a wider target first. Everything here has internal linkage or lives in
// that namespace, and calls no inline function of another header from vector
// code, so no copy compiled for a wider target can stand in for a portable one.
//
// ROW_KERNEL_LANES pixels at a time in GCC vector types, one lane per pixel. The float
// operations are those of composite_blended_rgb, clamp_byte and clamp_unit in
// the same order; IEEE single precision gives the same result in a vector lane
// as in a scalar register (no fused multiply-add: -ffp-contract=off).

#include "render/kernels/row_blend_kernels.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <immintrin.h>

// Wide vectors passed between inlined helpers: no ABI is crossed.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace velmor::render_detail::ROW_KERNEL_NAMESPACE {

namespace {

constexpr int lanes = ROW_KERNEL_LANES;

typedef float VF __attribute__((vector_size(4 * ROW_KERNEL_LANES)));
typedef std::int32_t VI __attribute__((vector_size(4 * ROW_KERNEL_LANES)));
typedef std::uint32_t VU __attribute__((vector_size(4 * ROW_KERNEL_LANES)));
typedef std::uint8_t VB __attribute__((vector_size(ROW_KERNEL_LANES)));

#define ROW_KERNEL_INLINE inline __attribute__((always_inline))

ROW_KERNEL_INLINE VF splat(float v)
{
    return VF{} + v;
}

ROW_KERNEL_INLINE VI splat_i(std::int32_t v)
{
    return VI{} + v;
}

ROW_KERNEL_INLINE VF to_float(VI v)
{
    return __builtin_convertvector(v, VF);
}

ROW_KERNEL_INLINE VF select(VI mask, VF yes, VF no)
{
    return (VF)(((VI)yes & mask) | ((VI)no & ~mask));
}

ROW_KERNEL_INLINE VI select(VI mask, VI yes, VI no)
{
    return (yes & mask) | (no & ~mask);
}

ROW_KERNEL_INLINE bool any_lane(VI mask)
{
#if ROW_KERNEL_AVX512
    __m512i m;
    __builtin_memcpy(&m, &mask, sizeof m);
    return _mm512_test_epi32_mask(m, m) != 0;
#elif ROW_KERNEL_AVX2
    __m256 m;
    __builtin_memcpy(&m, &mask, sizeof m);
    return _mm256_movemask_ps(m) != 0;
#else
    static_assert(sizeof(VI) == sizeof(__m128), "the portable build works in SSE2 registers");
    __m128 m;
    __builtin_memcpy(&m, &mask, sizeof m);
    return _mm_movemask_ps(m) != 0;
#endif
}

// Every lane of `mask` true, tested on the mask itself: the sign bit of
// each lane (every bit of each lane in the AVX-512 build), as any_lane reads
// it, with no inverted copy of the mask to build first.
ROW_KERNEL_INLINE bool all_lanes(VI mask)
{
#if ROW_KERNEL_AVX512
    __m512i m;
    __builtin_memcpy(&m, &mask, sizeof m);
    return _mm512_cmpneq_epi32_mask(m, _mm512_set1_epi32(-1)) == 0;
#elif ROW_KERNEL_AVX2
    __m256 m;
    __builtin_memcpy(&m, &mask, sizeof m);
    return _mm256_movemask_ps(m) == 0xff;
#else
    __m128 m;
    __builtin_memcpy(&m, &mask, sizeof m);
    return _mm_movemask_ps(m) == 0xf;
#endif
}

// float(b) / 255.0f of bytes b. The AVX-512 build divides, lane by lane the
// same correctly rounded division as the scalar code, which its processors
// do faster than the alternative; the narrower builds avoid the division: the
// product with 1 / 255 in double precision, rounded to float, is the same
// float for each of the 256 bytes (checked for every byte by the tests of the
// kernels).
#if ROW_KERNEL_AVX512
ROW_KERNEL_INLINE VF byte_fraction(VI bytes)
{
    return to_float(bytes) / splat(255.0f);
}
#else
typedef double VD __attribute__((vector_size(8 * ROW_KERNEL_LANES)));

ROW_KERNEL_INLINE VF byte_fraction(VI bytes)
{
    VD const wide = __builtin_convertvector(bytes, VD) * (1.0 / 255.0);
    return __builtin_convertvector(wide, VF);
}
#endif

// max(v, 0) then min(., top) with the processor's own instructions: their
// maximum gives its second operand, 0, for NaN (and for -0).
ROW_KERNEL_INLINE VF held_to(VF v, float top)
{
#if ROW_KERNEL_AVX512
    __m512 x;
    __builtin_memcpy(&x, &v, sizeof x);
    x = _mm512_min_ps(_mm512_max_ps(x, _mm512_setzero_ps()), _mm512_set1_ps(top));
#elif ROW_KERNEL_AVX2
    __m256 x;
    __builtin_memcpy(&x, &v, sizeof x);
    x = _mm256_min_ps(_mm256_max_ps(x, _mm256_setzero_ps()), _mm256_set1_ps(top));
#else
    __m128 x;
    __builtin_memcpy(&x, &v, sizeof x);
    x = _mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(top));
#endif
    VF out;
    __builtin_memcpy(&out, &x, sizeof out);
    return out;
}

// clamp_unit: negatives and NaN give 0, values from 1 up give 1.
ROW_KERNEL_INLINE VF clamp_unit_v(VF v)
{
    return held_to(v, 1.0f);
}

// clamp_byte: nearest integer with halves away from zero, in 0..255; NaN 0.
// Every value from 254.5 up, held to 255, rounds to 255 as the rule has it.
ROW_KERNEL_INLINE VI clamp_byte_v(VF v)
{
    VF const inside = held_to(v, 255.0f);
    VI const whole = __builtin_convertvector(inside, VI); // truncation, as int(value)
    VF const rest = inside - to_float(whole);
    return whole - (VI)(rest >= splat(0.5f)); // a true lane is -1
}

// clamp_byte_v of values known to lie in [0, 255.5): holding such a value to
// [0, 255] first changes no byte (one above 255 truncates to 255 and its rest
// is below a half), so the two instructions that hold it are left out.
ROW_KERNEL_INLINE VI round_byte_v(VF v)
{
    VI const whole = __builtin_convertvector(v, VI);
    VF const rest = v - to_float(whole);
    return whole - (VI)(rest >= splat(0.5f));
}

// Exact x / 255 rounded down for 0 <= x < 65535.
ROW_KERNEL_INLINE VI div255(VI x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// The integer register of this build, which the lane vectors cast to, and
// the name of an integer instruction of its width.
#if ROW_KERNEL_AVX512
typedef __m512i RegisterI;
#define ROW_KERNEL_WIDE(op) _mm512_##op
#elif ROW_KERNEL_AVX2
typedef __m256i RegisterI;
#define ROW_KERNEL_WIDE(op) _mm256_##op
#else
typedef __m128i RegisterI;
#define ROW_KERNEL_WIDE(op) _mm_##op
#endif

// a * b of lanes whose values lie below 2^16, in one 16-bit multiply: the
// high halves of both are 0, so the lane holds the product's low 16 bits,
// the product itself where it lies below 2^16 (the blend formulas' products
// do wherever they are kept). Exact, and quicker than a 32-bit multiply.
ROW_KERNEL_INLINE VI mul_u16(VI a, VI b)
{
    return (VI)ROW_KERNEL_WIDE(mullo_epi16)((RegisterI)a, (RegisterI)b);
}

// The high half of a * b in each 16-bit half of the lanes.
ROW_KERNEL_INLINE VI mulhi_u16(VI a, VI b)
{
    return (VI)ROW_KERNEL_WIDE(mulhi_epu16)((RegisterI)a, (RegisterI)b);
}

// The larger of a and b in each lane, in one instruction where there is one.
ROW_KERNEL_INLINE VI larger(VI a, VI b)
{
#if ROW_KERNEL_AVX512 || ROW_KERNEL_AVX2
    return (VI)ROW_KERNEL_WIDE(max_epi32)((RegisterI)a, (RegisterI)b);
#else
    return select(a < b, b, a);
#endif
}

// x / 255 rounded down in each 16-bit half of the lanes (every 16-bit x):
// x * 0x8081 / 2^23, in two instructions where div255 takes four.
typedef std::uint16_t VH __attribute__((vector_size(4 * ROW_KERNEL_LANES)));

ROW_KERNEL_INLINE VI div255_u16(VI x)
{
    return (VI)((VH)mulhi_u16(x, (VI)(VU{} + 0x80818081u)) >> 7);
}

ROW_KERNEL_INLINE VI min_i(VI a, VI b)
{
    return select(b < a, b, a);
}

ROW_KERNEL_INLINE VI max_i(VI a, VI b)
{
    return select(a < b, b, a);
}

struct Channels {
    VI r, g, b;
};

// Separable modes in integer lanes: the same integer formulas as blend_rgb.
template <BlendMode Mode>
ROW_KERNEL_INLINE VI blend_lane(VI s, VI d)
{
    VI const c255 = splat_i(255);
    if constexpr (Mode == BlendMode::multiply) {
        return div255_u16(mul_u16(s, d));
    } else if constexpr (Mode == BlendMode::screen) {
        return c255 - div255_u16(mul_u16(c255 - s, c255 - d));
    } else if constexpr (Mode == BlendMode::overlay) {
        return select(d < 128, div255_u16(mul_u16(2 * s, d)), c255 - div255_u16(mul_u16(2 * (c255 - s), c255 - d)));
    } else if constexpr (Mode == BlendMode::hard_light) {
        return select(s < 128, div255_u16(mul_u16(2 * s, d)), c255 - div255_u16(mul_u16(2 * (c255 - s), c255 - d)));
    } else if constexpr (Mode == BlendMode::darken) {
        return min_i(s, d);
    } else if constexpr (Mode == BlendMode::lighten) {
        return max_i(s, d);
    } else if constexpr (Mode == BlendMode::difference) {
        VI const diff = s - d;
        return select(diff < 0, -diff, diff);
    } else if constexpr (Mode == BlendMode::linear_burn) {
        return max_i(splat_i(0), s + d - c255);
    } else if constexpr (Mode == BlendMode::pin_light) {
        return select(s < 128, min_i(d, 2 * s), max_i(d, 2 * (s - 128)));
    } else if constexpr (Mode == BlendMode::exclusion) {
        return s + d - 2 * div255_u16(mul_u16(s, d) + 127);
    } else if constexpr (Mode == BlendMode::linear_dodge) {
        return min_i(c255, s + d);
    } else if constexpr (Mode == BlendMode::subtract) {
        return max_i(splat_i(0), d - s);
    } else {
        return s;
    }
}

// The blended colour B(backdrop, source) of a mode in integer lanes.
template <BlendMode Mode>
struct LaneBlend {
    static constexpr bool normal_shortcut = Mode == BlendMode::normal;
    ROW_KERNEL_INLINE Channels operator()(Channels const& s, Channels const& d) const
    {
        return {blend_lane<Mode>(s.r, d.r), blend_lane<Mode>(s.g, d.g), blend_lane<Mode>(s.b, d.b)};
    }
    ROW_KERNEL_INLINE VI channel(VI s, VI d) const { return blend_lane<Mode>(s, d); }
};

// Any other mode value blends like Normal but is not Normal.
struct SourceBlend {
    static constexpr bool normal_shortcut = false;
    ROW_KERNEL_INLINE Channels operator()(Channels const& s, Channels const&) const { return s; }
};

// Separable modes with divisions or a square root: their per-channel table.
struct TableBlend {
    static constexpr bool normal_shortcut = false;
    std::uint8_t const* table;
    ROW_KERNEL_INLINE VI lane(VI s, VI d) const
    {
        VI out;
        for (int i = 0; i < lanes; ++i) {
            out[i] = table[(s[i] << 8) | d[i]];
        }
        return out;
    }
    ROW_KERNEL_INLINE Channels operator()(Channels const& s, Channels const& d) const
    {
        return {lane(s.r, d.r), lane(s.g, d.g), lane(s.b, d.b)};
    }
    ROW_KERNEL_INLINE VI channel(VI s, VI d) const { return lane(s, d); }
};

// Hue, saturation, colour and luminosity: blend_rgb pixel by pixel.
struct PixelBlend {
    static constexpr bool normal_shortcut = false;
    BlendMode mode;
    Channels operator()(Channels const& s, Channels const& d) const
    {
        std::int32_t source[3 * lanes];
        std::int32_t backdrop[3 * lanes];
        std::int32_t out[3 * lanes];
        __builtin_memcpy(source, &s.r, sizeof s.r);
        __builtin_memcpy(source + lanes, &s.g, sizeof s.g);
        __builtin_memcpy(source + 2 * lanes, &s.b, sizeof s.b);
        __builtin_memcpy(backdrop, &d.r, sizeof d.r);
        __builtin_memcpy(backdrop + lanes, &d.g, sizeof d.g);
        __builtin_memcpy(backdrop + 2 * lanes, &d.b, sizeof d.b);
        blend_rgb_lanes(mode, lanes, source, backdrop, out);
        Channels c;
        __builtin_memcpy(&c.r, out, sizeof c.r);
        __builtin_memcpy(&c.g, out + lanes, sizeof c.g);
        __builtin_memcpy(&c.b, out + 2 * lanes, sizeof c.b);
        return c;
    }
};

ROW_KERNEL_INLINE VI composite_channel(VI si, VI di, VI bi, VF as, VF ab, VF keep_source, VF keep_backdrop,
    VF both, VF ao, VI drawn)
{
    VF const sv = to_float(si);
    VF const dv = to_float(di);
    VF const bv = to_float(bi);
    VF const v = (ab * dv * keep_source + as * sv * keep_backdrop + both * bv) / ao;
    return clamp_byte_v(v) & drawn;
}

// composite_blended_rgb with as and ab already clamped.
ROW_KERNEL_INLINE Channels composite(Channels const& s, Channels const& d, Channels const& b, VF as, VF ab)
{
    VF const one = splat(1.0f);
    VF const keep_source = one - as;
    VF const keep_backdrop = one - ab;
    VF const ao = as + ab * keep_source;
    VF const both = ab * as;
    VI const drawn = ao > splat(0.0f);
    return {composite_channel(s.r, d.r, b.r, as, ab, keep_source, keep_backdrop, both, ao, drawn),
        composite_channel(s.g, d.g, b.g, as, ab, keep_source, keep_backdrop, both, ao, drawn),
        composite_channel(s.b, d.b, b.b, as, ab, keep_source, keep_backdrop, both, ao, drawn)};
}

// composite_blended_rgb over an opaque backdrop (ab exactly 1), term by term:
// ab * d is d and ab * as is as; the source term is as * s * 0, an exact +0
// that leaves the sum unchanged; and ao = as + (1 - as) is exactly 1 for every
// as in [0, 1] (1 - as is exact from 1/2 up; below, its rounding error is at
// most a quarter of the spacing of floats just under 1, so the sum rounds
// back to 1), so the division by it changes nothing either. What is left
// rounds exactly as the full formula does. With as in [0, 1] and the bytes
// at most 255, both products and their sum lie in [0, 255 * (1 + 3 * 2^-24)],
// below 255.5, so they are rounded without being held first.
ROW_KERNEL_INLINE Channels composite_over_opaque(Channels const& d, Channels const& b, VF as)
{
    VF const keep_source = splat(1.0f) - as;
    auto channel = [&](VI di, VI bi) { return round_byte_v(to_float(di) * keep_source + as * to_float(bi)); };
    return {channel(d.r, b.r), channel(d.g, b.g), channel(d.b, b.b)};
}

ROW_KERNEL_INLINE VU load_u32(std::uint8_t const* p)
{
    VU v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

ROW_KERNEL_INLINE VF load_f(float const* p)
{
    VF v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

ROW_KERNEL_INLINE void store_f(float* p, VF v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

#if ROW_KERNEL_AVX512
// Sixteen three-byte pixels to and from one lane each with byte permutes; the
// masked moves touch exactly the 48 bytes.
alignas(64) constexpr std::uint8_t rgb3_spread[64] = {0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0, 12, 13, 14, 0, 15, 16, 17, 0, 18, 19, 20, 0, 21, 22, 23, 0, 24, 25, 26, 0, 27, 28, 29, 0, 30, 31, 32, 0, 33, 34, 35, 0, 36, 37, 38, 0, 39, 40, 41, 0, 42, 43, 44, 0, 45, 46, 47, 0};
alignas(64) constexpr std::uint8_t rgb3_squeeze[64] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24, 25, 26, 28, 29, 30, 32, 33, 34, 36, 37, 38, 40, 41, 42, 44, 45, 46, 48, 49, 50, 52, 53, 54, 56, 57, 58, 60, 61, 62, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr __mmask64 rgb3_bytes = 0x0000ffffffffffffull;

ROW_KERNEL_INLINE Channels load_rgb3(std::uint8_t const* p)
{
    __m512i const raw = _mm512_maskz_loadu_epi8(rgb3_bytes, p);
    // The fourth byte of each lane is a copy of some colour byte: unused.
    __m512i const spread = _mm512_permutexvar_epi8(_mm512_load_si512(reinterpret_cast<void const*>(rgb3_spread)), raw);
    VU v;
    __builtin_memcpy(&v, &spread, sizeof v);
    return {(VI)(v & 255u), (VI)((v >> 8) & 255u), (VI)((v >> 16) & 255u)};
}

ROW_KERNEL_INLINE void store_rgb3(std::uint8_t* p, Channels const& c)
{
    VU const v = (VU)c.r | ((VU)c.g << 8) | ((VU)c.b << 16);
    __m512i packed;
    __builtin_memcpy(&packed, &v, sizeof v);
    __m512i const squeezed
        = _mm512_permutexvar_epi8(_mm512_load_si512(reinterpret_cast<void const*>(rgb3_squeeze)), packed);
    _mm512_mask_storeu_epi8(p, rgb3_bytes, squeezed);
}
#elif ROW_KERNEL_AVX2
// Eight three-byte pixels to and from one lane each: the first four pixels
// go to the low half, the last four to the high half, then a byte shuffle
// within each half. The masked moves touch exactly the 24 bytes.
ROW_KERNEL_INLINE __m256i rgb3_mask()
{
    return _mm256_setr_epi32(-1, -1, -1, -1, -1, -1, 0, 0);
}

ROW_KERNEL_INLINE Channels load_rgb3(std::uint8_t const* p)
{
    __m256i const words = _mm256_maskload_epi32(reinterpret_cast<int const*>(p), rgb3_mask());
    __m256i const halves = _mm256_permutevar8x32_epi32(words, _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0));
    __m256i const spread = _mm256_shuffle_epi8(halves,
        _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9,
            10, 11, -1));
    VU v;
    __builtin_memcpy(&v, &spread, sizeof v);
    return {(VI)(v & 255u), (VI)((v >> 8) & 255u), (VI)((v >> 16) & 255u)};
}

ROW_KERNEL_INLINE void store_rgb3(std::uint8_t* p, Channels const& c)
{
    VU const v = (VU)c.r | ((VU)c.g << 8) | ((VU)c.b << 16);
    __m256i packed;
    __builtin_memcpy(&packed, &v, sizeof v);
    __m256i const squeezed = _mm256_shuffle_epi8(packed,
        _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14,
            -1, -1, -1, -1));
    __m256i const joined = _mm256_permutevar8x32_epi32(squeezed, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), rgb3_mask(), joined);
}
#else
ROW_KERNEL_INLINE Channels load_rgb3(std::uint8_t const* p)
{
    Channels c;
    for (int i = 0; i < lanes; ++i) {
        c.r[i] = p[i * 3];
        c.g[i] = p[i * 3 + 1];
        c.b[i] = p[i * 3 + 2];
    }
    return c;
}

ROW_KERNEL_INLINE void store_rgb3(std::uint8_t* p, Channels const& c)
{
    for (int i = 0; i < lanes; ++i) {
        p[i * 3] = std::uint8_t(c.r[i]);
        p[i * 3 + 1] = std::uint8_t(c.g[i]);
        p[i * 3 + 2] = std::uint8_t(c.b[i]);
    }
}
#endif

ROW_KERNEL_INLINE Channels load_colors(std::uint8_t const* p, int color_bytes)
{
    Channels c;
    if (color_bytes == 4) {
        VU const v = load_u32(p);
        c.r = (VI)(v & 255u);
        c.g = (VI)((v >> 8) & 255u);
        c.b = (VI)((v >> 16) & 255u);
    } else if (color_bytes == 3) {
        c = load_rgb3(p);
    } else {
        for (int i = 0; i < lanes; ++i) {
            std::uint8_t const* q = p + std::ptrdiff_t(i) * color_bytes;
            c.r[i] = q[0];
            c.g[i] = q[1];
            c.b[i] = q[2];
        }
    }
    return c;
}

// One vector of pixels of each destination kind. Each takes the source colours, the
// raw alphas and the blend, and leaves lanes whose alpha is not above 0 alone.

struct Rgba8Destination {
    std::uint8_t* pixels;
    static constexpr int bytes = 4;

    template <class Blend>
    ROW_KERNEL_INLINE void chunk(std::ptrdiff_t i, Channels const& s, VF raw, Blend const& blend) const
    {
        VI const live = raw > splat(0.0f);
        if (!any_lane(live)) {
            return;
        }
        VF const a = clamp_unit_v(raw);
        std::uint8_t* p = pixels + i * 4;
        VU const old = load_u32(p);
        Channels const d{(VI)(old & 255u), (VI)((old >> 8) & 255u), (VI)((old >> 16) & 255u)};
        VI const old_alpha = (VI)(old >> 24);
        Channels c;
        VI alpha;
        if constexpr (Blend::normal_shortcut) {
            // Opaque Normal, or Normal over an empty pixel, stores the source:
            // when every drawn lane does, the blend below would be thrown away.
            VI const whole = a == splat(1.0f);
            if (all_lanes(whole | (old_alpha == 0) | ~live)) {
                alpha = select(whole, splat_i(255), clamp_byte_v(a * splat(255.0f)));
                VU const out = (VU)s.r | ((VU)s.g << 8) | ((VU)s.b << 16) | ((VU)alpha << 24);
                VU const kept = (VU)select(live, (VI)out, (VI)old);
                __builtin_memcpy(p, &kept, sizeof kept);
                return;
            }
        }
        if (all_lanes((old_alpha == 255) | ~live)) {
            // t * (1 - a) + a is then (1 - a) + a, exactly 1 as in the colour.
            c = composite_over_opaque(d, blend(s, d), a);
            alpha = splat_i(255);
        } else {
            VF const t = byte_fraction(old_alpha);
            c = composite(s, d, blend(s, d), a, t);
            alpha = clamp_byte_v((t * (splat(1.0f) - a) + a) * splat(255.0f));
        }
        if constexpr (Blend::normal_shortcut) {
            // Opaque Normal, or Normal over an empty pixel, stores the source.
            VI const whole = a == splat(1.0f);
            VI const copy = whole | (old_alpha == 0);
            c = {select(copy, s.r, c.r), select(copy, s.g, c.g), select(copy, s.b, c.b)};
            alpha = select(copy, select(whole, splat_i(255), clamp_byte_v(a * splat(255.0f))), alpha);
        }
        VU const out = (VU)c.r | ((VU)c.g << 8) | ((VU)c.b << 16) | ((VU)alpha << 24);
        VU const kept = (VU)select(live, (VI)out, (VI)old);
        __builtin_memcpy(p, &kept, sizeof kept);
    }
};

struct Rgb8Destination {
    std::uint8_t* pixels;
    static constexpr int bytes = 3;

    template <class Blend>
    ROW_KERNEL_INLINE void chunk(std::ptrdiff_t i, Channels const& s, VF raw, Blend const& blend) const
    {
        VI const live = raw > splat(0.0f);
        if (!any_lane(live)) {
            return;
        }
        VF const a = clamp_unit_v(raw);
        std::uint8_t* p = pixels + i * 3;
        Channels const d = load_rgb3(p);
        Channels c = composite_over_opaque(d, blend(s, d), a);
        if constexpr (Blend::normal_shortcut) {
            VI const copy = a == splat(1.0f);
            c = {select(copy, s.r, c.r), select(copy, s.g, c.g), select(copy, s.b, c.b)};
        }
        c = {select(live, c.r, d.r), select(live, c.g, d.g), select(live, c.b, d.b)};
        store_rgb3(p, c);
    }
};

struct CoverageDestination {
    std::uint8_t* rgb;
    float* coverage;
    static constexpr int bytes = 3;

    template <class Blend>
    ROW_KERNEL_INLINE void chunk(std::ptrdiff_t i, Channels const& s, VF raw, Blend const& blend) const
    {
        VI const live = raw > splat(0.0f);
        if (!any_lane(live)) {
            return;
        }
        VF const a = clamp_unit_v(raw);
        std::uint8_t* p = rgb + i * 3;
        Channels const d = load_rgb3(p);
        VF const v = load_f(coverage + i);
        VF const ab = clamp_unit_v(v);
        VF const grown = v * (splat(1.0f) - a) + a;
        Channels c;
        if (Blend::normal_shortcut && all_lanes((a == splat(1.0f)) | (v == splat(0.0f)) | ~live)) {
            // Opaque Normal, or Normal over an uncovered pixel: the blend rounds
            // to the source bytes there, as the per-pixel target's shortcut has it.
            c = s;
        } else if (all_lanes((ab == splat(1.0f)) | ~live)) {
            c = composite_over_opaque(d, blend(s, d), a);
        } else {
            c = composite(s, d, blend(s, d), a, ab);
        }
        c = {select(live, c.r, d.r), select(live, c.g, d.g), select(live, c.b, d.b)};
        store_rgb3(p, c);
        store_f(coverage + i, select(live, grown, v));
    }
};

struct ClippedCoverageDestination {
    std::uint8_t* rgb;
    float* coverage;
    float const* shape;
    static constexpr int bytes = 3;

    template <class Blend>
    ROW_KERNEL_INLINE void chunk(std::ptrdiff_t i, Channels const& s, VF raw, Blend const& blend) const
    {
        VF const o = load_f(shape + i);
        VI const live = (raw > splat(0.0f)) & ~(o <= splat(0.0f));
        if (!any_lane(live)) {
            return;
        }
        VF const a = clamp_unit_v(raw);
        std::uint8_t* p = rgb + i * 3;
        Channels const d = load_rgb3(p);
        VF const v = load_f(coverage + i);
        // std::min(o, v), then std::max(v, grown), with their NaN behaviour.
        // The backdrop counts as far as the base filled its shape: min(o, v) / o.
        VF const low = select(v < o, v, o);
        VF const filled = low / o;
        VF const ab = clamp_unit_v(filled);
        Channels c = all_lanes((ab == splat(1.0f)) | ~live) ? composite_over_opaque(d, blend(s, d), a)
                                                            : composite(s, d, blend(s, d), a, ab);
        VF const grown = o * (filled * (splat(1.0f) - a) + a);
        VF const raised = select(v < grown, grown, v);
        c = {select(live, c.r, d.r), select(live, c.g, d.g), select(live, c.b, d.b)};
        store_rgb3(p, c);
        store_f(coverage + i, select(live, raised, v));
    }
};

// Staging copies for a row's last few pixels, so that every chunk is whole.
template <class Destination>
struct Staged;

template <>
struct Staged<Rgba8Destination> {
    std::uint8_t pixels[lanes * 4] = {};
    Rgba8Destination at() { return {pixels}; }
    void take(Rgba8Destination const& d, std::ptrdiff_t i, int n) { __builtin_memcpy(pixels, d.pixels + i * 4, std::size_t(n) * 4); }
    void give(Rgba8Destination const& d, std::ptrdiff_t i, int n) const { __builtin_memcpy(d.pixels + i * 4, pixels, std::size_t(n) * 4); }
};

template <>
struct Staged<Rgb8Destination> {
    std::uint8_t pixels[lanes * 3] = {};
    Rgb8Destination at() { return {pixels}; }
    void take(Rgb8Destination const& d, std::ptrdiff_t i, int n) { __builtin_memcpy(pixels, d.pixels + i * 3, std::size_t(n) * 3); }
    void give(Rgb8Destination const& d, std::ptrdiff_t i, int n) const { __builtin_memcpy(d.pixels + i * 3, pixels, std::size_t(n) * 3); }
};

template <>
struct Staged<CoverageDestination> {
    std::uint8_t rgb[lanes * 3] = {};
    float coverage[lanes] = {};
    CoverageDestination at() { return {rgb, coverage}; }
    void take(CoverageDestination const& d, std::ptrdiff_t i, int n)
    {
        __builtin_memcpy(rgb, d.rgb + i * 3, std::size_t(n) * 3);
        __builtin_memcpy(coverage, d.coverage + i, std::size_t(n) * sizeof(float));
    }
    void give(CoverageDestination const& d, std::ptrdiff_t i, int n) const
    {
        __builtin_memcpy(d.rgb + i * 3, rgb, std::size_t(n) * 3);
        __builtin_memcpy(d.coverage + i, coverage, std::size_t(n) * sizeof(float));
    }
};

template <>
struct Staged<ClippedCoverageDestination> {
    std::uint8_t rgb[lanes * 3] = {};
    float coverage[lanes] = {};
    float shape[lanes] = {};
    ClippedCoverageDestination at() { return {rgb, coverage, shape}; }
    void take(ClippedCoverageDestination const& d, std::ptrdiff_t i, int n)
    {
        __builtin_memcpy(rgb, d.rgb + i * 3, std::size_t(n) * 3);
        __builtin_memcpy(coverage, d.coverage + i, std::size_t(n) * sizeof(float));
        __builtin_memcpy(shape, d.shape + i, std::size_t(n) * sizeof(float));
    }
    void give(ClippedCoverageDestination const& d, std::ptrdiff_t i, int n) const
    {
        __builtin_memcpy(d.rgb + i * 3, rgb, std::size_t(n) * 3);
        __builtin_memcpy(d.coverage + i, coverage, std::size_t(n) * sizeof(float));
    }
};

// Where run_row takes the alphas from: a ready row of floats, or the layer's
// own pixels (LayerAlpha, below) worked out on the way.
struct ArrayAlpha {
    float const* values;
    ROW_KERNEL_INLINE VF lanes_at(std::ptrdiff_t i) const { return load_f(values + i); }
    float at(std::ptrdiff_t i) const { return values[i]; }
};

template <class Destination, class Blend, class Alpha>
void run_row(Destination const& destination, std::uint8_t const* colors, int color_bytes, Alpha const& alpha,
    int count, Blend const& blend)
{
    std::ptrdiff_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        VF const raw = alpha.lanes_at(i);
        if (!any_lane(raw > splat(0.0f))) {
            continue; // a transparent run
        }
        destination.chunk(i, load_colors(colors + i * color_bytes, color_bytes), raw, blend);
    }
    int const n = int(count - i);
    if (n <= 0) {
        return;
    }
    // The last pixels through copies: the padding lanes have alpha 0.
    std::uint8_t source[lanes * 4] = {};
    float raw[lanes] = {};
    for (int k = 0; k < n; ++k) {
        for (int c = 0; c < 3; ++c) {
            source[k * 4 + c] = colors[(i + k) * color_bytes + c];
        }
        raw[k] = alpha.at(i + k);
    }
    Staged<Destination> staged;
    staged.take(destination, i, n);
    staged.at().chunk(0, load_colors(source, 4), load_f(raw), blend);
    staged.give(destination, i, n);
}

template <class Destination, class Alpha>
void run_row_for_mode(Destination const& destination, std::uint8_t const* colors, int color_bytes,
    Alpha const& alpha, int count, BlendMode mode)
{
    if (count <= 0) {
        return;
    }
    switch (mode) {
    case BlendMode::normal:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::normal>{});
    case BlendMode::multiply:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::multiply>{});
    case BlendMode::screen:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::screen>{});
    case BlendMode::overlay:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::overlay>{});
    case BlendMode::hard_light:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::hard_light>{});
    case BlendMode::darken:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::darken>{});
    case BlendMode::lighten:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::lighten>{});
    case BlendMode::difference:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::difference>{});
    case BlendMode::linear_burn:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::linear_burn>{});
    case BlendMode::pin_light:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::pin_light>{});
    case BlendMode::exclusion:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::exclusion>{});
    case BlendMode::linear_dodge:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::linear_dodge>{});
    case BlendMode::subtract:
        return run_row(destination, colors, color_bytes, alpha, count, LaneBlend<BlendMode::subtract>{});
    case BlendMode::soft_light:
    case BlendMode::color_dodge:
    case BlendMode::color_burn:
    case BlendMode::divide:
        return run_row(destination, colors, color_bytes, alpha, count, TableBlend{separable_blend_table(mode)});
    case BlendMode::hue:
    case BlendMode::saturation:
    case BlendMode::color:
    case BlendMode::luminosity:
        return run_row(destination, colors, color_bytes, alpha, count, PixelBlend{mode});
    default:
        return run_row(destination, colors, color_bytes, alpha, count, SourceBlend{});
    }
}

void into_rgba8(std::uint8_t* pixels, std::uint8_t const* colors, int color_bytes, float const* alpha, int count,
    BlendMode mode)
{
    run_row_for_mode(Rgba8Destination{pixels}, colors, color_bytes, ArrayAlpha{alpha}, count, mode);
}

void into_rgb8(std::uint8_t* pixels, std::uint8_t const* colors, int color_bytes, float const* alpha, int count,
    BlendMode mode)
{
    run_row_for_mode(Rgb8Destination{pixels}, colors, color_bytes, ArrayAlpha{alpha}, count, mode);
}

void into_coverage(std::uint8_t* rgb, float* coverage, std::uint8_t const* colors, int color_bytes,
    float const* alpha, int count, BlendMode mode)
{
    run_row_for_mode(CoverageDestination{rgb, coverage}, colors, color_bytes, ArrayAlpha{alpha}, count, mode);
}

void into_clipped_coverage(std::uint8_t* rgb, float* coverage, float const* shape, std::uint8_t const* colors,
    int color_bytes, float const* alpha, int count, BlendMode mode)
{
    run_row_for_mode(ClippedCoverageDestination{rgb, coverage, shape}, colors, color_bytes, ArrayAlpha{alpha}, count, mode);
}

// The mask of layer_alpha: none (1), one float per pixel, or one byte per
// pixel standing for byte / 255.
struct NoMask {
    ROW_KERNEL_INLINE VF lanes_at(std::ptrdiff_t) const { return splat(1.0f); }
    float at(std::ptrdiff_t) const { return 1.0f; }
};

struct FloatMask {
    float const* values;
    ROW_KERNEL_INLINE VF lanes_at(std::ptrdiff_t i) const { return load_f(values + i); }
    float at(std::ptrdiff_t i) const { return values[i]; }
};

struct ByteMask {
    std::uint8_t const* bytes;
    ROW_KERNEL_INLINE VF lanes_at(std::ptrdiff_t i) const
    {
        VB b;
        __builtin_memcpy(&b, bytes + i, sizeof b);
        return byte_fraction(__builtin_convertvector(b, VI));
    }
    float at(std::ptrdiff_t i) const { return float(bytes[i]) / 255.0f; }
};

template <class Mask>
void layer_alpha_with(std::uint8_t const* pixels, int pixel_bytes, Mask const& mask, float opacity,
    float fill_opacity, int count, float* alpha)
{
    bool const has_alpha = pixel_bytes >= 4;
    bool const fill = fill_opacity != 1.0f;
    std::ptrdiff_t i = 0;
    if (has_alpha && pixel_bytes == 4) {
        for (; i + lanes <= count; i += lanes) {
            VF const sa = byte_fraction((VI)(load_u32(pixels + i * 4) >> 24));
            VF a = sa * mask.lanes_at(i) * splat(opacity);
            if (fill) {
                a = a * splat(fill_opacity);
            }
            store_f(alpha + i, a);
        }
    }
    for (; i < count; ++i) {
        float const sa = has_alpha ? float(pixels[i * pixel_bytes + 3]) / 255.0f : 1.0f;
        float a = sa * mask.at(i) * opacity;
        if (fill) {
            a = a * fill_opacity;
        }
        alpha[i] = a;
    }
}

void layer_alpha(std::uint8_t const* pixels, int pixel_bytes, float const* mask, float opacity, float fill_opacity,
    int count, float* alpha)
{
    if (mask != nullptr) {
        layer_alpha_with(pixels, pixel_bytes, FloatMask{mask}, opacity, fill_opacity, count, alpha);
    } else {
        layer_alpha_with(pixels, pixel_bytes, NoMask{}, opacity, fill_opacity, count, alpha);
    }
}

void layer_alpha_mask_bytes(std::uint8_t const* pixels, int pixel_bytes, std::uint8_t const* mask, float opacity,
    float fill_opacity, int count, float* alpha)
{
    layer_alpha_with(pixels, pixel_bytes, ByteMask{mask}, opacity, fill_opacity, count, alpha);
}

// The alphas of layer_alpha_with for four-byte pixels, a vector or a pixel at
// a time, with the same operations in the same order.
template <class Mask>
struct LayerAlpha {
    std::uint8_t const* pixels;
    Mask mask;
    float opacity;
    float fill_opacity;
    bool fill;
    ROW_KERNEL_INLINE VF lanes_at(std::ptrdiff_t i) const
    {
        VF const sa = byte_fraction((VI)(load_u32(pixels + i * 4) >> 24));
        VF a = sa * mask.lanes_at(i) * splat(opacity);
        if (fill) {
            a = a * splat(fill_opacity);
        }
        return a;
    }
    float at(std::ptrdiff_t i) const
    {
        float const sa = float(pixels[i * 4 + 3]) / 255.0f;
        float a = sa * mask.at(i) * opacity;
        if (fill) {
            a = a * fill_opacity;
        }
        return a;
    }
};

#include "render/kernels/row_blend_unit_alpha_body.h"
#include "render/kernels/row_blend_normal_run_body.h"

template <class Destination>
void run_layer_row(Destination const& destination, std::uint8_t const* layer_pixels, float const* mask,
    std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode)
{
    bool const fill = fill_opacity != 1.0f;
    if constexpr (std::is_same_v<Destination, Rgba8Destination> || std::is_same_v<Destination, Rgb8Destination>) {
        // Each alpha is then the alpha byte / 255 and nothing more.
        if (mask == nullptr && mask_bytes == nullptr && opacity == 1.0f && !fill
            && run_unit_alpha_row_for_mode<Destination::bytes>(destination.pixels, layer_pixels, count, mode)) {
            return;
        }
    }
    if (mask_bytes != nullptr) {
        run_row_for_mode(destination, layer_pixels, 4,
            LayerAlpha<ByteMask>{layer_pixels, ByteMask{mask_bytes}, opacity, fill_opacity, fill}, count, mode);
    } else if (mask != nullptr) {
        run_row_for_mode(destination, layer_pixels, 4,
            LayerAlpha<FloatMask>{layer_pixels, FloatMask{mask}, opacity, fill_opacity, fill}, count, mode);
    } else {
        run_row_for_mode(
            destination, layer_pixels, 4, LayerAlpha<NoMask>{layer_pixels, NoMask{}, opacity, fill_opacity, fill}, count, mode);
    }
}

void layer_into_rgba8(std::uint8_t* pixels, std::uint8_t const* layer_pixels, float const* mask,
    std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode)
{
    if (count > 0) {
        run_layer_row(Rgba8Destination{pixels}, layer_pixels, mask, mask_bytes, opacity, fill_opacity, count, mode);
    }
}

void layer_into_rgb8(std::uint8_t* pixels, std::uint8_t const* layer_pixels, float const* mask,
    std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode)
{
    if (count > 0) {
        run_layer_row(Rgb8Destination{pixels}, layer_pixels, mask, mask_bytes, opacity, fill_opacity, count, mode);
    }
}

void layer_into_coverage(std::uint8_t* rgb, float* coverage, std::uint8_t const* layer_pixels, float const* mask,
    std::uint8_t const* mask_bytes, float opacity, float fill_opacity, int count, BlendMode mode)
{
    if (count > 0) {
        run_layer_row(
            CoverageDestination{rgb, coverage}, layer_pixels, mask, mask_bytes, opacity, fill_opacity, count, mode);
    }
}

// mix_pixels(backdrop, result, weight) of the lanes whose weight is above 0,
// with the backdrop's colour and alpha given; the mixed colour and alpha.
struct Mixed {
    Channels color;
    VF alpha;
};

ROW_KERNEL_INLINE VI mix_channel(VI bc, VI rc, VF backdrop_alpha, VF result_alpha, VF keep, VF weight, VF alpha,
    VI drawn)
{
    VF const v = (to_float(bc) * backdrop_alpha * keep + to_float(rc) * result_alpha * weight) / alpha;
    return clamp_byte_v(v) & drawn;
}

ROW_KERNEL_INLINE Mixed mix(Channels const& b, VF backdrop_alpha, Channels const& r, VF result_alpha, VF weight)
{
    VF const keep = splat(1.0f) - weight;
    VF const alpha = backdrop_alpha * keep + result_alpha * weight;
    VI const drawn = alpha > splat(0.0f);
    Mixed m;
    m.color = {mix_channel(b.r, r.r, backdrop_alpha, result_alpha, keep, weight, alpha, drawn),
        mix_channel(b.g, r.g, backdrop_alpha, result_alpha, keep, weight, alpha, drawn),
        mix_channel(b.b, r.b, backdrop_alpha, result_alpha, keep, weight, alpha, drawn)};
    m.alpha = select(drawn, alpha, splat(0.0f));
    return m;
}

struct Rgba8Mix {
    std::uint8_t* pixels;
    ROW_KERNEL_INLINE void chunk(std::ptrdiff_t i, Channels const& r, VF result_alpha, VF weight, VI live) const
    {
        std::uint8_t* p = pixels + i * 4;
        VU const old = load_u32(p);
        Channels const b{(VI)(old & 255u), (VI)((old >> 8) & 255u), (VI)((old >> 16) & 255u)};
        VF const backdrop_alpha = byte_fraction((VI)(old >> 24));
        Mixed const m = mix(b, backdrop_alpha, r, result_alpha, weight);
        VI const alpha = clamp_byte_v(m.alpha * splat(255.0f));
        VU const out = (VU)m.color.r | ((VU)m.color.g << 8) | ((VU)m.color.b << 16) | ((VU)alpha << 24);
        VU const kept = (VU)select(live, (VI)out, (VI)old);
        __builtin_memcpy(p, &kept, sizeof kept);
    }
};

struct Rgb8Mix {
    std::uint8_t* pixels;
    ROW_KERNEL_INLINE void chunk(std::ptrdiff_t i, Channels const& r, VF result_alpha, VF weight, VI live) const
    {
        std::uint8_t* p = pixels + i * 3;
        Channels const b = load_rgb3(p);
        Mixed const m = mix(b, splat(1.0f), r, result_alpha, weight);
        store_rgb3(p, {select(live, m.color.r, b.r), select(live, m.color.g, b.g), select(live, m.color.b, b.b)});
    }
};

struct CoverageMix {
    std::uint8_t* rgb;
    float* coverage;
    ROW_KERNEL_INLINE void chunk(std::ptrdiff_t i, Channels const& r, VF result_alpha, VF weight, VI live) const
    {
        std::uint8_t* p = rgb + i * 3;
        Channels const b = load_rgb3(p);
        VF const backdrop_alpha = load_f(coverage + i);
        Mixed const m = mix(b, backdrop_alpha, r, result_alpha, weight);
        store_rgb3(p, {select(live, m.color.r, b.r), select(live, m.color.g, b.g), select(live, m.color.b, b.b)});
        store_f(coverage + i, select(live, m.alpha, backdrop_alpha));
    }
};

template <class Destination, int Bytes>
void run_mix_row(Destination const& destination, std::uint8_t const* rgb, float const* result_alpha,
    float const* weight, int count)
{
    std::ptrdiff_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        VF const w = load_f(weight + i);
        VI const live = w > splat(0.0f);
        if (!any_lane(live)) {
            continue;
        }
        destination.chunk(i, load_rgb3(rgb + i * 3), load_f(result_alpha + i), w, live);
    }
    int const n = int(count - i);
    if (n <= 0) {
        return;
    }
    std::uint8_t source[lanes * 3] = {};
    float alpha[lanes] = {};
    float w[lanes] = {};
    std::uint8_t pixels[lanes * 4] = {};
    float coverage[lanes] = {};
    __builtin_memcpy(source, rgb + i * 3, std::size_t(n) * 3);
    __builtin_memcpy(alpha, result_alpha + i, std::size_t(n) * sizeof(float));
    __builtin_memcpy(w, weight + i, std::size_t(n) * sizeof(float));
    Destination staged = destination;
    if constexpr (Bytes == 4) {
        __builtin_memcpy(pixels, destination.pixels + i * 4, std::size_t(n) * 4);
        staged.pixels = pixels;
    } else if constexpr (Bytes == 3) {
        __builtin_memcpy(pixels, destination.pixels + i * 3, std::size_t(n) * 3);
        staged.pixels = pixels;
    } else {
        __builtin_memcpy(pixels, destination.rgb + i * 3, std::size_t(n) * 3);
        __builtin_memcpy(coverage, destination.coverage + i, std::size_t(n) * sizeof(float));
        staged.rgb = pixels;
        staged.coverage = coverage;
    }
    VF const wv = load_f(w);
    staged.chunk(0, load_rgb3(source), load_f(alpha), wv, wv > splat(0.0f));
    if constexpr (Bytes == 4) {
        __builtin_memcpy(destination.pixels + i * 4, pixels, std::size_t(n) * 4);
    } else if constexpr (Bytes == 3) {
        __builtin_memcpy(destination.pixels + i * 3, pixels, std::size_t(n) * 3);
    } else {
        __builtin_memcpy(destination.rgb + i * 3, pixels, std::size_t(n) * 3);
        __builtin_memcpy(destination.coverage + i, coverage, std::size_t(n) * sizeof(float));
    }
}

void mix_into_rgba8(std::uint8_t* pixels, std::uint8_t const* rgb, float const* alpha, float const* weight, int count)
{
    run_mix_row<Rgba8Mix, 4>(Rgba8Mix{pixels}, rgb, alpha, weight, count);
}

void mix_into_rgb8(std::uint8_t* pixels, std::uint8_t const* rgb, float const* alpha, float const* weight, int count)
{
    run_mix_row<Rgb8Mix, 3>(Rgb8Mix{pixels}, rgb, alpha, weight, count);
}

void mix_into_coverage(std::uint8_t* pixels, float* coverage, std::uint8_t const* rgb, float const* alpha,
    float const* weight, int count)
{
    run_mix_row<CoverageMix, 0>(CoverageMix{pixels, coverage}, rgb, alpha, weight, count);
}

void group_alpha(float const* coverage, float const* mask, float opacity, float fill_opacity, int count, float* alpha)
{
    bool const fill = fill_opacity != 1.0f;
    std::ptrdiff_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        VF const sa = load_f(coverage + i);
        VF a = sa * splat(opacity) * (mask != nullptr ? load_f(mask + i) : splat(1.0f));
        if (fill) {
            a = a * splat(fill_opacity);
        }
        store_f(alpha + i, select(sa > splat(0.0f), a, splat(0.0f)));
    }
    for (; i < count; ++i) {
        float const sa = coverage[i];
        float a = 0.0f;
        if (sa > 0.0f) {
            a = sa * opacity * (mask != nullptr ? mask[i] : 1.0f);
            if (fill) {
                a = a * fill_opacity;
            }
        }
        alpha[i] = a;
    }
}

void byte_fractions(std::uint8_t const* bytes, int count, float* out)
{
    std::ptrdiff_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        VB b;
        __builtin_memcpy(&b, bytes + i, sizeof b);
        store_f(out + i, byte_fraction(__builtin_convertvector(b, VI)));
    }
    for (; i < count; ++i) {
        out[i] = float(bytes[i]) / 255.0f;
    }
}

void coverage_bytes(float const* coverage, int count, std::uint8_t* out)
{
    auto bytes_of = [](VF v) { return __builtin_convertvector(clamp_byte_v(v * splat(255.0f)), VB); };
    std::ptrdiff_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        VB const b = bytes_of(load_f(coverage + i));
        __builtin_memcpy(out + i, &b, sizeof b);
    }
    int const n = int(count - i);
    if (n <= 0) {
        return;
    }
    float rest[lanes] = {};
    __builtin_memcpy(rest, coverage + i, std::size_t(n) * sizeof(float));
    VB const b = bytes_of(load_f(rest));
    __builtin_memcpy(out + i, &b, std::size_t(n));
}

} // namespace

extern RowKernels const kernels;
RowKernels const kernels{into_rgba8, into_rgb8, into_coverage, into_clipped_coverage, layer_alpha,
    layer_alpha_mask_bytes, layer_into_rgba8, layer_into_rgb8, layer_into_coverage, normal_layers_into_rgba8,
    mix_into_rgba8, mix_into_rgb8, mix_into_coverage, byte_fractions, group_alpha, coverage_bytes, ROW_KERNEL_NAME};

} // namespace velmor::render_detail::ROW_KERNEL_NAMESPACE

#undef ROW_KERNEL_INLINE
#undef ROW_KERNEL_WIDE
