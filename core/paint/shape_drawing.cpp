/*
 * Draws lines, rectangles and ellipses onto an editable layer of a document and reports the area
 * touched. A one-pixel outline becomes a chain of brush segments whose changed areas are united,
 * while a filled, rounded or wider shape goes through draw_shape_with_coverage, which weighs each
 * pixel by the shape's coverage and the selection. Nothing is kept between calls, and an empty
 * Rect comes back when the layer cannot be edited or the shape is empty.
 */
#include "core/paint/shape_drawing.h"

#include "core/paint/brush_paint.h"
#include "core/model/layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace velmor {

namespace {

// `rect` widened by `margin` on every side and clipped to `clip`, worked out
// in floating point so that a huge stroke width or a far-off Rect cannot wrap.
Rect widened_and_clipped(Rect rect, double margin, Rect clip)
{
    double const left = std::max(double(rect.x) - margin, double(clip.x));
    double const top = std::max(double(rect.y) - margin, double(clip.y));
    double const right = std::min(double(rect.x) + double(rect.width) + margin, double(clip.x) + double(clip.width));
    double const bottom = std::min(double(rect.y) + double(rect.height) + margin, double(clip.y) + double(clip.height));
    // The negated comparisons also reject a NaN margin, which would otherwise reach the integer
    // casts below.
    if (!(left < right) || !(top < bottom))
        return {};
    // Both edges now lie within clip, so the casts fit an int. With x 10, width 5, margin 3 and a
    // clip of 0 to 100, left is 7, right is 18 and the width is 11.
    return Rect{int(left), int(top), int(right - left), int(bottom - top)};
}

} // namespace

Rect draw_line(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
               EditOptions const& options, bool erase)
{
    if (editable_layer(document, layer_id) == nullptr)
        return {};
    return paint_brush_segment(document, layer_id, x0, y0, x1, y1, options, erase);
}

Rect draw_rectangle(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options, bool erase)
{
    if (options.fill || options.corner_radius > 0 || options.size > 1)
        return draw_shape_with_coverage(document, layer_id, rect, options, erase, ShapeKind::rectangle);
    Rect const r = normalized_rect(rect);
    if (r.empty() || editable_layer(document, layer_id) == nullptr)
        return {};
    // In doubles: the last column and row of a Rect at the edge of the int
    // range are still exact.
    double const left = r.x;
    double const top = r.y;
    // The far edges are inclusive: x 10 with width 5 ends at column 14.
    double const right = double(r.x) + double(r.width) - 1.0;
    double const bottom = double(r.y) + double(r.height) - 1.0;
    // The four segments run round the outline, each starting at the corner where the one before
    // ended. In a Rect one pixel wide left equals right, so the top and bottom segments shrink to
    // points.
    Rect changed = paint_brush_segment(document, layer_id, left, top, right, top, options, erase);
    changed = unite_rect(changed, paint_brush_segment(document, layer_id, right, top, right, bottom, options, erase));
    changed = unite_rect(changed, paint_brush_segment(document, layer_id, right, bottom, left, bottom, options, erase));
    changed = unite_rect(changed, paint_brush_segment(document, layer_id, left, bottom, left, top, options, erase));
    return changed;
}

Rect draw_ellipse(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options, bool erase)
{
    if (options.fill || options.size > 1)
        return draw_shape_with_coverage(document, layer_id, rect, options, erase, ShapeKind::ellipse);
    Rect const r = normalized_rect(rect);
    if (r.empty() || editable_layer(document, layer_id) == nullptr)
        return {};
    // A radius below 1 is raised to 1, so a Rect one pixel wide is drawn with radius 1 instead of
    // 0.5.
    double const rx = std::max(double(r.width) / 2.0, 1.0);
    double const ry = std::max(double(r.height) / 2.0, 1.0);
    double const cx = double(r.x) + rx;
    double const cy = double(r.y) + ry;
    constexpr int steps = 720;
    // This is the point at angle 0, so the first segment joins the outline. With x 10 and width 8,
    // rx is 4 and cx is 14, and the points run from column 10 to column 18.
    double previous_x = std::round(double(r.x) + 2.0 * rx);
    double previous_y = std::round(double(r.y) + ry);
    Rect changed;
    // Counting up to and including steps brings the last point back to angle 0 and closes the
    // outline.
    for (int k = 1; k <= steps; ++k) {
        double const angle = 2.0 * std::numbers::pi * double(k) / double(steps);
        double const x = std::round(cx + rx * std::cos(angle));
        double const y = std::round(cy + ry * std::sin(angle));
        changed = unite_rect(changed, paint_brush_segment(document, layer_id, previous_x, previous_y, x, y, options, erase));
        previous_x = x;
        previous_y = y;
    }
    return changed;
}

Rect draw_shape_with_coverage(Document& document, unsigned long long layer_id, Rect rect, EditOptions const& options,
                              bool erase, ShapeKind kind)
{
    Rect const r = normalized_rect(rect);
    Layer* layer = editable_layer(document, layer_id);
    if (r.empty() || layer == nullptr)
        return {};

    ShapeCoverageParams const params = make_shape_coverage_params(r, options, kind);
    // The margin must cover everything the coverage ramp can reach, or the shape's soft edge would
    // be cut off. With feather 1 a fill gets ceil(0.5 + 1) = 2, and an outline with half_stroke
    // 2.5 gets ceil(0.5 + 2.5 + 1) = 4.
    double const margin = std::ceil(params.fill ? params.feather / 2.0 + 1.0
                                                : params.feather / 2.0 + params.half_stroke + 1.0);
    Rect area = widened_and_clipped(r, margin, canvas_rect(document));
    if (options.selection_bounds)
        area = intersect_rect(area, *options.selection_bounds);
    if (area.empty())
        return {};
    // Only painting that may alter transparency can add pixels outside the layer, so only then
    // does it grow. An erase or a locked layer is cut to the existing bounds just below.
    if (!erase && !options.lock_transparent)
        expand_layer_to_include_rect(*layer, area);
    area = intersect_rect(area, layer->bounds());
    if (area.empty())
        return {};
    // Only once there is something to erase: an erase that misses the layer
    // leaves an RGB layer as it is.
    if (erase)
        ensure_layer_alpha(*layer);

    // Bounds, buffer and pixel size are read only after the layer has been expanded and given
    // alpha, since both steps can change them.
    Rect const bounds = layer->bounds();
    PixelBuffer& buffer = layer->pixels();
    std::size_t const pixel_bytes = bytes_per_pixel(buffer.format());
    bool changed = false;
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint8_t* const row = buffer.row(y - bounds.y).data();
        for (int x = area.x; x < area.x + area.width; ++x) {
            float const selected = selection_strength(options, x, y);
            if (!(selected > 0.0f))
                continue;
            float const w = selected * shape_pixel_coverage(params, x, y);
            // The two weights multiply: a pixel selected at 0.5 on the shape's edge, where
            // coverage is 0.5, is written with 0.25. The column offset is taken from the layer's
            // left edge because area is in document coordinates.
            if (w > 0.0f && write_edit_pixel(buffer, row + std::size_t(x - bounds.x) * pixel_bytes, options, erase, w))
                changed = true;
        }
        if (options.progress_tick)
            options.progress_tick();
    }
    return changed ? area : Rect{};
}

} // namespace velmor
