// Part of the row kernel body (row_blend_kernel_body.h includes it after the
// unit-alpha rows): a run of layers, each Normal with every alpha exactly its
// alpha byte / 255 (no mask, opacity 1, fill 1), blended over RGBA8 pixels in
// one pass. Each vector of pixels is loaded once, kept unpacked in registers
// through all the layers and stored once, where blending the layers one by
// one would load, unpack, pack and store it once per layer.
//
// Every layer's step gives the bytes of the float blend, as the single-layer
// rows do: the exact integer value, rounded, where it lies far enough from a
// half (normal_over_any_exact; always over an opaque backdrop, whose byte is
// the integer division), and the float road itself otherwise. So the run
// gives exactly the bytes of its layers blended one at a time.

// The four channels of a vector of pixels, one lane each.
struct UnpackedPixels {
    VI r;
    VI g;
    VI b;
    VI a;
};

ROW_KERNEL_INLINE UnpackedPixels unpack_pixels(VU v)
{
    return {channel_at(v, 0), channel_at(v, 8), channel_at(v, 16), (VI)(v >> 24)};
}

ROW_KERNEL_INLINE VU pack_pixels(UnpackedPixels const& p)
{
    return (VU)p.r | ((VU)p.g << 8) | ((VU)p.b << 16) | ((VU)p.a << 24);
}

// The colours of pixels not yet all opaque as the floats 2^23 + c: adding a
// product q with |q| <= 255 to such a float rounds the sum to the nearest
// whole number and leaves it in the low bits, and the difference of two is
// their difference of colours exactly. So the general step rounds and steps
// back to whole numbers without a single conversion; the alpha stays whole.
struct RoundingPixels {
    VF r;
    VF g;
    VF b;
    VI a;
};

// The bits of the float 2^23, whose low bits hold a whole number below 2^23.
constexpr std::int32_t rounding_float_bits = 0x4b000000;

ROW_KERNEL_INLINE VF as_rounding_float(VI whole)
{
    return (VF)(whole | splat_i(rounding_float_bits));
}

ROW_KERNEL_INLINE RoundingPixels rounding_pixels(UnpackedPixels const& p)
{
    return {as_rounding_float(p.r), as_rounding_float(p.g), as_rounding_float(p.b), p.a};
}

ROW_KERNEL_INLINE UnpackedPixels unpacked_pixels(RoundingPixels const& p)
{
    VI const low = splat_i(255);
    return {(VI)p.r & low, (VI)p.g & low, (VI)p.b & low, p.a};
}

// Colour channel k (0 red, 8 green, 16 blue) of four-byte pixels in rounding
// form. Where the build has a byte shuffle, one moves the green or blue byte
// to the low byte and clears the others, in place of a shift and a mask.
ROW_KERNEL_INLINE VF rounding_channel_at(VU pixels, int shift)
{
#if ROW_KERNEL_AVX2 || ROW_KERNEL_AVX512
    if (shift == 8) {
        return as_rounding_float((VI)shuffled_bytes(pixels,
            _mm_setr_epi8(1, -128, -128, -128, 5, -128, -128, -128, 9, -128, -128, -128, 13, -128, -128, -128)));
    }
    if (shift == 16) {
        return as_rounding_float((VI)shuffled_bytes(pixels,
            _mm_setr_epi8(2, -128, -128, -128, 6, -128, -128, -128, 10, -128, -128, -128, 14, -128, -128, -128)));
    }
#endif
    return as_rounding_float(channel_at(pixels, shift));
}

// Whether every lane of bytes v is 255: in the AVX-512 build one comparison
// into a mask register, where the general form builds a vector of the
// comparison first and tests it.
ROW_KERNEL_INLINE bool all_bytes_opaque(VI v)
{
#if ROW_KERNEL_AVX512
    __m512i x;
    __builtin_memcpy(&x, &v, sizeof x);
    return _mm512_cmpneq_epi32_mask(x, _mm512_set1_epi32(255)) == 0;
#else
    return all_lanes(v == 255);
#endif
}

// What the general step takes from a layer's alpha and the backdrop's: the
// source pixels, F = 255 sa / D and the alpha after it, round(D / 255). None
// of it waits for the colours, so the run works it out a layer ahead.
struct NormalWeight {
    VU src;
    VF weight;
    VI alpha;
};

