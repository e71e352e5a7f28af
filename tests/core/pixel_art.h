#pragma once

// Small layers drawn as text for the painting tests: each character of a row
// is one pixel, looked up in a legend of colours.

#include "core/pixels/colors.h"
#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"

#include <map>
#include <string>
#include <vector>

namespace velmor::testing {

// The colours most painting tests draw their legends from.
inline constexpr EditColor white{255, 255, 255, 255};
inline constexpr EditColor black{0, 0, 0, 255};
inline constexpr EditColor red{255, 0, 0, 255};
inline constexpr EditColor blue{0, 0, 255, 255};
inline constexpr EditColor clear{0, 0, 0, 0};

using PixelArt = std::vector<std::string>;
using Legend = std::map<char, EditColor>;

inline PixelBuffer pixels_from_art(PixelArt const& art, Legend const& legend, PixelFormat format)
{
    int const height = int(art.size());
    int const width = height > 0 ? int(art.front().size()) : 0;
    PixelBuffer buffer(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            EditColor const c = legend.at(art[std::size_t(y)][std::size_t(x)]);
            std::uint8_t* p = buffer.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (format.channels >= 4)
                p[3] = c.a;
        }
    return buffer;
}

// '?' marks a pixel whose colour is not in the legend. Layers without alpha
// read as opaque.
inline PixelArt art_from_pixels(PixelBuffer const& buffer, Legend const& legend)
{
    PixelArt art;
    for (int y = 0; y < buffer.height(); ++y) {
        std::string row;
        for (int x = 0; x < buffer.width(); ++x) {
            std::uint8_t const* p = buffer.pixel(x, y);
            EditColor const c{p[0], p[1], p[2], buffer.format().channels >= 4 ? p[3] : std::uint8_t(255)};
            char symbol = '?';
            for (auto const& [key, color] : legend)
                if (color == c)
                    symbol = key;
            row += symbol;
        }
        art.push_back(row);
    }
    return art;
}

inline EditColor pixel_at(PixelBuffer const& buffer, int x, int y)
{
    std::uint8_t const* p = buffer.pixel(x, y);
    return EditColor{p[0], p[1], p[2], buffer.format().channels >= 4 ? p[3] : std::uint8_t(255)};
}

// A document of the given size holding one pixel layer (id 1) with `pixels`
// placed at `origin`.
inline Document document_with_layer(int width, int height, PixelBuffer pixels, PointI32 origin = {},
                                    std::string name = "Layer 1")
{
    Document document(width, height, PixelFormat::rgba8());
    Rect const bounds{origin.x, origin.y, pixels.width(), pixels.height()};
    Layer& layer = document.add_layer(Layer(1, std::move(name), std::move(pixels)));
    layer.set_bounds(bounds);
    return document;
}

inline Layer const& layer_one(Document const& document)
{
    return *document.find_layer(1);
}

} // namespace velmor::testing
