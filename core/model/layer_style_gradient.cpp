/*
 * Builds the starting gradient afresh on each call; whatever is not set here keeps the
 * LayerStyleGradient defaults, such as linear at 90 degrees.
 */
#include "core/model/layer_style_gradient.h"

namespace velmor {

LayerStyleGradient default_gradient_overlay_gradient()
{
    LayerStyleGradient gradient;
    gradient.color_stops = {
        {0.0f, RgbColor{255, 255, 255}, 0.5f, StyleGradientStopKind::user_color},
        {1.0f, RgbColor{32, 32, 32}, 0.5f, StyleGradientStopKind::user_color},
    };
    gradient.opacity_stops = {
        {0.0f, 1.0f, 0.5f},
        {1.0f, 1.0f, 0.5f},
    };
    return gradient;
}

} // namespace velmor