ROW_KERNEL_INLINE NormalWeight normal_weight(VU src, VI da)
{
    VI const sa = (VI)(src >> 24);
    // D = 255 sa + da (255 - sa), the same whole number with both products
    // below 2^16. Where sa is 0 it is held to 255 da + 1, never 0: F stays
    // 0 and the alpha da. Holding the source's term rather than the sum
    // keeps the hold off the chain from one layer's alpha to the next.
    VI const scaled = (sa << 8) - sa;
    VI const held = larger(scaled, splat_i(1));
    VI const total = held + mul_u16(da, splat_i(255) - sa);
    return {src, to_float(scaled) / to_float(total), div255_u16(total + 127)};
}

// The distance of a product q from its nearest whole number, given d and
// the sum d + q rounded to its nearest whole number: in the AVX-512 build q
// less its nearest whole number (halves to even) in one instruction, the same
// difference exactly as q - (rounded - d) is elsewhere (the two nearest
// numbers differ only where q lies at a half, which the test below refuses),
// its sign left to the test; elsewhere its size, as the bits of a positive
// float (ordered as whole numbers are).
#if ROW_KERNEL_AVX512
typedef __m512 ProductDistance;

ROW_KERNEL_INLINE ProductDistance product_distance(VF q, VF, VF)
{
    __m512 x;
    __builtin_memcpy(&x, &q, sizeof x);
    return _mm512_reduce_ps(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}

// Whether the largest of three distances exceeds `limit`: range control 0b11
// keeps the operand of the larger size, sign control 0b10 clears its sign.
ROW_KERNEL_INLINE bool any_distance_above(
    ProductDistance red, ProductDistance green, ProductDistance blue, float limit)
{
    __m512 const farthest = _mm512_range_ps(_mm512_range_ps(red, green, 0x0b), blue, 0x0b);
    return _mm512_cmp_ps_mask(farthest, _mm512_set1_ps(limit), _CMP_GT_OQ) != 0;
}
#else
typedef VI ProductDistance;

ROW_KERNEL_INLINE ProductDistance product_distance(VF q, VF rounded, VF d)
{
    return (VI)(q - (rounded - d)) & splat_i(0x7fffffff);
}

ROW_KERNEL_INLINE bool any_distance_above(
    ProductDistance red, ProductDistance green, ProductDistance blue, float limit)
{
    std::int32_t limit_bits;
    __builtin_memcpy(&limit_bits, &limit, sizeof limit_bits);
    return any_lane(larger(larger(red, green), blue) > limit_bits);
}
#endif

// normal_over_any_exact on pixels in rounding form, lane by lane the same
// product q, the same nearest whole number of it and the same distance from
// it: false, with `pixels` left as they were, when a lane comes too near a
// half.
ROW_KERNEL_INLINE bool normal_over_any_rounding(NormalWeight const& layer, RoundingPixels& pixels)
{
    auto channel = [&](VF d, int shift, ProductDistance& distance) {
        // s - d exactly, then the sum d + q rounded to its nearest whole
        // number (no lane that is kept lies at a half), and q's distance
        // from that number, both differences exact.
        VF const q = (rounding_channel_at(layer.src, shift) - d) * layer.weight;
        VF const rounded = d + q;
        distance = product_distance(q, rounded, d);
        return rounded;
    };
    ProductDistance red_distance;
    ProductDistance green_distance;
    ProductDistance blue_distance;
    VF const red = channel(pixels.r, 0, red_distance);
    VF const green = channel(pixels.g, 8, green_distance);
    VF const blue = channel(pixels.b, 16, blue_distance);
    if (any_distance_above(red_distance, green_distance, blue_distance, 0.5f - normal_near_half)) {
        return false;
    }
    pixels = {red, green, blue, layer.alpha};
    return true;
}

// Pixels that are all opaque, two colour channels to a lane (red and blue in
// the halves of one, green in the low half of the other, whose high half
// holds no channel), in the form the opaque step below works on.
struct OpaquePairs {
    VH red_blue;
    VH green;
};

#if ROW_KERNEL_AVX512 || ROW_KERNEL_AVX2
// Where there is a multiply of byte pairs (unsigned bytes by signed ones, the
// two products of each 16-bit half added), one instruction gives
// d (255 - a) + s a for two channels at once, as the sum of the products of
// d - 128 and s - 128 plus 128 * 255: each byte moved by 128 fits a signed
// byte, and that sum lies within [-32640, 32385], so it fits 16 bits. So each
// channel is held as its byte ^ 0x80 in the high byte of its half, the low
// byte 0, ready for the source's byte beside it.
//
// With p that sum, round(p / 255) - 128, the byte in the high byte of the
// half, is (p + 128 + (p >> 8)) >> 8 (arithmetic shifts): t / 255 rounded
// down is (t + (t >> 8)) >> 8 for t = p + 32768 (the whole of
// d (255 - a) + s a, and 128: below 65154), moved by 128 * 256. Shifts and
// adds rather than a multiply high: the byte-pair multiplies are then the
// only ones. Both hold for every d, s and a (checked for each).
ROW_KERNEL_INLINE OpaquePairs opaque_pairs(UnpackedPixels const& p)
{
    return {(VH)((((VU)p.r | ((VU)p.b << 16)) ^ 0x00800080u) << 8), (VH)(((VU)p.g ^ 0x80u) << 8)};
}

ROW_KERNEL_INLINE VU pixels_of(OpaquePairs const& p)
{
    return ((((VU)p.red_blue >> 8) | (VU)p.green) ^ 0x00808080u) | 0xff000000u;
}

// One channel pair of the step: the weights a and 255 - a beside the
// source's and the backdrop's bytes.
ROW_KERNEL_INLINE VH over_opaque_byte_pairs(VH d, VU s, VU weights)
{
    typedef std::int16_t VS __attribute__((vector_size(4 * ROW_KERNEL_LANES)));
    VH const p = (VH)ROW_KERNEL_WIDE(maddubs_epi16)((RegisterI)weights, (RegisterI)((VU)d | s));
    return ((VH)((VS)p >> 8) + (p + 128)) & 0xff00;
}

// normal_over_opaque_exact on opaque pairs, the same byte of each colour:
// they stay opaque.
ROW_KERNEL_INLINE void normal_over_opaque_pairs(VU src, OpaquePairs& pixels)
{
    VU const moved = src ^ 0x80808080u;
    // a, then 255 - a (its bits flipped), in each 16-bit half.
    VU const weights
        = shuffled_bytes(src, _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15)) ^ 0xff00ff00u;
    pixels.red_blue = over_opaque_byte_pairs(pixels.red_blue, both_halves(moved), weights);
    pixels.green = over_opaque_byte_pairs(pixels.green, (VU)green_alpha_halves(moved), weights);
}
#else
// Each channel a whole number in its half, as over_opaque_halves takes it.
ROW_KERNEL_INLINE OpaquePairs opaque_pairs(UnpackedPixels const& p)
{
    return {(VH)((VU)p.r | ((VU)p.b << 16)), (VH)p.g};
}

