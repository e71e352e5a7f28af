#pragma once

#include "core/model/layer_effects.h"
#include "core/paint/gradient_stops.h"

namespace velmor::ui {

// The few effect and stop shapes the stress scene uses again and again; the
// unnamed fields keep the records' defaults.
GradientStop stress_gradient_stop(float location, int r, int g, int b, int a = 255);
OuterGlowEffect stress_outer_glow(RgbColor color, float opacity, int size);
StrokeEffect stress_stroke(RgbColor color, int size);
// Multiply, black, angle 120, no spread, no global light.
DropShadowEffect stress_drop_shadow(float opacity, int distance, int size);

} // namespace velmor::ui
