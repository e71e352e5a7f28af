/*
 * Stores the colours, gradient and tool switches chosen by the user and turns them into the
 * EditOptions of one edit. Colours pass through the palette lookup when an indexed document
 * supplies one, both when they are set and, by way of palette_snap, when they are painted.
 * edit_options() also translates the selection into callbacks, choosing between hard region tests
 * and graded coverage.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/selection/selection_geometry.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/shell/helpers/region_lookup.h"

#include <cmath>
#include <memory>

namespace velmor::ui {

namespace {

// Only an alpha of 0 is changed, to 255; a colour with alpha 1 or 128 keeps it.
QColor opaque_when_transparent(QColor color)
{
    if (color.alpha() == 0) {
        color.setAlpha(255);
    }
    return color;
}

// An indexed document holds only palette colours, so its foreground and
// background are the palette's colours too, with their own alpha.
QColor snapped_to_palette(QColor color, PaletteSnapContext const* palette)
{
    if (palette == nullptr || palette->lut == nullptr) {
        return color;
    }
    RgbColor const snapped = palette->lut->snap(static_cast<std::uint8_t>(color.red()),
        static_cast<std::uint8_t>(color.green()), static_cast<std::uint8_t>(color.blue()));
    return QColor(snapped.r, snapped.g, snapped.b, color.alpha());
}

} // namespace

// One-channel targets take any colour: they paint its grey value.
void CanvasWidget::set_primary_color(QColor color)
{
    // The wanted colour is kept beside the snapped one, so it is not lost when the palette offers
    // only a neighbour.
    requested_primary_color_ = opaque_when_transparent(color);
    primary_color_ = snapped_to_palette(requested_primary_color_, palette_snap_for_edits());
}

void CanvasWidget::set_secondary_color(QColor color)
{
    secondary_color_ = snapped_to_palette(opaque_when_transparent(color), palette_snap_for_edits());
}

// No value returns the gradient to the two current colours. A list with fewer than two stops
// cannot describe a gradient, so the stops in effect at this moment are stored instead; if those
// come from the two colours, later colour changes no longer alter the gradient.
void CanvasWidget::set_gradient_stops(std::optional<std::vector<GradientStop>> stops)
{
    if (!stops) {
        gradient_stops_.reset();
        return;
    }
    gradient_stops_ = stops->size() < 2 ? effective_gradient_stops() : normalized_gradient_stops(*stops);
}

std::vector<GradientStop> CanvasWidget::effective_gradient_stops() const
{
    if (gradient_stops_ && gradient_stops_->size() >= 2) {
        return normalized_gradient_stops(*gradient_stops_);
    }
    EditColor primary = edit_color(primary_color_);
    EditColor secondary = edit_color(secondary_color_);
    // Both ends are made opaque, so the alpha of the painting colours does not fade the default
    // gradient.
    primary.a = secondary.a = 255;
    return normalized_gradient_stops({GradientStop{0.0f, primary}, GradientStop{1.0f, secondary}});
}

// A real change discards the offset between source and brush; setting the same value again keeps
// it.
void CanvasWidget::set_clone_aligned(bool aligned)
{
    if (aligned != clone_aligned_) {
        clone_aligned_ = aligned;
        clone_offset_valid_ = false;
    }
}

// Switching off cancels an open transform instead of committing it. The target layer is chosen
// only on the step from off to on, so a repeated call with true keeps the layer already held. The
// old rectangle is read first, to repaint the place the controls leave.
void CanvasWidget::set_show_transform_controls(bool show)
{
    std::optional<QRectF> const previous = move_transform_controls_rect();
    bool const turned_on = show && !show_transform_controls_;
    bool const turned_off = !show && show_transform_controls_;
    show_transform_controls_ = show;
    if (turned_off) {
        cancel_free_transform();
    }
    if (!show) {
        move_.transform_controls_layer.reset();
    }
    if (turned_on) {
        move_.transform_controls_layer = move_transform_controls_target();
    }
    update_move_transform_controls_dirty(previous);
    clear_move_hover_outline();
    notify_transform_controls_changed();
}

void CanvasWidget::set_auto_select_layer(bool on)
{
    auto_select_layer_ = on;
    clear_move_hover_outline();
}

// The result refers back to the canvas through progress_tick and the palette lookup, so it must
// not outlive the canvas. Without a selection its selection fields keep their defaults.
EditOptions edit_options(QColor primary, QColor secondary, int size, int opacity, int softness, bool fill,
    bool preserve_transparency, CanvasWidget const& canvas, int roundness, double angle)
{
    EditOptions options;
    // Percent become an alpha from 1 to 255: 50 gives 127.5 and rounds to 128, while 0 is raised
    // to 1. This replaces the alpha of the primary colour; the secondary colour keeps its own.
    int const alpha = std::clamp(static_cast<int>(std::lround(opacity * 255.0 / 100.0)), 1, 255);
    primary.setAlpha(alpha);
    options.color = edit_color(primary);
    options.secondary_color = edit_color(secondary);
    options.size = size;
    options.softness = softness;
    options.fill = fill;
    options.lock_transparent = preserve_transparency;
    options.roundness = std::clamp(roundness, 1, 100);
    options.angle = angle;
    // Ticking changes the processing state, which a const canvas does not allow, hence the cast.
    CanvasWidget* mutable_canvas = const_cast<CanvasWidget*>(&canvas);
    options.progress_tick = [mutable_canvas] { mutable_canvas->tick_processing_operation(); };
    // Indexed documents paint only palette colours; the lookup lives on the canvas.
    options.palette_snap = mutable_canvas->palette_snap_for_edits();
    if (std::optional<QRect> const bounds = canvas.selected_document_rect()) {
        options.selection_bounds = to_core_rect(*bounds);
        // Rectangles are cleared and filled at full strength, so a soft
        // selection gives none and its coverage decides instead.
        if (!canvas.selection_has_partial_alpha()) {
            QRegion const& region = canvas.selection_region();
            options.selection_rects.reserve(static_cast<std::size_t>(region.rectCount()));
            for (QRect const& rect : region) {
                options.selection_rects.push_back(to_core_rect(rect));
            }
        }
        // The primitives ask for every pixel: the tests must not walk the region.
        std::shared_ptr<RegionLookup const> const lookup = canvas.selection_lookup();
        if (canvas.selection_has_partial_alpha()) {
            // Soft selections clip by their coverage; the mask is shared, so
            // the callbacks stay valid after the selection changes.
            QImage const mask = canvas.selection_mask();
            QRect const rect = canvas.selection_mask_rect();
            // Any coverage above 0 counts as inside. The coverage callback then scales it to 0..1,
            // so a mask value of 51 gives 0.2.
            options.selection_contains = [mask, rect](int x, int y) { return mask_value_at(mask, rect, QPoint(x, y)) > 0; };
            options.selection_coverage = [mask, rect](int x, int y) {
                return static_cast<float>(mask_value_at(mask, rect, QPoint(x, y))) / 255.0f;
            };
        } else {
            // Capturing the shared pointer by value keeps the lookup alive for as long as the
            // options hold these callbacks.
            options.selection_contains = [lookup](int x, int y) { return lookup->contains(x, y); };
            options.selection_coverage = [lookup](int x, int y) { return lookup->contains(x, y) ? 1.0f : 0.0f; };
        }
    }
    return options;
}

} // namespace velmor::ui
