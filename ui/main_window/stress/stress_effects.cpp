/*
 * Builds filled-in gradient stops and layer effects from a few plain numbers, so the scene steps
 * state only what varies. The functions share no state, and each returns a fresh record by value.
 */
#include "ui/main_window/stress/stress_effects.h"

namespace velmor::ui {

GradientStop stress_gradient_stop(float location, int r, int g, int b, int a)
{
    // The casts keep only the low eight bits, so channels must lie in 0 to 255; 256 would become
    // 0.
    return GradientStop{location, EditColor{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                      static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)}};
}

OuterGlowEffect stress_outer_glow(RgbColor color, float opacity, int size)
{
    OuterGlowEffect glow;
    glow.blend_mode = BlendMode::normal;
    glow.color = color;
    glow.opacity = opacity;
    glow.spread = 0.0f;
    glow.size = static_cast<float>(size);
    return glow;
}

StrokeEffect stress_stroke(RgbColor color, int size)
{
    StrokeEffect stroke;
    stroke.blend_mode = BlendMode::normal;
    stroke.color = color;
    stroke.opacity = 1.0f;
    stroke.size = static_cast<float>(size);
    // An outside stroke grows away from the layer's shape and leaves its interior uncovered.
    stroke.position = StrokePosition::outside;
    stroke.fill_type = StrokeFillType::color;
    return stroke;
}

DropShadowEffect stress_drop_shadow(float opacity, int distance, int size)
{
    DropShadowEffect shadow;
    shadow.blend_mode = BlendMode::multiply;
    shadow.color = RgbColor{0, 0, 0};
    shadow.opacity = opacity;
    shadow.angle = 120.0f;
    shadow.distance = static_cast<float>(distance);
    shadow.spread = 0.0f;
    shadow.size = static_cast<float>(size);
    // The shadow carries its own angle instead of following a document-wide light.
    shadow.use_global_light = false;
    return shadow;
}

} // namespace velmor::ui
