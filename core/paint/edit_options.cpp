/*
 * Turns a selection and a strength into changed bytes, one 8-bit pixel at a time. A primitive
 * finds its layer with editable_layer, limits its work with clip_to_canvas_and_selection and
 * passes each pixel's selection_strength to write_edit_pixel. That either snaps the result to the
 * palette or hands straight over to blend_edit_pixel, which does the arithmetic.
 * ensure_layer_alpha replaces the layer's buffer, so it has to run before pixel pointers are
 * taken.
 */
#include "core/paint/edit_options.h"

#include "core/pixels/blend_mode.h"
#include "core/model/document.h"
#include "core/model/layer.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstring>

namespace velmor {

namespace {

bool is_editable_8bit(PixelBuffer const& pixels)
{
    return pixels.format().bit_depth == BitDepth::bits_8 && pixels.format().channels >= 3;
}

template <typename L>
L* editable_or_null(L* layer)
{
    // Null is ruled out first, and pixels() is asked only of pixel layers. as_const selects the
    // const overload even for a mutable Layer, so a lookup asks for no write access.
    if (!layer || layer->kind() != LayerKind::pixel || !is_editable_8bit(std::as_const(*layer).pixels())) {
        return nullptr;
    }
    return layer;
}

} // namespace

Layer* editable_layer(Document& document, unsigned long long layer_id)
{
    return editable_or_null(document.find_layer(layer_id));
}

Layer const* editable_layer(Document const& document, unsigned long long layer_id)
{
    return editable_or_null(document.find_layer(layer_id));
}

Rect canvas_rect(Document const& document)
{
    return Rect{0, 0, document.width(), document.height()};
}

Rect normalized_rect(Rect rect)
{
    // Intersecting a Rect with itself normalizes it (saturating at the int
    // limits) and changes nothing else.
    return intersect_rect(rect, rect);
}

float selection_strength(EditOptions const& options, int x, int y)
{
    if (options.selection_coverage) {
        float const v = options.selection_coverage(x, y);
        // NaN fails both comparisons below, so it counts as unselected too.
        if (!(v >= 0.0f) || !(std::min(v, 1.0f) > 0.0f)) {
            return 0.0f;
        }
        return std::min(v, 1.0f);
    }
    if (options.selection_contains) {
        return options.selection_contains(x, y) ? 1.0f : 0.0f;
    }
    if (options.selection_bounds) {
        return options.selection_bounds->contains(x, y) ? 1.0f : 0.0f;
    }
    return 1.0f;
}

Rect clip_to_canvas_and_selection(Document const& document, Rect area, EditOptions const& options)
{
    Rect clipped = intersect_rect(area, canvas_rect(document));
    if (options.selection_bounds) {
        clipped = intersect_rect(clipped, *options.selection_bounds);
    }
    return clipped;
}

void ensure_layer_alpha(Layer& layer)
{
    PixelBuffer const& old = std::as_const(layer).pixels();
    if (old.format().channels >= 4) {
        return;
    }
    PixelBuffer rgba(old.width(), old.height(), PixelFormat::rgba8());
    for (int y = 0; y < old.height(); ++y) {
        std::uint8_t const* from = old.row(y).data();
        std::uint8_t* to = rgba.row(y).data();
        for (int x = 0; x < old.width(); ++x) {
            to[4 * x] = from[3 * x];
            to[4 * x + 1] = from[3 * x + 1];
            to[4 * x + 2] = from[3 * x + 2];
            to[4 * x + 3] = 255;
        }
    }
    Rect const bounds = layer.bounds();
    // `old` may refer to the buffer replaced here, so all reading from it is finished by now. The
    // bounds were saved first and are set again to keep the layer at its document position.
    layer.pixels() = std::move(rgba);
    layer.set_bounds(bounds);
}

bool blend_edit_pixel(PixelBuffer& buffer, std::uint8_t* pixel, EditOptions const& options, bool erase, float strength)
{
    int const n = buffer.format().channels >= 4 ? 4 : 3;
    float const k = clamp_unit(strength);
    if (k <= 0.0f) {
        return false;
    }
    if (n == 4 && options.lock_transparent && pixel[3] == 0) {
        return false;
    }
    // An RGB pixel has no fourth byte; pixel[3] would belong to its neighbour or lie past the row.
    std::uint8_t const before[4] = {pixel[0], pixel[1], pixel[2], n == 4 ? pixel[3] : std::uint8_t(0)};

    // Alpha 0 is treated as 1, so f stays above 0 from here on. Strength 0.5 with alpha 128 gives
    // f of about 0.25.
    float const f = k * float(std::max<int>(options.color.a, 1)) / 255.0f;
    if (erase) {
        if (n == 4) {
            if (options.lock_transparent) {
                return false;
            }
            pixel[3] = clamp_byte((1.0f - f) * float(pixel[3]));
        } else {
            std::uint8_t const target[3] = {options.secondary_color.r, options.secondary_color.g, options.secondary_color.b};
            for (int c = 0; c < 3; ++c) {
                pixel[c] = clamp_byte(float(target[c]) * f + (1.0f - f) * float(pixel[c]));
            }
        }
    } else {
        std::uint8_t const paint[3] = {options.color.r, options.color.g, options.color.b};
        if (n == 3 || options.lock_transparent) {
            for (int c = 0; c < 3; ++c) {
                pixel[c] = f >= 0.999f ? paint[c] : clamp_byte(float(paint[c]) * f + (1.0f - f) * float(pixel[c]));
            }
        } else if (pixel[3] == 0) {
            // The colour hidden under a fully transparent pixel must not tint the paint, so it is
            // replaced outright. Alpha becomes at least 1 even for a tiny f: 0.002 gives 0.51,
            // raised to 1.
            for (int c = 0; c < 3; ++c) {
                pixel[c] = paint[c];
            }
            pixel[3] = clamp_byte(std::max(f * 255.0f, 1.0f));
        } else {
            // Straight-alpha "over".
            float const d = float(pixel[3]) / 255.0f;
            // f is above 0, so o is too and the division below is defined. With f and d both 0.5,
            // o is 0.75, and paint 200 over 100 gives (100 + 25) / 0.75, about 167.
            float const o = f + (1.0f - f) * d;
            for (int c = 0; c < 3; ++c) {
                pixel[c] = clamp_byte((float(paint[c]) * f + (1.0f - f) * d * float(pixel[c])) / o);
            }
            pixel[3] = clamp_byte(o * 255.0f);
        }
    }
    // Compared byte by byte: this runs for every painted pixel.
    return pixel[0] != before[0] || pixel[1] != before[1] || pixel[2] != before[2] || (n == 4 && pixel[3] != before[3]);
}

bool write_edit_pixel(PixelBuffer& buffer, std::uint8_t* pixel, EditOptions const& options, bool erase, float strength)
{
    PaletteSnapContext const* snap = options.palette_snap;
    if (snap && snap->lut && !snap->lut->colors.empty()) {
        // Palette painting is hard-edged: a pixel is either left alone or
        // painted fully and replaced by a palette colour.
        if (!(strength >= snap->coverage_threshold)) {
            return false;
        }
        std::uint16_t const channels = std::min<std::uint16_t>(buffer.format().channels, 4);
        std::array<std::uint8_t, 4> before{};
        std::memcpy(before.data(), pixel, channels);
        // The strength is raised to 1, but the colour's alpha still counts: alpha 128 mixes about
        // half, and that mix is what gets snapped.
        if (!blend_edit_pixel(buffer, pixel, options, erase, 1.0f)) {
            return false;
        }
        snap_pixel_to_palette(pixel, buffer.format().channels, *snap);
        // Snapping can bring back the old bytes after the blend changed them, so the final pixel
        // is compared again.
        return std::memcmp(before.data(), pixel, channels) != 0;
    }
    return blend_edit_pixel(buffer, pixel, options, erase, strength);
}

} // namespace velmor
