/*
 * Computes how strongly a colour passes a layer's Blend If ranges, and converts those ranges to
 * and from their byte payload. A factor is the product of four ramps, one on the colour's gray
 * value and one on each of its channels, taken from either the source or the underlying ranges. It
 * comes in a float form and an integer form that truncates. Decoding and encoding share one range
 * order and one ordering check, so a change to either affects both directions.
 */
#include "core/pixels/blend_if.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velmor {
namespace {

// Photoshop writes a fifth range pair after the four channel pairs; only its
// identity form is understood.
constexpr std::array<std::uint8_t, 8> trailing_range_pair{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF};

// The eight ranges in payload order; Record is LayerBlendIf, const or not.
template <typename Record>
auto ranges_of(Record& b)
{
    // This order is the byte layout: the range at index i occupies payload bytes 4i to 4i+3.
    return std::array{&b.gray_source, &b.gray_underlying, &b.red_source, &b.red_underlying, &b.green_source,
        &b.green_underlying, &b.blue_source, &b.blue_underlying};
}

// Ramps up from black_low to black_high and down from white_low to white_high, with 255 between.
// With black_low 10 and black_high 13, value 10 gives 255 * 1 / 4 = 63, 12 gives 191 and 13 gives
// 255. Each division is reached only when its two thresholds differ, so the divisor is at least 2.
int byte_ramp(BlendIfThresholds const& t, int v)
{
    if (v < t.black_low || v > t.white_high) {
        return 0;
    }
    if (v < t.black_high) {
        return 255 * (v - t.black_low + 1) / (t.black_high - t.black_low + 1);
    }
    if (v <= t.white_low) {
        return 255;
    }
    return 255 * (t.white_high - v + 1) / (t.white_high - t.white_low + 1);
}

// Holds references into a LayerBlendIf, so it must not outlive that object.
struct ChannelRanges {
    BlendIfThresholds const& gray;
    BlendIfThresholds const& red;
    BlendIfThresholds const& green;
    BlendIfThresholds const& blue;
};

ChannelRanges source_ranges(LayerBlendIf const& b)
{
    return {b.gray_source, b.red_source, b.green_source, b.blue_source};
}

ChannelRanges underlying_ranges(LayerBlendIf const& b)
{
    return {b.gray_underlying, b.red_underlying, b.green_underlying, b.blue_underlying};
}

float float_factor(ChannelRanges const& ranges, RgbColor color)
{
    float factor = blend_if_threshold_factor(ranges.gray, blend_if_gray_value(color));
    if (factor <= 0.0f) {
        return 0.0f;
    }
    factor *= blend_if_threshold_factor(ranges.red, color.r);
    if (factor <= 0.0f) {
        return 0.0f;
    }
    factor *= blend_if_threshold_factor(ranges.green, color.g);
    if (factor <= 0.0f) {
        return 0.0f;
    }
    factor *= blend_if_threshold_factor(ranges.blue, color.b);
    return factor <= 0.0f ? 0.0f : factor;
}

// Each product is cut to a whole number before the next, so small losses add up: three ramps of
// 100 and one of 255 give 100, 39, 15 and 15. A zero ends the chain early, since no later ramp can
// raise it.
std::uint8_t byte_factor(ChannelRanges const& ranges, RgbColor color)
{
    int x = byte_ramp(ranges.gray, blend_if_gray_value(color));
    if (x == 0) {
        return 0;
    }
    x = x * byte_ramp(ranges.red, color.r) / 255;
    if (x == 0) {
        return 0;
    }
    x = x * byte_ramp(ranges.green, color.g) / 255;
    if (x == 0) {
        return 0;
    }
    x = x * byte_ramp(ranges.blue, color.b) / 255;
    return static_cast<std::uint8_t>(x);
}

} // namespace

bool blend_if_thresholds_are_valid(BlendIfThresholds const& t)
{
    return t.black_low <= t.black_high && t.black_high <= t.white_low && t.white_low <= t.white_high;
}

bool blend_if_is_identity(LayerBlendIf const& blend_if)
{
    return blend_if == LayerBlendIf{};
}

std::uint8_t blend_if_gray_value(RgbColor color)
{
    // The weights sum to 1000 and 500 rounds to nearest, so white gives exactly 255 and the cast
    // cannot overflow. Pure red gives 76745 / 1000 = 76.
    return static_cast<std::uint8_t>((299 * color.r + 590 * color.g + 111 * color.b + 500) / 1000);
}

