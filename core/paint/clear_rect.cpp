/*
 * Erases a rectangle of a layer by scaling alpha down; outside palette mode the colour bytes stay
 * as they are. clear_rect first asks clear_rect_change_bounds which pixels would change and stops
 * when there are none, so an erase without effect neither converts nor writes the layer. Otherwise
 * it makes sure the layer has alpha and walks the area again, this time writing. Both passes use
 * the same area, visitor and erase factor.
 */
#include "core/paint/clear_rect.h"

#include "core/pixels/blend_mode.h"
#include "core/model/document.h"
#include "core/model/layer.h"

#include <algorithm>
#include <cstddef>

namespace velmor {

namespace {

Rect clear_rect_area(Document const& document, Layer const& layer, Rect rect, EditOptions const& options)
{
    return intersect_rect(clip_to_canvas_and_selection(document, normalized_rect(rect), options), layer.bounds());
}

// Calls visit(x, y, strength) for every pixel to clear, in order: the whole
// area with selection strengths, or each selection Rect at full strength.
template <typename Visit>
void for_each_cleared_pixel(Rect area, EditOptions const& options, Visit&& visit)
{
    auto visit_rect = [&](Rect part, bool full_strength) {
        for (int y = part.y; y < part.y + part.height; ++y) {
            for (int x = part.x; x < part.x + part.width; ++x)
                visit(x, y, full_strength ? 1.0f : selection_strength(options, x, y));
            // Ticks once a row. A clear that changes something walks the area twice, so its rows
            // tick while measuring and again while writing.
            if (options.progress_tick)
                options.progress_tick();
        }
    };
    if (options.selection_rects.empty()) {
        visit_rect(area, false);
        return;
    }
    // The rects replace the per-pixel selection strength, so selection_strength is not asked here.
    for (Rect const& selected : options.selection_rects) {
        Rect const part = intersect_rect(selected, area);
        if (!part.empty())
            visit_rect(part, true);
    }
}

// The share of its alpha a pixel keeps. Strength 0.5 with colour alpha 128 keeps about 0.749, so
// alpha 200 becomes 150. Colour alpha 0 counts as 1: at full strength 255 drops to 254, while 100
// gives 99.6 and rounds back to 100.
float erase_factor(EditOptions const& options, float strength)
{
    return 1.0f - strength * float(std::max<int>(options.color.a, 1)) / 255.0f;
}

} // namespace

Rect clear_rect_change_bounds(Document const& document, unsigned long long layer_id, Rect rect,
                              EditOptions const& options)
{
    Layer const* layer = editable_layer(document, layer_id);
    if (layer == nullptr)
        return {};
    Rect const area = clear_rect_area(document, *layer, rect, options);
    if (area.empty())
        return {};
    Rect const bounds = layer->bounds();
    PixelBuffer const& pixels = layer->pixels();
    std::size_t const pixel_bytes = bytes_per_pixel(pixels.format());
    bool const has_alpha = pixels.format().channels >= 4;

    // Starts inverted, with the minimum past the far edge and the maximum before the near one. The
    // x and y limits move together, so testing x alone tells whether any pixel was recorded.
    int min_x = area.x + area.width;
    int min_y = area.y + area.height;
    int max_x = area.x - 1;
    int max_y = area.y - 1;
    for_each_cleared_pixel(area, options, [&](int x, int y, float strength) {
        if (!(strength > 0.0f) || options.lock_transparent)
            return;
        // A layer without alpha is opaque until it is cleared.
        std::uint8_t const alpha = has_alpha ? pixels.row(y - bounds.y)[std::size_t(x - bounds.x) * pixel_bytes + 3] : 255;
        // Compares rounded bytes, so an erase too weak to move the alpha by a whole step does not
        // count as a change.
        if (clamp_byte(erase_factor(options, strength) * float(alpha)) != alpha) {
            min_x = std::min(min_x, x);
            min_y = std::min(min_y, y);
            max_x = std::max(max_x, x);
            max_y = std::max(max_y, y);
        }
    });
    if (max_x < min_x)
        return {};
    return Rect{min_x, min_y, max_x - min_x + 1, max_y - min_y + 1};
}

Rect clear_rect(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options)
{
    Layer* layer = editable_layer(document, layer_id);
    if (layer == nullptr)
        return {};
    Rect const changed = clear_rect_change_bounds(document, layer_id, rect, options);
    if (changed.empty())
        return changed;
    ensure_layer_alpha(*layer);
    Rect const area = clear_rect_area(document, *layer, rect, options);
    if (area.empty())
        return {};

    Rect const bounds = layer->bounds();
    PixelBuffer& buffer = layer->pixels();
    // Must be read after ensure_layer_alpha: with the three-channel size of an RGB layer, pixel[3]
    // would land in the next pixel.
    std::size_t const pixel_bytes = bytes_per_pixel(buffer.format());
    PaletteSnapContext const* snap = options.palette_snap;
    // A palette without colours cannot snap anything, so it falls through to the plain alpha
    // erase.
    bool const palette_mode = snap != nullptr && snap->lut != nullptr && !snap->lut->colors.empty();
    for_each_cleared_pixel(area, options, [&](int x, int y, float strength) {
        std::uint8_t* const pixel = buffer.row(y - bounds.y).data() + std::size_t(x - bounds.x) * pixel_bytes;
        if (palette_mode) {
            write_edit_pixel(buffer, pixel, options, true, strength);
            return;
        }
        if (!(strength > 0.0f) || options.lock_transparent)
            return;
        pixel[3] = clamp_byte(erase_factor(options, strength) * float(pixel[3]));
    });
    return changed;
}

} // namespace velmor