ROW_KERNEL_INLINE VU pixels_of(OpaquePairs const& p)
{
    // The high half of green holds a byte: shifted, it lands on the alpha byte alone.
    return (VU)p.red_blue | ((VU)p.green << 8) | 0xff000000u;
}

// normal_over_opaque_exact on opaque pairs: they stay opaque.
ROW_KERNEL_INLINE void normal_over_opaque_pairs(VU src, OpaquePairs& pixels)
{
    VH const alpha = alpha_in_halves(src);
    VH const keep = (VH)(VU{} + 0x00ff00ffu) - alpha;
    pixels.red_blue = over_opaque_halves(pixels.red_blue, (VH)both_halves(src), alpha, keep);
    pixels.green = over_opaque_halves(pixels.green, green_alpha_halves(src), alpha, keep);
}
#endif

// Layers [first, layer_count) over one vector of pixels, whose bytes lie at
// `offset` in every layer's row. Answers the layer it stopped before, a lane
// of that layer's step coming too near a half, or layer_count when all are
// drawn; `pixels` holds the layers before it. Once every lane is opaque the
// cheaper opaque step serves the rest of the layers.
ROW_KERNEL_INLINE int normal_run_vector(
    VU& pixels, std::uint8_t const* const* layers, int first, int layer_count, std::ptrdiff_t offset)
{
    UnpackedPixels unpacked = unpack_pixels(pixels);
    int k = first;
    if (k < layer_count && !all_bytes_opaque(unpacked.a)) {
        RoundingPixels rounding = rounding_pixels(unpacked);
        bool stopped = false;
        NormalWeight next = normal_weight(load_u32(layers[k] + offset), rounding.a);
        for (;;) {
            // The next layer's weight before this layer's colours: the
            // colours of each layer then find their weight waiting.
            NormalWeight const layer = next;
            bool const more = k + 1 < layer_count && !all_bytes_opaque(layer.alpha);
            if (more) {
                next = normal_weight(load_u32(layers[k + 1] + offset), layer.alpha);
            }
            if (!normal_over_any_rounding(layer, rounding)) {
                stopped = true;
                break;
            }
            ++k;
            if (!more) {
                break;
            }
        }
        unpacked = unpacked_pixels(rounding);
        if (stopped) {
            pixels = pack_pixels(unpacked);
            return k;
        }
    }
    if (k == layer_count) {
        pixels = pack_pixels(unpacked);
        return k;
    }
    OpaquePairs opaque = opaque_pairs(unpacked);
    for (; k < layer_count; ++k) {
        normal_over_opaque_pairs(load_u32(layers[k] + offset), opaque);
    }
    pixels = pixels_of(opaque);
    return layer_count;
}

