/*
 * Paints one round brush dab of a layer stroke row by row and returns the rectangle of pixels
 * whose bytes changed. A row's coverage is worked out in one call, scaled by the selection's
 * strength, then handed with the pixel's cell of the stroke plane to one of two blend functions.
 * The plane links the dabs: it holds what the stroke has laid so far and the value from before it,
 * so one plane has to serve the whole stroke and be cleared before the next.
 */
#include "ui/canvas/brush/compositor_dab.h"

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/paint/dab_rows.h"
#include "core/paint/paint_clip.h"
#include "ui/canvas/brush/stroke_compositor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmor::ui {

bool compositor_round_dab_applies(Document const& document, unsigned long long layer_id, EditOptions const& options)
{
    // Roundness 99 and 100 both pass as round. A filter or writer rules the dab out because the
    // row loop never calls either.
    return options.tip == nullptr && options.size > 1 && options.roundness > 98 && !options.pixel_filter
        && !options.pixel_writer && editable_layer(document, layer_id) != nullptr;
}

Rect paint_compositor_round_dab(Document& document, unsigned long long layer_id, double x, double y,
    EditOptions const& options, StrokeCompositorSettings const& settings, StrokePixelPlane& plane)
{
    Layer* layer = editable_layer(document, layer_id);
    if (layer == nullptr || !std::isfinite(x) || !std::isfinite(y)) {
        return {};
    }
    int const r = std::max(options.size, 1) / 2;
    Rect const area = detail::clipped_pixel_span(std::floor(x - r), std::floor(y - r), std::ceil(x + r), std::ceil(y + r),
        canvas_rect(document));
    if (area.empty()) {
        return {};
    }
    // Done before bounds, size and channel count are read below, since adding alpha or growing the
    // layer can change them. An erase grows nothing: outside the layer there is nothing to remove.
    if (settings.erase) {
        ensure_layer_alpha(*layer);
    } else if (!options.lock_transparent) {
        expand_layer_to_include_rect(*layer, area);
    }
    Rect const bounds = layer->bounds();
    PixelBuffer const& readable = std::as_const(*layer).pixels();
    int const width = readable.width();
    int const height = readable.height();
    int const channels = readable.format().channels;
    bool const selected = options.selection_bounds || options.selection_coverage || options.selection_contains;
    bool const snaps = settings.palette != nullptr && settings.palette->lut != nullptr && !settings.palette->lut->colors.empty();
    // Alpha 0 counts as 1, so the cap is never below 1/255. It has to agree with stroke_cap, or
    // the early skip below would part from the blend's own ceiling.
    float const cap = std::clamp(std::max<int>(settings.primary.a, 1) / 255.0f, 1.0f / 255.0f, 1.0f);
    std::vector<float> strength(static_cast<std::size_t>(area.width));
    PixelBuffer* buffer = nullptr;
    int min_x = 0;
    int min_y = 0;
    int max_x = -1;
    int max_y = -1;
    for (int py = area.y; py < area.y + area.height; ++py) {
        if (options.progress_tick) {
            options.progress_tick();
        }
        int const by = py - bounds.y;
        if (by < 0 || by >= height) {
            continue;
        }
        // The chord of the circle on this row, with the primitive's one pixel of slack.
        double const dy = py - y;
        // With r = 5 and dy = 3 the chord is 4, so half is 5. The max keeps rows just outside the
        // circle from taking the root of a negative number.
        double const half = std::sqrt(std::max(double(r) * r - dy * dy, 0.0)) + 1.0;
        int const from = std::max(area.x, static_cast<int>(std::floor(x - half)));
        int const to = std::min(area.x + area.width, static_cast<int>(std::ceil(x + half)) + 1);
        if (from >= to) {
            continue;
        }
        detail::round_dab_coverage_row(r, options.softness, x, dy, from, to - from, strength.data());
        std::uint8_t* row = nullptr;
        for (int px = from; px < to; ++px) {
            float k = strength[static_cast<std::size_t>(px - from)];
            if (!(k > 0.0f)) {
                continue;
            }
            float limit = 1.0f;
            if (selected) {
                limit = selection_strength(options, px, py);
                k *= limit;
                if (!(k > 0.0f)) {
                    continue;
                }
            }
            int const bx = px - bounds.x;
            if (bx < 0 || bx >= width) {
                continue;
            }
            StrokePixelCell& cell = plane.at(px, py);
            // A full pixel is dropped before the layer is asked for writable pixels: with cap 1
            // and limit 0.5 that is from 0.4995 up.
            if (cell.coverage >= cap * limit - 5e-4f) {
                continue;
            }
            if (row == nullptr) {
                if (buffer == nullptr) {
                    buffer = &layer->pixels(); // writable only once something is written
                }
                row = buffer->row(by).data();
            }
            std::uint8_t* pixel = row + static_cast<std::size_t>(bx) * static_cast<std::size_t>(channels);
            // Taken before the first blend; read later, it would hold the stroke's own paint and
            // overlapping dabs would tint twice.
            if (!cell.known) {
                cell.original = packed_stroke_pixel(pixel, channels);
                cell.known = true;
            }
            bool const changed = snaps
                ? blend_stroke_pixel_for_palette(pixel, channels, cell.original, settings.primary,
                      settings.preserve_transparency, k, settings.erase, cell.coverage, *settings.palette, limit)
                : blend_stroke_pixel_from_original(pixel, channels, cell.original, settings.primary,
                      settings.preserve_transparency, k, settings.erase, cell.coverage, limit);
            // Coverage can rise without moving a byte after rounding; such a pixel stays out of
            // the result.
            if (!changed) {
                continue;
            }
            if (max_x < min_x) {
                min_x = max_x = px;
                min_y = max_y = py;
            } else {
                min_x = std::min(min_x, px);
                max_x = std::max(max_x, px);
                min_y = std::min(min_y, py);
                max_y = std::max(max_y, py);
            }
        }
    }
    if (max_x < min_x) {
        return {};
    }
    return Rect{min_x, min_y, max_x - min_x + 1, max_y - min_y + 1};
}

} // namespace velmor::ui
