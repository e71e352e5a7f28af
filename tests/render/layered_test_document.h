#pragma once

// A small document that reaches every road of the layer-tree walk: partial
// alphas, offset bounds, masks, blend modes, special-fill modes at reduced fill
// opacity, clipping groups, isolated, faded and plain pass-through groups,
// adjustment layers and Blend If on the source and the underlying colour.
#include "core/adjust/adjustment_layer.h"
#include "core/model/document.h"
#include "core/model/layer.h"

#include <cstdint>
#include <utility>

namespace velmor::test {

// Deterministic pseudo-random RGBA8 pixels; `min_alpha` keeps some layers
// mostly opaque.
inline PixelBuffer noise_pixels(int width, int height, std::uint32_t seed, int min_alpha = 0)
{
    PixelBuffer buffer(width, height, PixelFormat::rgba8());
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                state = state * 1664525u + 1013904223u;
                p[c] = std::uint8_t(state >> 24);
            }
            p[3] = std::uint8_t(min_alpha + (p[3] * (255 - min_alpha)) / 255);
        }
    }
    return buffer;
}

inline Layer noise_layer(unsigned long long id, Rect bounds, std::uint32_t seed, BlendMode mode,
    int min_alpha = 0)
{
    Layer layer(id, "noise", noise_pixels(bounds.width, bounds.height, seed, min_alpha));
    layer.set_bounds(bounds);
    layer.set_blend_mode(mode);
    return layer;
}

// A diagonal ramp of mask values over `bounds`, 255 outside.
inline LayerMask ramp_mask(Rect bounds)
{
    LayerMask mask;
    mask.bounds = bounds;
    mask.pixels = PixelBuffer(bounds.width, bounds.height, PixelFormat::gray8());
    for (int y = 0; y < bounds.height; ++y) {
        for (int x = 0; x < bounds.width; ++x) {
            *mask.pixels.pixel(x, y) = std::uint8_t((x * 37 + y * 11) % 256);
        }
    }
    return mask;
}

inline AdjustmentSettings halving_levels()
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::levels;
    settings.levels.master.white_output = 128;
    return settings;
}

inline Layer levels_layer(unsigned long long id, Rect bounds)
{
    Layer layer(id, "levels", LayerKind::adjustment);
    configure_adjustment_layer(layer, halving_levels());
    layer.set_bounds(bounds);
    return layer;
}

inline LayerBlendIf underlying_red_range()
{
    LayerBlendIf blend_if;
    blend_if.red_underlying = BlendIfThresholds{40, 90, 200, 240};
    return blend_if;
}

inline LayerBlendIf source_gray_range()
{
    LayerBlendIf blend_if;
    blend_if.gray_source = BlendIfThresholds{30, 70, 210, 250};
    return blend_if;
}

inline Layer group_layer(unsigned long long id, BlendMode mode, std::vector<Layer> children)
{
    Layer group(id, "group", LayerKind::group);
    group.set_blend_mode(mode);
    for (Layer& child : children) {
        group.add_child(std::move(child));
    }
    return group;
}

inline Document layered_document(int width, int height)
{
    Document document(width, height, PixelFormat::rgba8());
    Rect const whole = Rect::from_size(width, height);

    document.add_layer(noise_layer(1, whole, 11, BlendMode::normal, 40));

    Layer multiply = noise_layer(2, Rect{-3, 5, width - 2, height - 9}, 12, BlendMode::multiply);
    multiply.set_opacity(0.8f);
    multiply.set_mask(ramp_mask(Rect{2, 1, width - 5, height - 3}));
    document.add_layer(std::move(multiply));

    // A clipping group: a base at reduced fill opacity with a source range,
    // then a Screen layer and a levels adjustment clipped to it.
    Layer base = noise_layer(3, Rect{4, 3, width - 6, height - 10}, 13, BlendMode::normal);
    base.set_fill_opacity(0.6f);
    base.set_blend_if(source_gray_range(), true);
    Layer screen = noise_layer(4, whole, 14, BlendMode::screen, 100);
    screen.set_clipped(true);
    Layer clipped_levels = levels_layer(5, Rect{});
    clipped_levels.set_clipped(true);
    clipped_levels.set_opacity(0.7f);
    document.add_layer(std::move(base));
    document.add_layer(std::move(screen));
    document.add_layer(std::move(clipped_levels));

    // A clipping base that reads the underlying colour, with a clipped Overlay.
    Layer reading_base = noise_layer(6, Rect{1, 8, width - 3, height - 12}, 15, BlendMode::hard_light, 60);
    reading_base.set_blend_if(underlying_red_range(), true);
    Layer overlay = noise_layer(7, whole, 16, BlendMode::overlay);
    overlay.set_clipped(true);
    document.add_layer(std::move(reading_base));
    document.add_layer(std::move(overlay));

    // An isolated group that reads the underlying colour, holding a special-fill
    // mode at reduced fill opacity.
    Layer dodge = noise_layer(8, whole, 17, BlendMode::color_dodge);
    dodge.set_fill_opacity(0.5f);
    Layer darken = noise_layer(9, Rect{0, 0, width, height / 2 + 3}, 18, BlendMode::darken);
    Layer isolated = group_layer(10, BlendMode::normal, {dodge, darken});
    isolated.set_opacity(0.7f);
    isolated.set_blend_if(underlying_red_range(), true);
    document.add_layer(std::move(isolated));

    // A faded, masked pass-through group, with a plain pass-through group inside.
    Layer difference = noise_layer(11, whole, 19, BlendMode::difference);
    Layer linear_burn = noise_layer(12, Rect{3, 2, width - 4, height - 4}, 20, BlendMode::linear_burn, 30);
    linear_burn.set_fill_opacity(0.4f);
    Layer inner = group_layer(13, BlendMode::pass_through, {linear_burn});
    Layer faded = group_layer(14, BlendMode::pass_through, {difference, inner});
    faded.set_opacity(0.6f);
    faded.set_mask(ramp_mask(Rect{0, 4, width, height - 6}));
    document.add_layer(std::move(faded));

    Layer levels = levels_layer(15, Rect{2, 6, width - 7, height - 12});
    levels.set_opacity(0.9f);
    levels.set_blend_if(underlying_red_range(), true);
    document.add_layer(std::move(levels));

    Layer hue = noise_layer(16, Rect{5, -4, width - 6, height}, 21, BlendMode::hue);
    hue.set_blend_if(underlying_red_range(), true);
    hue.set_opacity(0.85f);
    document.add_layer(std::move(hue));

    document.add_layer(Layer(17, "text", LayerKind::text));
    return document;
}

} // namespace velmor::test