// The rest of a vector the run stopped at layer `stop`: that layer through the
// float road, the next ones as before. Out of line, as the float road is.
__attribute__((noinline)) void finish_normal_run_vector(
    std::uint8_t* p, std::uint8_t const* const* layers, int stop, int layer_count, std::ptrdiff_t offset)
{
    int k = stop;
    while (k < layer_count) {
        unit_alpha_rgba8_float_road(p, layers[k] + offset, LaneBlend<BlendMode::normal>{});
        VU out = load_u32(p);
        k = normal_run_vector(out, layers, k + 1, layer_count, offset);
        __builtin_memcpy(p, &out, sizeof out);
    }
}

// Neighbouring vectors of pixels, `group` of them from `offset` on, through
// layers [0, layer_count) side by side. Each step of one vector waits for the
// step before it (its alpha and its colours), so a vector alone leaves most
// of the processor idle; the other vectors' independent steps fill it. All
// take the general step until all are opaque, which gives an opaque vector
// the bytes of the opaque step (its products lie at least 1 / 510 from a
// half, so it never stops), and then the opaque step. Where one stops at a
// layer, each goes on alone as normal_run_vector. Answers in `stops` what
// normal_run_vector answers for each.
template <int group>
ROW_KERNEL_INLINE void normal_run_vector_group(VU (&pixels)[group], std::uint8_t const* const* layers,
    int layer_count, std::ptrdiff_t offset, int (&stops)[group])
{
    auto offset_of = [&](int v) { return offset + std::ptrdiff_t(v) * lanes * 4; };
    UnpackedPixels unpacked[group];
    // Alpha bytes are all 255 exactly where their and is.
    VI opaque = splat_i(255);
    for (int v = 0; v < group; ++v) {
        unpacked[v] = unpack_pixels(pixels[v]);
        opaque &= unpacked[v].a;
    }
    int k = 0;
    if (!all_bytes_opaque(opaque)) {
        RoundingPixels rounding[group];
        NormalWeight next[group];
        for (int v = 0; v < group; ++v) {
            rounding[v] = rounding_pixels(unpacked[v]);
            next[v] = normal_weight(load_u32(layers[0] + offset_of(v)), rounding[v].a);
        }
        for (;;) {
            NormalWeight layer[group];
            VI all_opaque = splat_i(255);
            for (int v = 0; v < group; ++v) {
                layer[v] = next[v];
                all_opaque &= layer[v].alpha;
            }
            bool const more = k + 1 < layer_count && !all_bytes_opaque(all_opaque);
            if (more) {
                for (int v = 0; v < group; ++v) {
                    next[v] = normal_weight(load_u32(layers[k + 1] + offset_of(v)), layer[v].alpha);
                }
            }
            bool drawn[group];
            bool every = true;
            for (int v = 0; v < group; ++v) {
                drawn[v] = normal_over_any_rounding(layer[v], rounding[v]);
                every = every && drawn[v];
            }
            if (!every) {
                // The rare vector near a half: each on its own from here.
                for (int v = 0; v < group; ++v) {
                    pixels[v] = pack_pixels(unpacked_pixels(rounding[v]));
                    stops[v] = drawn[v] ? normal_run_vector(pixels[v], layers, k + 1, layer_count, offset_of(v)) : k;
                }
                return;
            }
            ++k;
            if (!more) {
                break;
            }
        }
        for (int v = 0; v < group; ++v) {
            unpacked[v] = unpacked_pixels(rounding[v]);
        }
    }
    for (int v = 0; v < group; ++v) {
        stops[v] = layer_count;
    }
    if (k == layer_count) {
        for (int v = 0; v < group; ++v) {
            pixels[v] = pack_pixels(unpacked[v]);
        }
        return;
    }
    OpaquePairs opaque_pixels[group];
    for (int v = 0; v < group; ++v) {
        opaque_pixels[v] = opaque_pairs(unpacked[v]);
    }
    for (; k < layer_count; ++k) {
        for (int v = 0; v < group; ++v) {
            normal_over_opaque_pairs(load_u32(layers[k] + offset_of(v)), opaque_pixels[v]);
        }
    }
    for (int v = 0; v < group; ++v) {
        pixels[v] = pixels_of(opaque_pixels[v]);
    }
}