// The same ramp as byte_ramp on a 0 to 1 scale, without its truncation. For black_low 0 and
// black_high 255, value 0 gives 1/256 here but 0 there.
float blend_if_threshold_factor(BlendIfThresholds const& t, std::uint8_t value)
{
    int const v = value;
    if (v < t.black_low || v > t.white_high) {
        return 0.0f;
    }
    if (v < t.black_high) {
        return static_cast<float>(v - t.black_low + 1) / static_cast<float>(t.black_high - t.black_low + 1);
    }
    if (v <= t.white_low) {
        return 1.0f;
    }
    return static_cast<float>(t.white_high - v + 1) / static_cast<float>(t.white_high - t.white_low + 1);
}

float blend_if_source_factor(LayerBlendIf const& blend_if, RgbColor color)
{
    return float_factor(source_ranges(blend_if), color);
}

float blend_if_underlying_factor(LayerBlendIf const& blend_if, RgbColor color)
{
    return float_factor(underlying_ranges(blend_if), color);
}

std::uint8_t blend_if_source_alpha_byte(LayerBlendIf const& blend_if, RgbColor color)
{
    return byte_factor(source_ranges(blend_if), color);
}

std::uint8_t blend_if_underlying_alpha_byte(LayerBlendIf const& blend_if, RgbColor color)
{
    return byte_factor(underlying_ranges(blend_if), color);
}

DecodedLayerBlendIf decode_layer_blend_if(std::span<std::uint8_t const> payload)
{
    DecodedLayerBlendIf result;
    if (payload.empty()) {
        result.status = BlendIfPayloadStatus::none;
        return result;
    }
    // Set ahead of the checks so that each early return below reports it.
    result.status = BlendIfPayloadStatus::unsupported;
    // The size is tested first because the comparison reads eight bytes from offset 32, just after
    // the eight four-byte ranges.
    if (payload.size() != blend_if_payload_size
        || !std::equal(trailing_range_pair.begin(), trailing_range_pair.end(), payload.begin() + 32)) {
        return result;
    }
    // Filled apart from the result, so a bad range halfway through leaves result.blend_if at its
    // defaults.
    LayerBlendIf decoded;
    auto const ranges = ranges_of(decoded);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        BlendIfThresholds& range = *ranges[i];
        range.black_low = payload[4 * i];
        range.black_high = payload[4 * i + 1];
        range.white_low = payload[4 * i + 2];
        range.white_high = payload[4 * i + 3];
        if (!blend_if_thresholds_are_valid(range)) {
            return result;
        }
    }
    result.blend_if = decoded;
    result.status = BlendIfPayloadStatus::decoded;
    return result;
}

bool blend_if_payload_has_non_identity_or_unsupported(std::span<std::uint8_t const> payload)
{
    DecodedLayerBlendIf const decoded = decode_layer_blend_if(payload);
    switch (decoded.status) {
    case BlendIfPayloadStatus::none:
        return false;
    case BlendIfPayloadStatus::decoded:
        return !blend_if_is_identity(decoded.blend_if);
    case BlendIfPayloadStatus::unsupported:
        break;
    }
    return true;
}

std::vector<std::uint8_t> encode_layer_blend_if(LayerBlendIf const& blend_if,
    std::span<std::uint8_t const> existing_payload)
{
    // Only whether the existing payload is empty matters; its bytes are not copied. Identity
    // settings on a layer that already had a payload are therefore written out in full.
    if (blend_if_is_identity(blend_if) && existing_payload.empty()) {
        return {};
    }
    auto const ranges = ranges_of(blend_if);
    // All ranges are checked before any byte is written, by the same test the decoder uses to
    // reject a payload.
    for (BlendIfThresholds const* range : ranges) {
        if (!blend_if_thresholds_are_valid(*range)) {
            throw std::invalid_argument("Blend If thresholds must remain ordered");
        }
    }
    std::vector<std::uint8_t> payload;
    payload.reserve(blend_if_payload_size);
    for (BlendIfThresholds const* range : ranges) {
        payload.insert(payload.end(), {range->black_low, range->black_high, range->white_low, range->white_high});
    }
    payload.insert(payload.end(), trailing_range_pair.begin(), trailing_range_pair.end());
    return payload;
}

} // namespace velmor
