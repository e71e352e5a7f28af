// Part of the row kernel body (row_blend_kernel_body.h includes it inside its
// namespace, once per instruction set): the layer rows whose every alpha is
// exactly the pixel's alpha byte / 255, with no mask, opacity 1 and fill 1,
// the case of most layers of a real document. It writes the bytes of the
// float blend below it with integer and exact float arithmetic instead.
//
// Why the bytes agree. Take a = sa / 255 and t = da / 255 for the source and
// backdrop alpha bytes and b the blended colour byte. The float composite
// (ab d (1 - a) + a s (1 - t) + t a b) / (a + t (1 - a)) is, in exact
// arithmetic, N / D with
//   W = da (255 - sa), Y = sa (255 - da), Z = sa da, D = W + Y + Z,
//   N = W d + Y s + Z b,
// whole numbers below 2^24, so a float holds each of them exactly. The float
// formula lies within 7.1e-5 of N / D (measured over every sa, da, s and d),
// and N / D from its float product with 1 / D within 2.3e-5; so wherever
// N / D is further than `near_half` from a half, both round to the same byte.
// The few lanes that come nearer make their vector take the float road
// itself. Over an opaque backdrop the formula is d (1 - a) + b a, exactly
// (d (255 - sa) + b sa) / 255, never nearer a half than 1 / 510: its byte is
// the integer division. The alpha, (t (1 - a) + a) 255, is D / 255 the same way.

// Lanes whose exact value comes this near a half are left to the float road:
// more than two and a half times the two formulas' largest distances from it
// together (9.4e-5).
constexpr float near_half = 2.5e-4f;

// a * b of lanes whose values and product lie below 2^16, in one 16-bit
// multiply: the high halves of both are 0, so the low half holds the product.
ROW_KERNEL_INLINE VI mul_u16(VI a, VI b)
{
#if ROW_KERNEL_AVX512
    __m512i x;
    __m512i y;
    __builtin_memcpy(&x, &a, sizeof x);
    __builtin_memcpy(&y, &b, sizeof y);
    __m512i const p = _mm512_mullo_epi16(x, y);
#elif ROW_KERNEL_AVX2
    __m256i x;
    __m256i y;
    __builtin_memcpy(&x, &a, sizeof x);
    __builtin_memcpy(&y, &b, sizeof y);
    __m256i const p = _mm256_mullo_epi16(x, y);
#else
    __m128i x;
    __m128i y;
    __builtin_memcpy(&x, &a, sizeof x);
    __builtin_memcpy(&y, &b, sizeof y);
    __m128i const p = _mm_mullo_epi16(x, y);
#endif
    VI out;
    __builtin_memcpy(&out, &p, sizeof out);
    return out;
}

// The nearest whole number of each lane (halves to even: no lane that reaches
// the result is a half).
ROW_KERNEL_INLINE VI nearest_int(VF v)
{
#if ROW_KERNEL_AVX512
    __m512 x;
    __builtin_memcpy(&x, &v, sizeof x);
    __m512i const r = _mm512_cvtps_epi32(x);
#elif ROW_KERNEL_AVX2
    __m256 x;
    __builtin_memcpy(&x, &v, sizeof x);
    __m256i const r = _mm256_cvtps_epi32(x);
#else
    __m128 x;
    __builtin_memcpy(&x, &v, sizeof x);
    __m128i const r = _mm_cvtps_epi32(x);
#endif
    VI out;
    __builtin_memcpy(&out, &r, sizeof out);
    return out;
}

ROW_KERNEL_INLINE VF abs_v(VF v)
{
    return (VF)((VI)v & splat_i(0x7fffffff));
}

// Colour channel k (0 red, 8 green, 16 blue) of four-byte pixels.
ROW_KERNEL_INLINE VI channel_at(VU pixels, int shift)
{
    return (VI)((pixels >> shift) & 255u);
}

// round((d (255 - sa) + b sa) / 255): Normal and every other mode over an
// opaque backdrop.
ROW_KERNEL_INLINE VI over_opaque_exact(VI d, VI b, VI sa, VI keep)
{
    return div255(mul_u16(d, keep) + mul_u16(b, sa) + 127);
}

typedef std::uint16_t VH __attribute__((vector_size(4 * ROW_KERNEL_LANES)));

