/*
 * Each field is assigned by name, so a field added to GradientDefinition still compiles when it is
 * not copied here, and the result then keeps the LayerStyleGradient default for it. The definition
 * is read and left unchanged.
 */
#include "core/paint/gradient_definition.h"

namespace velmor {

LayerStyleGradient to_layer_style_gradient(GradientDefinition const& definition)
{
    LayerStyleGradient gradient;
    gradient.name = definition.name;
    gradient.form = definition.form;
    gradient.smoothness = definition.smoothness;
    gradient.color_stops = definition.color_stops;
    gradient.opacity_stops = definition.opacity_stops;
    gradient.noise_seed = definition.noise_seed;
    gradient.noise_roughness = definition.noise_roughness;
    gradient.noise_add_transparency = definition.noise_add_transparency;
    gradient.noise_restrict_colors = definition.noise_restrict_colors;
    gradient.noise_color_model = definition.noise_color_model;
    gradient.noise_minimum = definition.noise_minimum;
    gradient.noise_maximum = definition.noise_maximum;
    return gradient;
}

} // namespace velmor
