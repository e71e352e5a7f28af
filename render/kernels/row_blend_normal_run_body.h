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

// normal_over_any_exact on unpacked pixels, the same arithmetic lane by lane:
// false, with `pixels` left as they were, when a lane comes too near a half.
ROW_KERNEL_INLINE bool normal_over_any_unpacked(VU src, UnpackedPixels& pixels)
{
    VI const sa = (VI)(src >> 24);
    // D = 255 sa + da (255 - sa), the same whole number with both products
    // below 2^16; held to at least 1 as there.
    VI const scaled = mul_u16(sa, splat_i(255));
    VI const total = scaled + mul_u16(pixels.a, splat_i(255) - sa);
    VF const weight = to_float(scaled) / to_float(larger(total, splat_i(1)));
    VI farthest = splat_i(0);
    auto channel = [&](VI d, int shift) {
        VF const q = to_float(channel_at(src, shift) - d) * weight;
        VI const r = nearest_int(q);
        farthest = larger(farthest, (VI)(q - to_float(r)) & splat_i(0x7fffffff));
        return d + r;
    };
    VI const red = channel(pixels.r, 0);
    VI const green = channel(pixels.g, 8);
    VI const blue = channel(pixels.b, 16);
    float const limit = 0.5f - normal_near_half;
    std::int32_t limit_bits;
    __builtin_memcpy(&limit_bits, &limit, sizeof limit_bits);
    if (any_lane(farthest > limit_bits)) {
        return false;
    }
    pixels = {red, green, blue, div255_u16(total + 127)};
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
    VU const red_blue = shuffled_bytes(moved,
        _mm_setr_epi8(0, -128, 2, -128, 4, -128, 6, -128, 8, -128, 10, -128, 12, -128, 14, -128));
    VU const green = shuffled_bytes(moved,
        _mm_setr_epi8(1, -128, 3, -128, 5, -128, 7, -128, 9, -128, 11, -128, 13, -128, 15, -128));
    pixels.red_blue = over_opaque_byte_pairs(pixels.red_blue, red_blue, weights);
    pixels.green = over_opaque_byte_pairs(pixels.green, green, weights);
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
    for (; k < layer_count && !all_lanes(unpacked.a == 255); ++k) {
        if (!normal_over_any_unpacked(load_u32(layers[k] + offset), unpacked)) {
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

void normal_layers_into_rgba8(std::uint8_t* pixels, std::uint8_t const* const* layers, int layer_count, int count)
{
    if (count <= 0 || layer_count <= 0) {
        return;
    }
    std::ptrdiff_t const i = run_vectors_in_blocks(
        count,
        [&](std::ptrdiff_t at) {
            VU out = load_u32(pixels + at * 4);
            int const stop = normal_run_vector(out, layers, 0, layer_count, at * 4);
            __builtin_memcpy(pixels + at * 4, &out, sizeof out);
            return stop < layer_count ? stop : -1;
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
