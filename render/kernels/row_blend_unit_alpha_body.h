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

// The same for Normal over a backdrop that is not opaque, whose product lies
// nearer its exact value (3.1e-5 against 2.3e-5 and the rounding of the sum):
// the two distances together are below 1.02e-4.
constexpr float normal_near_half = 1.25e-4f;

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
    return div255_u16(mul_u16(d, keep) + mul_u16(b, sa) + 127);
}

// Bytes of each pixel moved within its lane by one byte shuffle: `pattern`
// names, for the four pixels of sixteen bytes, the byte each byte takes (0x80
// gives 0). The portable build has no byte shuffle and never calls it.
#if ROW_KERNEL_AVX512 || ROW_KERNEL_AVX2
ROW_KERNEL_INLINE VU shuffled_bytes(VU pixels, __m128i pattern)
{
#if ROW_KERNEL_AVX512
    __m512i const every = _mm512_broadcast_i32x4(pattern);
#else
    __m256i const every = _mm256_broadcastsi128_si256(pattern);
#endif
    return (VU)ROW_KERNEL_WIDE(shuffle_epi8)((RegisterI)pixels, every);
}
#endif

// The halves of 32-bit lanes below serve as 16-bit lanes: two channels of a
// pixel in one lane, so each instruction works on twice the channels.
ROW_KERNEL_INLINE VU both_halves(VU v)
{
    return v & 0x00ff00ffu;
}

// Each pixel's alpha byte in both halves of its lane.
ROW_KERNEL_INLINE VH alpha_in_halves(VU src)
{
#if ROW_KERNEL_AVX512 || ROW_KERNEL_AVX2
    return (VH)shuffled_bytes(src,
        _mm_setr_epi8(3, -128, 3, -128, 7, -128, 7, -128, 11, -128, 11, -128, 15, -128, 15, -128));
#else
    VU const alpha = src >> 24;
    return (VH)(alpha | (alpha << 16));
#endif
}

// Each pixel's green byte in the low half of its lane and its alpha in the high.
ROW_KERNEL_INLINE VH green_alpha_halves(VU pixels)
{
#if ROW_KERNEL_AVX512 || ROW_KERNEL_AVX2
    return (VH)shuffled_bytes(pixels,
        _mm_setr_epi8(1, -128, 3, -128, 5, -128, 7, -128, 9, -128, 11, -128, 13, -128, 15, -128));
#else
    return (VH)both_halves(pixels >> 8);
#endif
}

// round((d keep + s alpha) / 255), keep = 255 - alpha, in each 16-bit half:
// Normal over an opaque backdrop, the byte over_opaque_exact gives. The
// source's product and 127 are added first, apart from the chain that
// carries d from layer to layer in a run of layers.
ROW_KERNEL_INLINE VH over_opaque_halves(VH d, VH s, VH alpha, VH keep)
{
    return (VH)div255_u16((VI)(d * keep + (s * alpha + 127)));
}