// The vectors the run draws side by side.
constexpr int normal_run_group = 2;

// How far ahead of the pixels being drawn the layers' rows are asked into the
// cache. A pass reads up to normal_run_pass_layers rows side by side, more
// streams than the processor's own prefetcher follows, and each vector takes
// long enough that a few lines ahead cover the memory's latency.
constexpr std::ptrdiff_t normal_run_prefetch_bytes = 512;

// Layers [0, layer_count) over `count` pixels in one pass.
void normal_layers_into_rgba8_pass(
    std::uint8_t* pixels, std::uint8_t const* const* layers, int layer_count, int count)
{
    std::ptrdiff_t const i = run_vector_groups_in_blocks<normal_run_group>(
        count,
        [&](std::ptrdiff_t at) {
            VU out = load_u32(pixels + at * 4);
            int const stop = normal_run_vector(out, layers, 0, layer_count, at * 4);
            __builtin_memcpy(pixels + at * 4, &out, sizeof out);
            return stop < layer_count ? stop : -1;
        },
        [&](std::ptrdiff_t at, int (&stops)[normal_run_group]) {
            VU group[normal_run_group];
            for (int v = 0; v < normal_run_group; ++v) {
                group[v] = load_u32(pixels + (at + std::ptrdiff_t(v) * lanes) * 4);
            }
            // Each cache line of the layers' rows that starts in the span
            // this far ahead, within the row.
            std::ptrdiff_t const from = at * 4 + normal_run_prefetch_bytes;
            std::ptrdiff_t const span_end = from + std::ptrdiff_t(normal_run_group) * lanes * 4;
            std::ptrdiff_t const end = span_end < count * 4 ? span_end : count * 4;
            for (std::ptrdiff_t b = (from + 63) & ~std::ptrdiff_t(63); b < end; b += 64) {
                for (int k = 0; k < layer_count; ++k) {
                    __builtin_prefetch(layers[k] + b);
                }
            }
            normal_run_vector_group(group, layers, layer_count, at * 4, stops);
            for (int v = 0; v < normal_run_group; ++v) {
                __builtin_memcpy(pixels + (at + std::ptrdiff_t(v) * lanes) * 4, &group[v], sizeof group[v]);
                stops[v] = stops[v] < layer_count ? stops[v] : -1;
            }
        },
        [&](std::ptrdiff_t at, int stop) {
            finish_normal_run_vector(pixels + at * 4, layers, stop, layer_count, at * 4);
        });
    // The last pixels layer by layer through the single-layer rows.
    int const n = int(count - i);
    for (int k = 0; k < layer_count && n > 0; ++k) {
        run_unit_alpha_row<4>(pixels + i * 4, layers[k] + i * 4, n, LaneBlend<BlendMode::normal>{});
    }
}

// The most layers one pass reads side by side. The layers of a document are
// separate allocations that often start at the same offset within a page, so
// the same pixel of every layer falls in one set of the first-level cache,
// which holds eight to twelve lines: more layers than that, and the lines
// prefetched for a pixel evict each other before their use. A run of more
// layers takes several passes, each over the pixels the one before left:
// the same bytes, as each pass gives those of its layers one at a time.
constexpr int normal_run_pass_layers = 8;

void normal_layers_into_rgba8(std::uint8_t* pixels, std::uint8_t const* const* layers, int layer_count, int count)
{
    if (count <= 0 || layer_count <= 0) {
        return;
    }
    // As few passes as keep each within the limit, the layers shared out
    // evenly among them.
    int const passes = (layer_count + normal_run_pass_layers - 1) / normal_run_pass_layers;
    int first = 0;
    for (int pass = 0; pass < passes; ++pass) {
        int const end = int(std::int64_t(layer_count) * (pass + 1) / passes);
        normal_layers_into_rgba8_pass(pixels, layers + first, end - first, count);
        first = end;
    }
}