// Normal over an opaque backdrop, two channels to a lane (red and blue in the
// halves of one, green and alpha in the other): the same byte of each colour
// as over_opaque_exact, with alpha 255, in half the instructions.
ROW_KERNEL_INLINE VU normal_over_opaque_exact(VU src, VU old, VI sa)
{
    VU const halves = VU{} + 0x00ff00ffu;
    VH const alpha = (VH)((VU)sa | ((VU)sa << 16));
    VH const keep = (VH)halves - alpha;
    auto pair = [&](VU s, VU d) {
        VH const n = (VH)d * keep + (VH)s * alpha + 127;
        return (VU)((n + 1 + (n >> 8)) >> 8);
    };
    VU const red_blue = pair(src & halves, old & halves);
    VU const green_alpha = pair((src >> 8) & halves, (old >> 8) & halves);
    return red_blue | (green_alpha << 8) | 0xff000000u;
}

// The vector through the float road, for the few that come near a half. Out
// of line: it is rare, and inlined it would crowd the registers of the
// common road.
template <class Blend>
__attribute__((noinline)) void unit_alpha_rgba8_float_road(std::uint8_t* p, std::uint8_t const* source, Blend blend)
{
    VU const src = load_u32(source);
    Channels const s{channel_at(src, 0), channel_at(src, 8), channel_at(src, 16)};
    Rgba8Destination{p}.chunk(0, s, byte_fraction((VI)(src >> 24)), blend);
}

// One vector of a layer's pixels: the pixels, their alpha bytes, and the
// lanes that draw (alpha above 0); the chunks below see only vectors that draw.
struct UnitAlphaSource {
    VU src;
    VI sa;
    VI live;
};

template <class Blend>
ROW_KERNEL_INLINE void unit_alpha_rgba8_chunk(
    std::uint8_t* p, std::uint8_t const* source, UnitAlphaSource const& layer, Blend const& blend)
{
    auto const [src, sa, live] = layer;
    VU const old = load_u32(p);
    VI const da = (VI)(old >> 24);
    VU out;
    if (Blend::normal_shortcut && all_lanes((da == 255) | ~live)) {
        out = normal_over_opaque_exact(src, old, sa);
    } else if (Blend::normal_shortcut && all_lanes((sa == 255) | (da == 0) | ~live)) {
        // Opaque Normal, or Normal over an empty pixel, stores the source
        // pixel itself: its colour, and its alpha byte as the alpha.
        out = src;
    } else if (all_lanes((da == 255) | ~live)) {
        VI const keep = splat_i(255) - sa;
        out = VU{} + 0xff000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            VI const s = channel_at(src, shift);
            VI const d = channel_at(old, shift);
            out |= (VU)over_opaque_exact(d, blend.channel(s, d), sa, keep) << shift;
        }
    } else {
        VF const fsa = to_float(sa);
        VF const fda = to_float(da);
        VF const w = fda * (splat(255.0f) - fsa);
        VF const y = fsa * (splat(255.0f) - fda);
        VF const z = fsa * fda;
        VF const total = w + y + z;
        VF const inverse = splat(1.0f) / total;
        VF const limit = splat(0.5f - near_half);
        VI near = splat_i(0);
        out = (VU)div255(__builtin_convertvector(total, VI) + 127) << 24;
        for (int shift = 0; shift <= 16; shift += 8) {
            VI const s = channel_at(src, shift);
            VI const d = channel_at(old, shift);
            // For Normal b is s, and Y s + Z s is 255 sa s exactly.
            VF const n = Blend::normal_shortcut
                ? w * to_float(d) + (y + z) * to_float(s)
                : w * to_float(d) + y * to_float(s) + z * to_float(blend.channel(s, d));
            VF const q = n * inverse;
            VI const r = nearest_int(q);
            near |= abs_v(q - to_float(r)) > limit;
            out |= (VU)r << shift;
        }
        if (any_lane(near & live)) {
            unit_alpha_rgba8_float_road(p, source, blend);
            return;
        }
    }
    VU const kept = (VU)select(live, (VI)out, (VI)old);
    __builtin_memcpy(p, &kept, sizeof kept);
}

