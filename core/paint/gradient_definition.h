#pragma once

#include "core/model/layer_style_gradient.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor {

// A named gradient of the presets and of the gradient library: the first twelve
// fields of LayerStyleGradient, in the same order, without the geometry.
struct GradientDefinition {
    std::string name = "Custom";
    LayerStyleGradientForm form = LayerStyleGradientForm::solid;
    std::uint16_t smoothness = 4096; // 4096 = 100 %
    std::vector<StyleGradientColorStop> color_stops;
    std::vector<GradientAlphaStop> opacity_stops;
    std::int32_t noise_seed = 0;
    std::uint16_t noise_roughness = 2048;
    bool noise_add_transparency = false;
    bool noise_restrict_colors = true;
    NoiseColorModel noise_color_model = NoiseColorModel::rgb;
    std::array<std::uint16_t, 4> noise_minimum{0, 0, 0, 0};
    std::array<std::uint16_t, 4> noise_maximum{100, 100, 100, 100};

    friend bool operator==(GradientDefinition const&, GradientDefinition const&) = default;
};

// The definition's twelve fields over the LayerStyleGradient defaults for the
// rest: what a gradient bar or thumbnail samples.
LayerStyleGradient to_layer_style_gradient(GradientDefinition const& definition);

} // namespace velmor
