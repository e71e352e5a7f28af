#pragma once

#include "core/pixels/colors.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor {

enum class LayerStyleGradientForm : std::int32_t {
    solid = 0, // colour and opacity stops
    noise = 1,
};

enum class LayerStyleGradientStyle : std::int32_t {
    linear = 0,
    radial = 1,
    angle = 2,
    reflected = 3,
    diamond = 4,
};

enum class GradientInterpolation : std::int32_t {
    classic = 0,
    perceptual = 1,
    linear = 2,
};

enum class NoiseColorModel : std::int32_t {
    rgb = 0,
    hsb = 1,
    lab = 2,
};

enum class StyleGradientStopKind : std::int32_t {
    user_color = 0,
    foreground = 1,
    background = 2,
};

// The stored colour is always the colour drawn; `kind` only remembers that
// Photoshop defined the stop as the foreground or background colour.
struct StyleGradientColorStop {
    float location = 0.0f; // 0..1
    RgbColor color{};
    float midpoint = 0.5f; // shapes the segment that ends at this stop
    StyleGradientStopKind kind = StyleGradientStopKind::user_color;

    friend bool operator==(StyleGradientColorStop const&, StyleGradientColorStop const&) = default;
};

struct GradientAlphaStop {
    float location = 0.0f; // 0..1
    float opacity = 0.0f;  // 0..1
    float midpoint = 0.5f; // shapes the segment that ends at this stop

    friend bool operator==(GradientAlphaStop const&, GradientAlphaStop const&) = default;
};

// The gradient of a gradient overlay or a gradient stroke, with its geometry.
// Stops are kept as stored: readers of the record sort their own copies.
struct LayerStyleGradient {
    std::string name = "Custom";
    LayerStyleGradientForm form = LayerStyleGradientForm::solid;
    std::uint16_t smoothness = 4096; // 4096 = 100 %
    std::vector<StyleGradientColorStop> color_stops;
    std::vector<GradientAlphaStop> opacity_stops;
    std::int32_t noise_seed = 0;
    std::uint16_t noise_roughness = 2048; // 4096 = 100 %
    bool noise_add_transparency = false;
    bool noise_restrict_colors = true;
    NoiseColorModel noise_color_model = NoiseColorModel::rgb;
    // Percent per channel: three colour channels, then transparency.
    std::array<std::uint16_t, 4> noise_minimum{0, 0, 0, 0};
    std::array<std::uint16_t, 4> noise_maximum{100, 100, 100, 100};
    LayerStyleGradientStyle gradient_style = LayerStyleGradientStyle::linear;
    float angle = 90.0f; // degrees
    float scale = 1.0f;
    bool reverse = false;
    bool dither = false;
    GradientInterpolation interpolation = GradientInterpolation::classic;
    // True: laid over the bounds of the layer's visible pixels; false: over the layer's rect.
    bool align_with_layer = true;
    float offset_x = 0.0f; // percent of the reference width
    float offset_y = 0.0f; // percent of the reference height

    friend bool operator==(LayerStyleGradient const&, LayerStyleGradient const&) = default;
};

// The gradient a new gradient overlay starts with: white to (32, 32, 32),
// fully opaque at both ends.
LayerStyleGradient default_gradient_overlay_gradient();

} // namespace velmor