// Normal over an opaque backdrop, two channels to a lane (red and blue in the
// halves of one, green and alpha in the other): the same byte of each colour
// as over_opaque_exact, with alpha 255, in half the instructions.
ROW_KERNEL_INLINE VU normal_over_opaque_exact(VU src, VU old)
{
    VH const alpha = alpha_in_halves(src);
    VH const keep = (VH)(VU{} + 0x00ff00ffu) - alpha;
    VU const red_blue = (VU)over_opaque_halves((VH)both_halves(old), (VH)both_halves(src), alpha, keep);
    VU const green_alpha = (VU)over_opaque_halves(green_alpha_halves(old), green_alpha_halves(src), alpha, keep);
    // The alpha half holds a byte: shifted, it lands on the alpha byte alone.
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

// Normal over backdrops that are not all opaque. With e = s - d the value
// N / D is d + e F, F = 255 sa / D: one division a pixel, one product a
// channel. F is the correctly rounded quotient of two whole numbers, and e a
// whole number below 256 in size, so e F lies within 255 (2^-23 + 2^-48) <
// 3.1e-5 of its exact value; a lane whose product is further than
// normal_near_half from a half is then further than 9.4e-5 from it in exact
// arithmetic, and the float formula (within 7.1e-5 of it) rounds to the same
// byte. Lanes of
// alpha 0 have F = 0 and keep their pixel, also over an empty one (D is held
// to at least 1 there); opaque sources and empty backdrops have F = 1 and
// give the source. False when a lane comes too near a half.
ROW_KERNEL_INLINE bool normal_over_any_exact(VU src, VU old, VI sa, VI da, VU& out)
{
    VI const sum = sa + da;
    VI const total = (sum << 8) - sum - mul_u16(sa, da);
    VF const weight = to_float((sa << 8) - sa) / to_float(total - (VI)(total == 0));
    // The largest distance of a lane's product from its nearest whole number,
    // as the bits of a positive float (ordered as whole numbers are).
    VI farthest = splat_i(0);
    out = (VU)div255_u16(total + 127) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        VI const d = channel_at(old, shift);
        VF const q = to_float(channel_at(src, shift) - d) * weight;
        VI const r = nearest_int(q);
        VI const distance = (VI)(q - to_float(r)) & splat_i(0x7fffffff);
        farthest = larger(farthest, distance);
        out |= (VU)(d + r) << shift;
    }
    float const limit = 0.5f - normal_near_half;
    std::int32_t limit_bits;
    __builtin_memcpy(&limit_bits, &limit, sizeof limit_bits);
    return !any_lane(farthest > limit_bits);
}

// Draws one vector, or leaves it as it was and answers false when a lane
// comes too near a half: the float road draws it then.
template <class Blend>
ROW_KERNEL_INLINE bool unit_alpha_rgba8_chunk(std::uint8_t* p, VU src, VU old, Blend const& blend)
{
    VI const sa = (VI)(src >> 24);
    VI const da = (VI)(old >> 24);
    VU out;
    // Over an opaque backdrop a lane of alpha 0 gives its own pixel back,
    // (255 d + 127) / 255 rounded down being d: no lane needs to be kept.
    if (all_lanes(da == 255)) {
        if constexpr (Blend::normal_shortcut) {
            out = normal_over_opaque_exact(src, old);
        } else {
            VI const keep = splat_i(255) - sa;
            out = VU{} + 0xff000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                VI const s = channel_at(src, shift);
                VI const d = channel_at(old, shift);
                out |= (VU)over_opaque_exact(d, blend.channel(s, d), sa, keep) << shift;
            }
        }
        __builtin_memcpy(p, &out, sizeof out);
        return true;
    }
    VI const live = sa > 0;
    if (!any_lane(live)) {
        return true;
    }
    if constexpr (Blend::normal_shortcut) {
        if (all_lanes((sa == 255) | (da == 0) | ~live)) {
            // Opaque Normal, or Normal over an empty pixel, stores the source
            // pixel itself where it draws: its colour, and its alpha byte as
            // the alpha.
            out = (VU)select(live, (VI)src, (VI)old);
        } else if (!normal_over_any_exact(src, old, sa, da, out)) {
            return false;
        }
        __builtin_memcpy(p, &out, sizeof out);
        return true;
    }
    VF const fsa = to_float(sa);
    VF const fda = to_float(da);
    VF const w = fda * (splat(255.0f) - fsa);
    VF const y = fsa * (splat(255.0f) - fda);
    VF const z = fsa * fda;
    VF const total = w + y + z;
    VF const inverse = splat(1.0f) / total;
    VF const limit = splat(0.5f - near_half);
    VI near = splat_i(0);
    out = (VU)div255_u16(__builtin_convertvector(total, VI) + 127) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        VI const s = channel_at(src, shift);
        VI const d = channel_at(old, shift);
        VF const n = w * to_float(d) + y * to_float(s) + z * to_float(blend.channel(s, d));
        VF const q = n * inverse;
        VI const r = nearest_int(q);
        near |= abs_v(q - to_float(r)) > limit;
        out |= (VU)r << shift;
    }
    if (any_lane(near & live)) {
        return false;
    }
    VU const kept = (VU)select(live, (VI)out, (VI)old);
    __builtin_memcpy(p, &kept, sizeof kept);
    return true;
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
ROW_KERNEL_INLINE bool unit_alpha_chunk(std::uint8_t* p, std::uint8_t const* source, Blend const& blend)
{
    VU const src = load_u32(source);
    if constexpr (DestinationBytes == 4) {
        return unit_alpha_rgba8_chunk(p, src, load_u32(p), blend);
    } else {
        VI const sa = (VI)(src >> 24);
        UnitAlphaSource const layer{src, sa, sa > 0};
        if (any_lane(layer.live)) {
            unit_alpha_rgb8_chunk(p, layer, blend);
        }
        return true;
    }
}

