/*
 * Stores the brush settings within their ranges and turns them into what the painting code takes:
 * scaled tips, edit options and pen-mapped input. scaled_brush_tip_for is the centre of it,
 * feeding the options, the stamp image and, through that, the cursor and outlines. Its results are
 * kept in brush_.cache, which lasts until the tip is replaced. clear_brush_stroke_tracking resets
 * what one stroke hands from segment to segment.
 */
#include "ui/canvas/canvas_widget.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmor::ui {

void CanvasWidget::set_brush_size(int size)
{
    // The old footprint must be taken before the size changes, since the rect is computed from
    // brush_.size. It is empty when no overlay was showing.
    QRect const before = brush_outline_uses_overlay() && outline_.hovering ? brush_hover_outline_rect() : QRect();
    brush_.size = std::clamp(size, 1, 1024);
    update_tool_cursor();
    invalidate_brush_hover_outline(before);
}

void CanvasWidget::set_brush_opacity(int opacity)
{
    brush_.opacity = std::clamp(opacity, 1, 100);
}

void CanvasWidget::set_brush_softness(int softness)
{
    brush_.softness = std::clamp(softness, 0, 100);
    update_tool_cursor();
}

void CanvasWidget::set_brush_base_shape(double angle_degrees, int roundness)
{
    brush_.base_angle = std::clamp(angle_degrees, -180.0, 360.0);
    brush_.base_roundness = std::clamp(roundness, 1, 100);
}

void CanvasWidget::set_brush_tip(std::shared_ptr<BrushTip const> tip, QString const& id)
{
    // A tip without area or coverage is handled as no tip, so later code can take a non-null
    // brush_.tip as having both.
    if (tip && (tip->width < 1 || tip->height < 1 || tip->coverage.empty())) {
        tip.reset();
    }
    brush_.tip = std::move(tip);
    brush_.tip_id = id;
    brush_.mips = brush_.tip ? build_brush_tip_mips(*brush_.tip) : BrushTipMipChain{};
    // Cache keys hold just size and margin, not the tip, so entries of the previous tip would be
    // returned for the new one if they stayed.
    brush_.cache.clear();
    brush_.tip_stroke = BrushTipStrokeState{};
    update_tool_cursor();
}

// Gives null if there is neither a usable tip nor active dynamics, or if scaling yields nothing;
// callers have to check. The result is shared, so a caller that keeps the pointer is not affected
// when the cache drops the entry.
std::shared_ptr<ScaledBrushTip const> CanvasWidget::scaled_brush_tip_for(int size, int softness) const
{
    BrushTipMipChain const* chain = nullptr;
    if (brush_.tip && !brush_.mips.empty() && brush_.mips.levels.front().width >= 1
        && brush_.mips.levels.front().height >= 1 && !brush_.mips.levels.front().coverage.empty()) {
        chain = &brush_.mips;
    } else if (brush_.dynamics.active()) {
        chain = &default_round_mip_chain();
    } else {
        return nullptr;
    }
    size = std::max(size, 1);
    softness = std::clamp(softness, 0, 100);
    // The margin, not the softness, is the key, so near values share an entry: at size 100,
    // softness 75 gives 18.75 and 76 gives 19, and both round to 19.
    int const margin = softening_margin(size, softness);
    // The cache is a memo of a pure function of the brush, so const lookups may fill it.
    ScaledTipCache& cache = const_cast<ScaledTipCache&>(brush_.cache);
    if (std::shared_ptr<ScaledBrushTip const> hit = cache.find(size, margin)) {
        return hit;
    }
    ScaledBrushTip tip = make_scaled_brush_tip(*chain, size);
    if (tip.width < 1 || tip.height < 1 || tip.coverage.empty()) {
        return nullptr;
    }
    soften_scaled_brush_tip(tip, margin);
    auto shared = std::make_shared<ScaledBrushTip const>(std::move(tip));
    cache.insert(size, margin, shared);
    return shared;
}

