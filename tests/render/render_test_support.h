#pragma once

#include "core/pixels/blend_mode.h"
#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace velmor::test {

// One pixel an effect drew through its blend callable, keyed by (x, y).
struct Drawn {
    RgbColor color;
    BlendMode mode;
    float amount;
    friend bool operator==(Drawn const&, Drawn const&) = default;
};
using DrawnMap = std::map<std::pair<int, int>, Drawn>;

using Rgba = std::array<int, 4>;

// The colours most compositing tests draw with.
inline constexpr Rgba blue{0, 0, 255, 255};
inline constexpr Rgba red{255, 0, 0, 255};
inline constexpr Rgba green{0, 255, 0, 255};
inline constexpr Rgba gray{128, 128, 128, 255};
inline constexpr Rgba clear{0, 0, 0, 0};

// A row of pixels, one colour each, standing at (x, 0).
inline PixelBuffer pixel_row(std::initializer_list<Rgba> colors)
{
    PixelBuffer buffer(int(colors.size()), 1, PixelFormat::rgba8());
    int x = 0;
    for (Rgba const& c : colors) {
        std::uint8_t* p = buffer.pixel(x++, 0);
        for (int i = 0; i < 4; ++i) {
            p[i] = std::uint8_t(c[std::size_t(i)]);
        }
    }
    return buffer;
}

inline PixelBuffer solid_row(int width, Rgba color)
{
    PixelBuffer buffer(width, 1, PixelFormat::rgba8());
    for (int x = 0; x < width; ++x) {
        std::uint8_t* p = buffer.pixel(x, 0);
        for (int i = 0; i < 4; ++i) {
            p[i] = std::uint8_t(color[std::size_t(i)]);
        }
    }
    return buffer;
}

// An RGBA image whose channels each run a different slope and whose alpha
// takes five levels, so every blend sees partial coverage; seed sets it apart.
inline PixelBuffer patterned(int width, int height, int seed)
{
    PixelBuffer buffer(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            p[0] = std::uint8_t((x * 7 + y * 3 + seed * 31) & 255);
            p[1] = std::uint8_t((x * 13 + y * 5 + seed * 17) & 255);
            p[2] = std::uint8_t((x + y * 11 + seed * 7) & 255);
            p[3] = std::uint8_t(((x + y + seed) % 5) * 60 + 15);
        }
    }
    return buffer;
}

// A white RGBA layer whose alpha is given per pixel.
inline Layer alpha_layer(unsigned long long id, int width, int height, std::function<std::uint8_t(int, int)> alpha)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha(x, y);
        }
    }
    return Layer(id, "Shape", std::move(pixels));
}

inline Layer pixel_layer(unsigned long long id, PixelBuffer pixels)
{
    return Layer(id, "layer", std::move(pixels));
}

inline Layer group_of(unsigned long long id, std::vector<Layer> children)
{
    Layer group(id, "group", LayerKind::group);
    group.set_blend_mode(BlendMode::pass_through); // what new groups get in the editor
    for (Layer& child : children) {
        group.add_child(std::move(child));
    }
    return group;
}

inline Document document_of(int width, std::vector<Layer> layers)
{
    Document document(width, 1, PixelFormat::rgba8());
    for (Layer& layer : layers) {
        document.add_layer(std::move(layer));
    }
    return document;
}

inline Rgba pixel_at(PixelBuffer const& buffer, int x)
{
    std::uint8_t const* p = buffer.pixel(x, 0);
    return {p[0], p[1], p[2], p[3]};
}

// Rounds halves away from zero, as the compositor's bytes do.
inline int round_byte(double value)
{
    return int(std::floor(value + 0.5));
}

// Straight-alpha "over" of an opaque backdrop by a source at weight a.
inline Rgba over_opaque(Rgba backdrop, Rgba source, double a)
{
    Rgba out{};
    for (std::size_t c = 0; c < 3; ++c) {
        out[c] = round_byte(source[c] * a + backdrop[c] * (1.0 - a));
    }
    out[3] = 255;
    return out;
}

} // namespace velmor::test