// Every whole vector of a row of `count` pixels, first to last, `group`
// vectors at a time: draw_group(i, stops) draws the vectors from pixel i on
// and sets each one's stop, -1, or a value of at least 0 when it left the
// vector for the float road, which finish(i, value) then runs; draw_one(i)
// draws each of the last vectors of a row that make no group and answers its
// stop. The finishes are run after each block of vectors: a call inside the
// loop would make the compiler keep no constant in a register across it.
// Answers the first pixel past the whole vectors.
template <int group, class DrawOne, class DrawGroup, class Finish>
ROW_KERNEL_INLINE std::ptrdiff_t run_vector_groups_in_blocks(
    std::ptrdiff_t count, DrawOne&& draw_one, DrawGroup&& draw_group, Finish&& finish)
{
    constexpr int block = 128;
    std::ptrdiff_t left[block];
    int values[block];
    std::ptrdiff_t i = 0;
    while (i + lanes <= count) {
        // At most block - group vectors in groups, and the last ones.
        std::ptrdiff_t const block_end = i + std::ptrdiff_t(block - 2 * group) * lanes;
        int pending = 0;
        for (; i + group * lanes <= count && i <= block_end; i += group * lanes) {
            int stops[group];
            draw_group(i, stops);
            for (int v = 0; v < group; ++v) {
                left[pending] = i + std::ptrdiff_t(v) * lanes;
                values[pending] = stops[v];
                pending += stops[v] >= 0 ? 1 : 0;
            }
        }
        if (i + group * lanes > count) {
            for (; i + lanes <= count; i += lanes) {
                int const value = draw_one(i);
                left[pending] = i;
                values[pending] = value;
                pending += value >= 0 ? 1 : 0;
            }
        }
        for (int k = 0; k < pending; ++k) {
            finish(left[k], values[k]);
        }
    }
    return i;
}

// The same a vector at a time: draw(i) draws the vector at pixel i and
// answers its stop.
template <class Draw, class Finish>
ROW_KERNEL_INLINE std::ptrdiff_t run_vectors_in_blocks(std::ptrdiff_t count, Draw&& draw, Finish&& finish)
{
    return run_vector_groups_in_blocks<1>(
        count, draw, [&](std::ptrdiff_t at, int (&stops)[1]) { stops[0] = draw(at); }, finish);
}

template <int DestinationBytes, class Blend>
void run_unit_alpha_row(std::uint8_t* pixels, std::uint8_t const* layer_pixels, int count, Blend const& blend)
{
    std::ptrdiff_t const i = run_vectors_in_blocks(
        count,
        [&](std::ptrdiff_t at) {
            return unit_alpha_chunk<DestinationBytes>(pixels + at * DestinationBytes, layer_pixels + at * 4, blend)
                ? -1
                : 0;
        },
        [&](std::ptrdiff_t at, int) { unit_alpha_rgba8_float_road(pixels + at * 4, layer_pixels + at * 4, blend); });
    int const n = int(count - i);
    if (n <= 0) {
        return;
    }
    // The last pixels through copies: the padding lanes have alpha 0.
    std::uint8_t source[lanes * 4] = {};
    std::uint8_t staged[lanes * 4] = {};
    __builtin_memcpy(source, layer_pixels + i * 4, std::size_t(n) * 4);
    __builtin_memcpy(staged, pixels + i * DestinationBytes, std::size_t(n) * DestinationBytes);
    if (!unit_alpha_chunk<DestinationBytes>(staged, source, blend)) {
        unit_alpha_rgba8_float_road(staged, source, blend);
    }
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
