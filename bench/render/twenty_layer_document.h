#pragma once

// A 4000 x 3000 document of 20 RGBA8 layers shared by the render benchmarks.
// Every layer holds its own pixels (seeded apart), so a render reads the
// 960 MB a real document of this size holds, not one buffer over and over.
// The mixed variant has five modes, two groups and masks; the plain one is
// 20 Normal layers without masks, the same work as a 20-layer "over" of
// another compositor.
#include "core/model/document.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velmor::bench {


inline constexpr int width = 4000;
inline constexpr int height = 3000;

// Bytes of noise from `seed`, the same sequence whatever the buffer.
inline void fill_noise(std::span<std::uint8_t> bytes, std::uint32_t seed)
{
    std::uint32_t state = seed;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
}

inline std::vector<std::uint8_t> noise_bytes(std::size_t count, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes(count);
    fill_noise(bytes, seed);
    return bytes;
}

inline velmor::PixelBuffer noise_layer(std::uint32_t seed)
{
    velmor::PixelBuffer buffer(width, height, velmor::PixelFormat::rgba8());
    fill_noise(buffer.data(), seed);
    return buffer;
}

inline velmor::LayerMask gradient_mask()
{
    velmor::LayerMask mask;
    mask.bounds = velmor::Rect{0, 0, width, height};
    mask.pixels = velmor::PixelBuffer(width, height, velmor::PixelFormat::gray8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            *mask.pixels.pixel(x, y) = std::uint8_t(x * 255 / (width - 1));
        }
    }
    return mask;
}

enum class TwentyLayerVariant { mixed, all_normal_no_masks };

inline constexpr int twenty_layer_count = 20;

// The seed of layer i's noise: distinct for every layer.
inline constexpr std::uint32_t twenty_layer_seed(int i)
{
    return std::uint32_t(3 + 8 * i);
}

inline velmor::Document all_normal_twenty_layers()
{
    velmor::Document document(width, height, velmor::PixelFormat::rgba8());
    for (int i = 0; i < twenty_layer_count; ++i) {
        document.add_layer(velmor::Layer(std::uint64_t(i + 1), "layer", noise_layer(twenty_layer_seed(i))));
    }
    return document;
}

inline velmor::Document twenty_layers(TwentyLayerVariant variant = TwentyLayerVariant::mixed)
{
    if (variant == TwentyLayerVariant::all_normal_no_masks) {
        return all_normal_twenty_layers();
    }
    constexpr std::array modes{velmor::BlendMode::normal, velmor::BlendMode::multiply, velmor::BlendMode::screen,
        velmor::BlendMode::overlay, velmor::BlendMode::darken};
    velmor::Document document(width, height, velmor::PixelFormat::rgba8());
    velmor::LayerMask const mask = gradient_mask();
    velmor::Layer first_group(100, "group one", velmor::LayerKind::group);
    first_group.set_blend_mode(velmor::BlendMode::pass_through);
    velmor::Layer second_group(101, "group two", velmor::LayerKind::group);
    second_group.set_blend_mode(velmor::BlendMode::normal);
    second_group.set_opacity(0.75f);
    for (int i = 0; i < twenty_layer_count; ++i) {
        velmor::Layer layer(std::uint64_t(i + 1), "layer", noise_layer(twenty_layer_seed(i)));
        layer.set_blend_mode(modes[std::size_t(i) % modes.size()]);
        if (i % 4 == 3) {
            layer.set_mask(mask);
        }
        if (i >= 8 && i < 12) {
            first_group.add_child(layer);
        } else if (i >= 14 && i < 18) {
            second_group.add_child(layer);
        } else {
            document.add_layer(layer);
        }
        if (i == 11) {
            document.add_layer(first_group);
        } else if (i == 17) {
            document.add_layer(second_group);
        }
    }
    return document;
}

} // namespace velmor::bench