void CanvasWidget::apply_brush_tip_to_options(EditOptions& options, int size, int softness) const
{
    std::shared_ptr<ScaledBrushTip const> const tip = scaled_brush_tip_for(size, softness);
    if (!tip) {
        return;
    }
    // This is a raw pointer, and the local owner ends with this method. From then on the cache
    // keeps the tip alive, so a caller that paints with it should hold its own shared pointer, as
    // segment_primitive_options does.
    options.tip = tip.get();
    options.spacing = brush_.tip ? brush_.tip->spacing : 0.25;
    if (!brush_.dynamics.active()) {
        return;
    }
    options.dynamics = brush_.dynamics;
    // The seed and the pen values below go into the copy in `options`, so the stored dynamics stay
    // free of one sample's readings.
    options.dynamics.seed = brush_.stroke_seed;
    if (!pen_.settings.enabled || !pen_.current) {
        return;
    }
    PenInputSample const& sample = *pen_.current;
    if (sample.has_pressure) {
        options.dynamics.pen_pressure = std::clamp(static_cast<double>(sample.pressure), 0.0, 1.0);
    }
    if (sample.has_tilt) {
        // Tilt is the combined lean as a share of 90 degrees: (30, 40) gives 50 / 90 = 0.56, and
        // its direction is about 53 degrees. An upright pen has no direction, so the flag stays
        // unset for it.
        options.dynamics.pen_tilt = std::clamp(std::hypot(sample.tilt_x, sample.tilt_y) / 90.0, 0.0, 1.0);
        if (std::abs(sample.tilt_x) > 1.1920929e-7 || std::abs(sample.tilt_y) > 1.1920929e-7) {
            options.dynamics.tilt_direction = std::atan2(sample.tilt_y, sample.tilt_x) * 180.0 / M_PI;
            options.dynamics.has_tilt_direction = true;
        }
    }
    if (sample.has_rotation) {
        options.dynamics.pen_rotation = sample.rotation;
        options.dynamics.has_pen_rotation = true;
    }
    if (sample.has_tangential_pressure) {
        // Maps -1..1 to 0..1, so a wheel at rest gives 0.5.
        options.dynamics.stylus_wheel = std::clamp((sample.tangential_pressure + 1.0) * 0.5, 0.0, 1.0);
    }
}

QImage CanvasWidget::brush_tip_stamp_image(int size, int softness) const
{
    std::shared_ptr<ScaledBrushTip const> const tip = scaled_brush_tip_for(size, softness);
    if (!tip || !tip->usable()) {
        return {};
    }
    QImage image(tip->width, tip->height, QImage::Format_Grayscale8);
    for (int y = 0; y < tip->height; ++y) {
        // Rows are copied singly because QImage pads each one to a multiple of 4 bytes while the
        // coverage is packed: a row of 5 pixels takes 8 bytes in the image.
        std::memcpy(image.scanLine(y), tip->coverage.data() + static_cast<std::size_t>(y) * tip->width,
            static_cast<std::size_t>(tip->width));
    }
    return image;
}

EffectiveBrushInput CanvasWidget::effective_brush_input() const
{
    // The initialiser goes by position, so it has to follow the field order of
    // EffectiveBrushInput.
    EffectiveBrushInput const stored{brush_.size, brush_.opacity, brush_.softness, brush_.base_roundness, brush_.base_angle};
    PenMappingContext context;
    context.brush_with_dynamics = !editing_grayscale_target() && effective_tool_for_input() == CanvasTool::Brush;
    context.dynamics_active = brush_.dynamics.active();
    context.tip_or_brush_dynamics = brush_.tip || (context.dynamics_active && tool_ == CanvasTool::Brush);
    context.size_control = brush_.dynamics.size_control;
    context.opacity_control = brush_.dynamics.opacity_control;
    context.roundness_control = brush_.dynamics.roundness_control;
    context.angle_control = brush_.dynamics.angle_control;
    return map_pen_input(stored, pen_.settings, pen_.current, context);
}

double CanvasWidget::brush_stamp_spacing(EffectiveBrushInput const& input) const
{
    // Uses the size after pen mapping, so spacing changes with pressure: 40 gives 5 pixels, and
    // 600 is held at 64.
    return brush_dab_spacing(input.size);
}

// True for soft round brushes of size 2 and up. Tips, and the Brush with active dynamics, go
// through the segment primitives, as do hard or one-pixel brushes. Erasing ignores dynamics, so
// they do not rule out dabs there.
bool CanvasWidget::brush_uses_dab_stroke(EffectiveBrushInput const& input, bool erase) const
{
    if (brush_.tip) {
        return false;
    }
    if (!erase && tool_ == CanvasTool::Brush && brush_.dynamics.active()) {
        return false;
    }
    return input.size >= 2 && input.softness >= 1;
}

EditOptions CanvasWidget::current_brush_edit_options(EffectiveBrushInput const& input) const
{
    return edit_options(primary_color_, secondary_color_, input.size, input.opacity, input.softness, shapes_.fill,
        active_layer_locks_transparent_pixels(), *this, input.roundness, input.angle);
}

// Has to run between strokes. Otherwise the next one would go on from the old last dab and the
// coverage already reached, and would blend from outdated original pixels.
void CanvasWidget::clear_brush_stroke_tracking()
{
    stroke_.visited.clear();
    stroke_.capped_coverage.clear();
    stroke_.compositor_pixels.clear();
    stroke_.snapshot.reset();
    stroke_.has_last_dab = false;
    stroke_.carried_distance = 0.0;
    brush_.tip_stroke = BrushTipStrokeState{};
    // One seed serves the whole stroke; a test seed makes it repeatable.
    brush_.stroke_seed = brush_.test_seed ? *brush_.test_seed : QRandomGenerator::global()->generate();
}

} // namespace velmor::ui
