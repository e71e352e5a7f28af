/*
 * Fills a rectangle of a layer with the paint colour, optionally fading it in from the selection's
 * edge. fill_rect settles the area first (clip, grow the layer, clip to the layer), then has
 * feather_field build a distance map around that area, and last writes row by row through
 * write_edit_pixel. The map covers a larger rectangle than the area, so the two are indexed from
 * different origins.
 */
#include "core/paint/fill_rect.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace velmor {

namespace {

constexpr float diagonal_step = 1.4142135f;

float smootherstep(float t)
{
    // Flat at both ends, so the fade has no visible crease: 0.25 gives about 0.10, 0.5 gives 0.5.
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

// Whether a pixel counts as selected for the feather: a hard cut at half
// coverage, so a soft selection still has an edge to fade from.
bool counts_as_selected(EditOptions const& options, int x, int y)
{
    if (options.selection_coverage)
        return options.selection_coverage(x, y) >= 0.5f;
    if (options.selection_contains)
        return options.selection_contains(x, y);
    if (options.selection_bounds)
        return options.selection_bounds->contains(x, y);
    return true;
}

// Feather strengths 0..1 over `field_rect` (row-major): smootherstep of the
// chamfer distance to the nearest unselected pixel, over `width` pixels.
std::vector<float> feather_field(EditOptions const& options, Rect field_rect, double width)
{
    int const w = field_rect.width;
    int const h = field_rect.height;
    std::vector<float> field(std::size_t(w) * std::size_t(h));
    // Unselected pixels are the zeros that distances grow from; 1e9 means none found yet. If the
    // field holds no unselected pixel, that value survives both passes and ends as strength 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            field[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                counts_as_selected(options, field_rect.x + x, field_rect.y + y) ? 1e9f : 0.0f;

    auto at = [&](int x, int y) -> float& { return field[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };
    // The first pass carries distances from the left and from above, the second from the right and
    // from below. Each reads neighbours it has already updated, so the scan directions must match
    // the neighbours used.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float& cell = at(x, y);
            if (cell == 0.0f)
                continue;
            if (x > 0)
                cell = std::min(cell, at(x - 1, y) + 1.0f);
            if (y > 0) {
                cell = std::min(cell, at(x, y - 1) + 1.0f);
                if (x > 0)
                    cell = std::min(cell, at(x - 1, y - 1) + diagonal_step);
                if (x + 1 < w)
                    cell = std::min(cell, at(x + 1, y - 1) + diagonal_step);
            }
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            float& cell = at(x, y);
            if (cell == 0.0f)
                continue;
            if (x + 1 < w)
                cell = std::min(cell, at(x + 1, y) + 1.0f);
            if (y + 1 < h) {
                cell = std::min(cell, at(x, y + 1) + 1.0f);
                if (x + 1 < w)
                    cell = std::min(cell, at(x + 1, y + 1) + diagonal_step);
                if (x > 0)
                    cell = std::min(cell, at(x - 1, y + 1) + diagonal_step);
            }
        }
    }
    // The caller builds a field only for a feather of 1 or more, so this never divides by 0. At
    // width 4, a pixel one step inside a straight edge gets 0.25, hence strength 0.10.
    float const feather = float(width);
    for (float& cell : field)
        cell = smootherstep(std::min(cell / feather, 1.0f));
    return field;
}

} // namespace

Rect fill_rect(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options)
{
    Layer* layer = editable_layer(document, layer_id);
    if (layer == nullptr)
        return {};
    Rect area = clip_to_canvas_and_selection(document, normalized_rect(rect), options);
    if (area.empty())
        return {};
    if (!options.lock_transparent)
        expand_layer_to_include_rect(*layer, area);
    // With transparency locked the layer was not grown, so the area may still stick out of its
    // buffer, where the row pointers below would be invalid.
    area = intersect_rect(area, layer->bounds());
    if (area.empty())
        return {};

    bool const feathered = options.feather >= 1.0;
    // The field reaches past the area so distances see unselected pixels
    // beyond it. A feather wider than the canvas reaches no further than one
    // canvas beyond it, which keeps the field's size bounded by the canvas.
    double const canvas_reach = double(std::max(document.width(), document.height())) + 1.0;
    // The minimum is taken before the cast so that a huge feather cannot overflow int. A feather
    // of 2.5 on a large canvas gives 3 + 1 = 4.
    int const reach = feathered ? int(std::min(std::ceil(options.feather), canvas_reach)) + 1 : 0;
    Rect const field_rect = outset_rect(area, reach);
    std::vector<float> const feather = feathered ? feather_field(options, field_rect, options.feather) : std::vector<float>{};

    Rect const bounds = layer->bounds();
    PixelBuffer& buffer = layer->pixels();
    std::size_t const pixel_bytes = bytes_per_pixel(buffer.format());
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint8_t* const row = buffer.row(y - bounds.y).data();
        for (int x = area.x; x < area.x + area.width; ++x) {
            float s = selection_strength(options, x, y);
            if (!(s > 0.0f))
                continue;
            if (feathered) {
                std::size_t const cell = std::size_t(y - field_rect.y) * std::size_t(field_rect.width)
                                         + std::size_t(x - field_rect.x);
                // The feather can only lower the selection's strength. A pixel with coverage 0.4
                // is below the half cut, so its feather is 0 and it is skipped.
                s = std::min(s, feather[cell]);
                if (!(s > 0.0f))
                    continue;
            }
            write_edit_pixel(buffer, row + std::size_t(x - bounds.x) * pixel_bytes, options, false, s);
        }
        if (options.progress_tick)
            options.progress_tick();
    }
    // This is the rectangle worked on, whether or not its pixels changed.
    return area;
}

} // namespace velmor
