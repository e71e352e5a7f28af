#pragma once

#include "core/pixels/colors.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmor {

// One Blend If range: values below black_low and above white_high are hidden,
// with ramps up to black_high and down from white_low.
struct BlendIfThresholds {
    std::uint8_t black_low = 0;
    std::uint8_t black_high = 0;
    std::uint8_t white_low = 255;
    std::uint8_t white_high = 255;

    friend bool operator==(BlendIfThresholds const&, BlendIfThresholds const&) = default;
};

// "Source" ranges test the layer's own colour, "underlying" ranges the colour
// beneath it. The field order is the order of the PSD blending-ranges payload.
struct LayerBlendIf {
    BlendIfThresholds gray_source;
    BlendIfThresholds gray_underlying;
    BlendIfThresholds red_source;
    BlendIfThresholds red_underlying;
    BlendIfThresholds green_source;
    BlendIfThresholds green_underlying;
    BlendIfThresholds blue_source;
    BlendIfThresholds blue_underlying;

    friend bool operator==(LayerBlendIf const&, LayerBlendIf const&) = default;
};

enum class BlendIfPayloadStatus : std::int32_t {
    none = 0,        // no payload
    decoded = 1,     // payload read into a record
    unsupported = 2, // payload kept byte for byte, neither rendered nor edited
};

struct DecodedLayerBlendIf {
    LayerBlendIf blend_if;
    BlendIfPayloadStatus status = BlendIfPayloadStatus::none;

    friend bool operator==(DecodedLayerBlendIf const&, DecodedLayerBlendIf const&) = default;
};

// Length of the only blending-ranges payload that decodes.
inline constexpr std::size_t blend_if_payload_size = 40;

// True when black_low <= black_high <= white_low <= white_high.
bool blend_if_thresholds_are_valid(BlendIfThresholds const& thresholds);
bool blend_if_is_identity(LayerBlendIf const& blend_if);

// (299 R + 590 G + 111 B + 500) / 1000, rounded down.
std::uint8_t blend_if_gray_value(RgbColor color);

// The ramp factor of one value, in [0, 1].
float blend_if_threshold_factor(BlendIfThresholds const& thresholds, std::uint8_t value);

// Product of the gray, red, green and blue ramps, in [0, 1].
float blend_if_source_factor(LayerBlendIf const& blend_if, RgbColor color);
float blend_if_underlying_factor(LayerBlendIf const& blend_if, RgbColor color);

// The same factors in integer arithmetic, 0..255: what the renderers use.
std::uint8_t blend_if_source_alpha_byte(LayerBlendIf const& blend_if, RgbColor color);
std::uint8_t blend_if_underlying_alpha_byte(LayerBlendIf const& blend_if, RgbColor color);

// Never fails: a payload it cannot read is `unsupported` with the identity
// record, so the caller can keep the bytes unchanged.
DecodedLayerBlendIf decode_layer_blend_if(std::span<std::uint8_t const> payload);

// False for no payload; true for one that is unsupported or not the identity.
bool blend_if_payload_has_non_identity_or_unsupported(std::span<std::uint8_t const> payload);

// The payload to store for the record: empty for the identity on a layer that
// had none, else 40 bytes. Throws std::invalid_argument for unordered thresholds.
std::vector<std::uint8_t> encode_layer_blend_if(LayerBlendIf const& blend_if,
    std::span<std::uint8_t const> existing_payload);

} // namespace velmor