template <class Blend>
ROW_KERNEL_INLINE void unit_alpha_rgb8_chunk(std::uint8_t* p, UnitAlphaSource const& layer, Blend const& blend)
{
    // Plain names rather than a structured binding: older compilers cannot
    // capture a binding in the lambda below.
    VU const src = layer.src;
    VI const sa = layer.sa;
    VI const live = layer.live;
    Channels const d = load_rgb3(p);
    VI const keep = splat_i(255) - sa;
    auto channel = [&](VI di, int shift) {
        VI const si = channel_at(src, shift);
        return select(live, over_opaque_exact(di, blend.channel(si, di), sa, keep), di);
    };
    store_rgb3(p, {channel(d.r, 0), channel(d.g, 8), channel(d.b, 16)});
}

template <int DestinationBytes, class Blend>
ROW_KERNEL_INLINE void unit_alpha_chunk(std::uint8_t* p, std::uint8_t const* source, Blend const& blend)
{
    VU const src = load_u32(source);
    VI const sa = (VI)(src >> 24);
    UnitAlphaSource const layer{src, sa, sa > 0};
    if (!any_lane(layer.live)) {
        return;
    }
    if constexpr (DestinationBytes == 4) {
        unit_alpha_rgba8_chunk(p, source, layer, blend);
    } else {
        unit_alpha_rgb8_chunk(p, layer, blend);
    }
}

template <int DestinationBytes, class Blend>
void run_unit_alpha_row(std::uint8_t* pixels, std::uint8_t const* layer_pixels, int count, Blend const& blend)
{
    std::ptrdiff_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        unit_alpha_chunk<DestinationBytes>(pixels + i * DestinationBytes, layer_pixels + i * 4, blend);
    }
    int const n = int(count - i);
    if (n <= 0) {
        return;
    }
    // The last pixels through copies: the padding lanes have alpha 0.
    std::uint8_t source[lanes * 4] = {};
    std::uint8_t staged[lanes * 4] = {};
    __builtin_memcpy(source, layer_pixels + i * 4, std::size_t(n) * 4);
    __builtin_memcpy(staged, pixels + i * DestinationBytes, std::size_t(n) * DestinationBytes);
    unit_alpha_chunk<DestinationBytes>(staged, source, blend);
    __builtin_memcpy(pixels + i * DestinationBytes, staged, std::size_t(n) * DestinationBytes);
}

// run_unit_alpha_row with the blend of `mode`; false for the modes it leaves
// to the float road (those that blend pixel by pixel gain nothing here).
template <int DestinationBytes>
bool run_unit_alpha_row_for_mode(std::uint8_t* pixels, std::uint8_t const* layer_pixels, int count, BlendMode mode)
{
    auto run = [&](auto const& blend) {
        run_unit_alpha_row<DestinationBytes>(pixels, layer_pixels, count, blend);
        return true;
    };
    switch (mode) {
    case BlendMode::normal:
        return run(LaneBlend<BlendMode::normal>{});
    case BlendMode::multiply:
        return run(LaneBlend<BlendMode::multiply>{});
    case BlendMode::screen:
        return run(LaneBlend<BlendMode::screen>{});
    case BlendMode::overlay:
        return run(LaneBlend<BlendMode::overlay>{});
    case BlendMode::hard_light:
        return run(LaneBlend<BlendMode::hard_light>{});
    case BlendMode::darken:
        return run(LaneBlend<BlendMode::darken>{});
    case BlendMode::lighten:
        return run(LaneBlend<BlendMode::lighten>{});
    case BlendMode::difference:
        return run(LaneBlend<BlendMode::difference>{});
    case BlendMode::linear_burn:
        return run(LaneBlend<BlendMode::linear_burn>{});
    case BlendMode::pin_light:
        return run(LaneBlend<BlendMode::pin_light>{});
    case BlendMode::exclusion:
        return run(LaneBlend<BlendMode::exclusion>{});
    case BlendMode::linear_dodge:
        return run(LaneBlend<BlendMode::linear_dodge>{});
    case BlendMode::subtract:
        return run(LaneBlend<BlendMode::subtract>{});
    case BlendMode::soft_light:
    case BlendMode::color_dodge:
    case BlendMode::color_burn:
    case BlendMode::divide:
        return run(TableBlend{separable_blend_table(mode)});
    default:
        return false;
    }
}
