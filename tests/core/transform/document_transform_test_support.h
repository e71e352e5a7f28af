#pragma once

// Shared by the document transform tests: a small document with something of
// every kind, buffers whose bytes tell their pixels apart, and a readable
// description of everything a transform may change.

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace velmor::transform_test {

// Byte c of pixel (x, y) is 1 + 10x + 50y + c (mod 256, never 0 for small
// buffers), so every pixel of a small buffer differs and none is zero.
inline std::uint8_t numbered_value(int x, int y, int c, int seed = 0)
{
    return static_cast<std::uint8_t>(1 + seed + 10 * x + 50 * y + c);
}

inline PixelBuffer numbered(int width, int height, PixelFormat format, int seed = 0)
{
    PixelBuffer buffer(width, height, format);
    int const bytes = static_cast<int>(bytes_per_pixel(format));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < bytes; ++c) {
                buffer.pixel(x, y)[c] = numbered_value(x, y, c, seed);
            }
        }
    }
    return buffer;
}

inline PixelBuffer filled(int width, int height, PixelFormat format, std::vector<std::uint8_t> const& pixel)
{
    PixelBuffer buffer(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (std::size_t c = 0; c < pixel.size(); ++c) {
                buffer.pixel(x, y)[c] = pixel[c];
            }
        }
    }
    return buffer;
}

inline std::vector<std::uint8_t> pixel_at(PixelBuffer const& buffer, int x, int y)
{
    std::uint8_t const* p = buffer.pixel(x, y);
    return std::vector<std::uint8_t>(p, p + bytes_per_pixel(buffer.format()));
}

inline std::string rect_text(Rect r)
{
    char text[80];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", r.x, r.y, r.width, r.height);
    return text;
}

inline std::string buffer_text(PixelBuffer const& buffer)
{
    std::string text = std::to_string(buffer.width()) + "x" + std::to_string(buffer.height()) + "/"
        + std::to_string(int(buffer.format().color_model)) + "," + std::to_string(int(buffer.format().bit_depth))
        + "," + std::to_string(buffer.format().channels) + ":";
    for (std::uint8_t byte : buffer.data()) {
        text += std::to_string(byte) + " ";
    }
    return text;
}

inline void describe_layers(std::vector<Layer> const& layers, std::string& text)
{
    for (Layer const& layer : layers) {
        text += "layer " + std::to_string(layer.id()) + " kind " + std::to_string(int(layer.kind())) + " bounds "
            + rect_text(layer.bounds()) + " pixels " + buffer_text(layer.pixels()) + "\n";
        if (layer.mask()) {
            LayerMask const& mask = *layer.mask();
            text += "  mask " + rect_text(mask.bounds) + " default " + std::to_string(mask.default_color)
                + (mask.disabled ? " disabled " : " enabled ") + buffer_text(mask.pixels) + "\n";
        }
        text += "{\n";
        describe_layers(layer.children(), text);
        text += "}\n";
    }
}

// Everything the transforms touch, as text, so a failed comparison shows where.
inline std::string describe(Document const& document)
{
    std::string text = "size " + std::to_string(document.width()) + "x" + std::to_string(document.height()) + "\n";
    describe_layers(document.layers(), text);
    for (DocumentChannel const& channel : document.channels()) {
        text += "channel " + std::to_string(channel.id()) + " " + buffer_text(channel.pixels()) + "\n";
    }
    for (Guide const& guide : document.guides()) {
        text += "guide " + std::to_string(int(guide.orientation)) + " " + std::to_string(guide.position) + "\n";
    }
    DocumentPrintSettings const& print = document.print_settings();
    char settings[160];
    std::snprintf(settings, sizeof settings, "print %.17g %.17g %u %u %u %u\n", print.horizontal_resolution,
        print.vertical_resolution, unsigned(print.horizontal_resolution_unit), unsigned(print.vertical_resolution_unit),
        unsigned(print.width_unit), unsigned(print.height_unit));
    text += settings;
    GridSettings const& grid = document.grid_settings();
    text += "grid " + std::to_string(grid.horizontal_cycle) + " " + std::to_string(grid.vertical_cycle) + "\n";
    return text;
}

inline LayerMask numbered_mask(Rect bounds, int seed, std::uint8_t default_color = 0, bool disabled = false)
{
    return LayerMask{bounds, numbered(bounds.width, bounds.height, PixelFormat::gray8(), seed), default_color,
        disabled};
}

inline Layer pixel_layer(unsigned long long id, std::string name, PixelBuffer pixels, Rect bounds)
{
    Layer layer(id, std::move(name), std::move(pixels));
    layer.set_bounds(bounds);
    return layer;
}

// A 6 x 4 document: an RGB8 "Background", a group with its own mask and
// bounds holding a masked RGBA8 layer and a masked text layer, a 16-bit
// layer, an alpha and a spot channel, three guides and unequal print
// resolutions.
inline Document sample_document()
{
    Document document(6, 4, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "Background", numbered(6, 4, PixelFormat::rgb8(), 3), Rect{0, 0, 6, 4}));

    Layer group(2, "Group", LayerKind::group);
    Layer content = pixel_layer(3, "Content", numbered(3, 2, PixelFormat::rgba8(), 7), Rect{1, 1, 3, 2});
    content.set_mask(numbered_mask(Rect{2, 1, 2, 2}, 11, 0, true));
    group.add_child(std::move(content));
    Layer text(4, "Text", LayerKind::text);
    text.set_bounds(Rect{0, 2, 5, 1});
    text.set_mask(numbered_mask(Rect{0, 2, 2, 1}, 13, 255));
    group.add_child(std::move(text));
    group.set_bounds(Rect{0, 1, 5, 2});
    group.set_mask(numbered_mask(Rect{1, 1, 3, 2}, 17, 0));
    document.add_layer(std::move(group));

    document.add_layer(pixel_layer(5, "Deep", numbered(2, 2, PixelFormat::rgb16(), 19), Rect{4, 2, 2, 2}));

    document.add_channel(
        DocumentChannel(1, "Alpha 1", DocumentChannelKind::alpha, numbered(6, 4, PixelFormat::gray8(), 23)));
    document.add_channel(
        DocumentChannel(2, "Spot 1", DocumentChannelKind::spot, numbered(6, 4, PixelFormat::gray8(), 29)));

    document.guides() = {Guide{GuideOrientation::vertical, 32}, Guide{GuideOrientation::horizontal, 3 * 32 + 16},
        Guide{GuideOrientation::vertical, 6 * 32}};
    document.print_settings() = DocumentPrintSettings{300.0, 150.0, 1, 2, 1, 5};
    return document;
}

} // namespace velmor::transform_test

namespace velmor::transform_test {

// Every pixel of the new mask shows what the old mask showed at the same
// document point before the canvas moved by (dx, dy).
inline void expect_mask_moved(LayerMask const& now, LayerMask const& before, int dx, int dy)
{
    ASSERT_EQ(now.pixels.width(), now.bounds.width);
    ASSERT_EQ(now.pixels.height(), now.bounds.height);
    for (int y = 0; y < now.bounds.height; ++y) {
        for (int x = 0; x < now.bounds.width; ++x) {
            int const old_x = now.bounds.x + x - dx - before.bounds.x;
            int const old_y = now.bounds.y + y - dy - before.bounds.y;
            ASSERT_EQ(now.pixels.pixel(x, y)[0], before.pixels.pixel(old_x, old_y)[0]) << x << "," << y;
        }
    }
    EXPECT_EQ(now.default_color, before.default_color);
    EXPECT_EQ(now.disabled, before.disabled);
}

} // namespace velmor::transform_test
