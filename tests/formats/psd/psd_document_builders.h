/*
 * Builds the sample pixels and the sample document that the reader and writer tests save, damage
 * and reopen. Pixel values are computed from position, channel and seed, so repeated calls give
 * the same bytes while different seeds keep the layers apart.
 */
#pragma once

// Small documents for the PSD reader and writer tests.

#include "core/adjust/adjustment_layer.h"
#include "core/model/document.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"

namespace velmor::psd {

inline PixelBuffer gradient_pixels(int width, int height, PixelFormat format, int seed)
{
    PixelBuffer pixels(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            for (int c = 0; c < format.channels; ++c) {
                // Wraps at 256: x 7, y 5, channel 2 and seed 1 give 259 + 55 + 106 + 7 = 427,
                // stored as 171.
                p[c] = static_cast<std::uint8_t>((x * 37 + y * 11 + c * 53 + seed * 7) & 0xFF);
            }
            // Alpha replaces the value computed above: the first column is fully transparent,
            // though its colour bytes stay set, and the rest is opaque. Tests rely on that column
            // to get a composite with transparency.
            if (format.channels == 4) {
                p[3] = static_cast<std::uint8_t>(x == 0 ? 0 : 255);
            }
        }
    }
    return pixels;
}

// A pixel layer with a mask and locks, a collapsed group with a clipped
// child, a levels layer, one saved channel, guides and a grid.
inline Document small_layered_document()
{
    Document document(8, 6, PixelFormat::rgb8());
    Layer base(document.allocate_layer_id(), "Base", gradient_pixels(8, 6, PixelFormat::rgba8(), 1));
    LayerMask mask;
    // Rect takes x, y, width and height, so the mask pixels below must be 4 x 3 as well.
    mask.bounds = Rect{1, 1, 4, 3};
    mask.pixels = gradient_pixels(4, 3, PixelFormat::gray8(), 2);
    mask.default_color = 0;
    base.set_mask(mask);
    set_layer_lock_flags(base, 5);
    base.set_fill_opacity(0.5f);
    document.add_layer(base);

    Layer group(document.allocate_layer_id(), "Group", LayerKind::group);
    Layer child(document.allocate_layer_id(), "Child", gradient_pixels(3, 2, PixelFormat::rgb8(), 3));
    child.set_bounds(Rect{2, 3, 3, 2});
    child.set_blend_mode(BlendMode::multiply);
    child.set_opacity(0.5f);
    group.add_child(child);
    set_layer_group_expanded(group, false);
    // The clipping flag sits on the group itself, not on its child; the round-trip test looks for
    // it there.
    group.set_clipped(true);
    document.add_layer(group);

    Layer levels(document.allocate_layer_id(), "Levels", LayerKind::adjustment);
    AdjustmentSettings settings;
    settings.levels.master.gamma_percent = 150;
    configure_adjustment_layer(levels, settings);
    levels.set_bounds(Rect::from_size(8, 6));
    levels.set_visible(false);
    document.add_layer(levels);

    DocumentChannel channel(document.allocate_channel_id(), "Alpha \xC3\xA9", DocumentChannelKind::alpha,
                            gradient_pixels(8, 6, PixelFormat::gray8(), 4));
    // An explicit identifier lets the tests tell a kept one from one given out on saving.
    channel.set_photoshop_identifier(7);
    document.add_channel(channel);
    document.guides() = {Guide{GuideOrientation::vertical, 64}, Guide{GuideOrientation::horizontal, 96}};
    document.grid_settings().horizontal_cycle = 320;
    return document;
}

} // namespace velmor::psd
