/*
 * Turns pointer positions into painted strokes. Smoothing joins the inputs with curves, cuts these
 * into short pieces and passes each to draw_brush_segment, which picks mask painting, spaced dabs,
 * a tip or the plain round primitive. Outside mask painting and build-up,
 * install_brush_stroke_compositor adds hooks that blend each pixel from its value before the
 * stroke, so overlapping pieces do not darken past the opacity. The fields in stroke_ link the
 * calls: axis lock, smoothing points, last dab, carried distance and pixel coverage. Palette
 * snapping and change reports close the file.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer.h"
#include "core/palette/palette_entries.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Inputs no further apart than this count as the same point.
constexpr double smoothing_threshold = 0.01;
constexpr double tiny_length = 2.220446049250313e-16; // 2^-52

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QPoint rounded(QPointF point)
{
    return QPoint(static_cast<int>(std::lround(point.x())), static_cast<int>(std::lround(point.y())));
}


// The options of the segment primitives: the brush with its tip; the Eraser
// never uses dynamics or the default round chain. `tip_hold` keeps the
// scaled tip alive for the call even if the cache evicts it.
EditOptions segment_primitive_options(CanvasWidget const& canvas, EffectiveBrushInput const& input, bool erase,
    std::shared_ptr<ScaledBrushTip const>& tip_hold)
{
    EditOptions options = canvas.current_brush_edit_options(input);
    canvas.apply_brush_tip_to_options(options, input.size, input.softness);
    // With active dynamics and no tip, apply_brush_tip_to_options puts in the default round chain.
    // The Eraser has to remove it again, along with the dynamics, to get the plain round
    // primitive.
    if (erase) {
        options.dynamics = BrushDynamics{};
        if (!canvas.has_brush_tip()) {
            options.tip = nullptr;
        }
    }
    if (options.tip != nullptr) {
        // The second lookup uses the same size and softness, so it hits the entry that was just
        // used and takes shared ownership of the tip options.tip points to.
        tip_hold = canvas.scaled_brush_tip_for(input.size, input.softness);
    }
    return options;
}

} // namespace

void CanvasWidget::begin_axis_constrained_stroke(QPointF start)
{
    stroke_.axis_start = start;
    // 0 means undecided, 1 keeps the start's y (a horizontal stroke) and 2 keeps its x.
    stroke_.axis = 0;
}

void CanvasWidget::reset_axis_constrained_stroke()
{
    stroke_.axis_start = QPointF(0, 0);
    stroke_.axis = 0;
}

// The first move with Shift held picks the axis, and it stays until Shift is released. From a
// start of (10, 10), the point (14, 12) picks horizontal and gives (14, 10); a later (15, 40)
// still gives (15, 10). Pressing Shift again decides anew, against the same start point.
QPointF CanvasWidget::axis_constrained_stroke_point(QPointF point, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & Qt::ShiftModifier) == 0) {
        stroke_.axis = 0;
        return point;
    }
    if (stroke_.axis == 0) {
        double const dx = std::abs(point.x() - stroke_.axis_start.x());
        double const dy = std::abs(point.y() - stroke_.axis_start.y());
        // Without any movement no direction can be told, so the axis stays open for the next
        // point.
        if (dx <= tiny_length && dy <= tiny_length) {
            return point;
        }
        stroke_.axis = dx >= dy ? 1 : 2;
    }
    return stroke_.axis == 1 ? QPointF(point.x(), stroke_.axis_start.y()) : QPointF(stroke_.axis_start.x(), point.y());
}

QPoint CanvasWidget::axis_constrained_stroke_point(QPoint point, Qt::KeyboardModifiers modifiers)
{
    return rounded(axis_constrained_stroke_point(QPointF(point), modifiers));
}

void CanvasWidget::begin_brush_smoothing(QPointF point)
{
    stroke_.smoothing_active = true;
    stroke_.smoothing_drew = false;
    // The last input and the end of the drawn curve start out equal, which marks that nothing is
    // waiting to be drawn.
    stroke_.smoothing_last_input = stroke_.smoothing_curve_end = point;
}

void CanvasWidget::reset_brush_smoothing()
{
    stroke_.smoothing_active = false;
    stroke_.smoothing_drew = false;
    stroke_.smoothing_last_input = stroke_.smoothing_curve_end = QPointF(0, 0);
}

// Draws up to the midpoint between the last two inputs, with the earlier input as control point,
// so the curves join without kinks and the line trails the pointer by half a step. Inputs at x =
// 0, 10 and 20 draw 0 to 5, then 5 to 15 with control 10. finish_smoothed_brush_stroke draws the
// rest. The first point is merely recorded if smoothing has not begun.
QRect CanvasWidget::advance_smoothed_brush_stroke(QPointF p, bool erase)
{
    if (!stroke_.smoothing_active) {
        begin_brush_smoothing(p);
        return {};
    }
    QPointF const last = stroke_.smoothing_last_input;
    QPointF const end = stroke_.smoothing_curve_end;
    if (distance(last, p) <= smoothing_threshold) {
        return {};
    }
    bool const drew_before = stroke_.smoothing_drew;
    stroke_.smoothing_drew = true;
    double const a = distance(last, end);
    double const b = distance(p, last);
    if (a > smoothing_threshold && b > smoothing_threshold) {
        QPointF const u = last - end;
        QPointF const v = p - last;
        double const cosine = (u.x() * v.x() + u.y() * v.y()) / (a * b);
        // A cosine under 0.35 is a turn of more than about 70 degrees. Such a corner is drawn with
        // straight lines through the input point, since a curve would round it off. A right angle
        // gives 0 and lands here.
        if (cosine < 0.35) {
            QRect changed;
            if (distance(end, last) > smoothing_threshold) {
                changed = draw_brush_segment(end, last, erase, false);
            }
            changed = unite_changed(changed, draw_brush_segment(last, p, erase, false));
            // Setting both points to p restarts the smoothing, so the next curve leaves the corner
            // in a straight line.
            stroke_.smoothing_last_input = stroke_.smoothing_curve_end = p;
            return changed;
        }
    }
    QPointF const mid = (last + p) / 2.0;
    // The first curve of a stroke asks for a dab at its end; later ones rely on the running
    // spacing.
    QRect const changed = draw_smoothed_brush_curve(end, last, mid, erase, !drew_before);
    stroke_.smoothing_last_input = p;
    stroke_.smoothing_curve_end = mid;
    return changed;
}

QRect CanvasWidget::draw_smoothed_brush_curve(QPointF start, QPointF control, QPointF end, bool erase, bool end_dab)
{
    EffectiveBrushInput const input = effective_brush_input();
    double const spacing = std::max(std::max(input.size, 1) / 8.0, 1.0);
    // The way through the control point is never shorter than the curve, so it serves as an upper
    // bound for its length. At size 40 the spacing is 5, and a length of 22 gives ceil(4.4) = 5
    // pieces.
    double const length = std::max(distance(start, end), distance(start, control) + distance(control, end));
    int const steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    QRect changed;
    QPointF previous = start;
    for (int i = 1; i <= steps; ++i) {
        double const t = static_cast<double>(i) / steps;
        double const s = 1.0 - t;
        QPointF const point = s * s * start + 2.0 * t * s * control + t * t * end;
        // Pieces share their end points, and the last one has t = 1, which lands on `end` itself.
        // It alone can carry the end dab.
        changed = unite_changed(changed, draw_brush_segment(previous, point, erase, i == steps && end_dab));
        previous = point;
    }
    return changed;
}

// Draws what advance_smoothed_brush_stroke left open between the last midpoint and p, then stamps
// p. With inputs at 0, 10 and 20 the curve stands at 15, so a finish at 20 adds 15 to 20 and the
// stamp. A press and release without movement has drawn nothing and gets no stamp from here.
QRect CanvasWidget::finish_smoothed_brush_stroke(QPointF p, bool erase)
{
    if (!stroke_.smoothing_active) {
        return {};
    }
    QPointF const last = stroke_.smoothing_last_input;
    QPointF const end = stroke_.smoothing_curve_end;
    bool const drew_before = stroke_.smoothing_drew;
    QRect changed;
    bool stamp = false;
    // Nothing is waiting here: either there was just the start point or the last step was a
    // corner. A straight line to p is enough.
    if (distance(end, last) <= smoothing_threshold) {
        if (distance(end, p) > smoothing_threshold) {
            changed = draw_brush_segment(end, p, erase, false);
            stamp = true;
        } else {
            stamp = drew_before;
        }
    } else {
        if (distance(last, p) > smoothing_threshold) {
            changed = advance_smoothed_brush_stroke(p, erase);
        }
        // Both points are read again because the advance above moves them. If it took the corner
        // path, the curve already ends at p and no further piece is drawn.
        QPointF const new_end = stroke_.smoothing_curve_end;
        QPointF const new_last = stroke_.smoothing_last_input;
        if (distance(new_end, p) > smoothing_threshold) {
            changed = unite_changed(changed, draw_smoothed_brush_curve(new_end, new_last, p, erase, false));
        }
        stamp = drew_before;
    }
    if (stamp) {
        changed = unite_changed(changed, draw_brush_at(rounded(p), erase));
    }
    // Ends the smoothing, so a second finish returns an empty rect.
    reset_brush_smoothing();
    return changed;
}

QRect CanvasWidget::draw_brush_dab(QPointF centre, bool erase, EditOptions const& options)
{
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    return changed_qrect(paint_brush_dab(*document_, layer->id(), centre.x(), centre.y(), options, erase));
}

// Relies on install_brush_stroke_compositor having run for this call, as it sets compositor_active
// and the settings. The compositor dab gets the options without hooks, because it works on the
// same pixel plane itself; the ordinary dab reaches that plane through the hooks in `hooked`.
QRect CanvasWidget::compositor_dab_or_plain(QPointF centre, bool erase, EditOptions const& plain, EditOptions const& hooked)
{
    Layer* layer = active_layer();
    if (document_ != nullptr && layer != nullptr && stroke_.compositor_active
        && compositor_round_dab_applies(*document_, layer->id(), plain)) {
        return changed_qrect(paint_compositor_round_dab(*document_, layer->id(), centre.x(), centre.y(), plain,
            stroke_.compositor, stroke_.compositor_pixels));
    }
    return draw_brush_dab(centre, erase, hooked);
}

// Places dabs at even distances across segment borders by carrying the remainder. With a spacing
// of 5, a segment of 12 gets dabs at 5 and 10 and carries 2, so the next segment starts with a dab
// at 3.
QRect CanvasWidget::draw_brush_segment_with_dabs(QPointF from, QPointF to, bool erase, EffectiveBrushInput const& input,
    bool end_dab)
{
    EditOptions const plain = current_brush_edit_options(input);
    EditOptions options = plain;
    install_brush_stroke_compositor(options, erase);
    double const s = brush_stamp_spacing(input);
    QRect changed;
    auto dab = [&](QPointF centre) {
        changed = unite_changed(changed, compositor_dab_or_plain(centre, erase, plain, options));
        stroke_.last_dab = centre;
        stroke_.has_last_dab = true;
        stroke_.carried_distance = 0.0;
    };
    auto end_dab_if_apart = [&] {
        // An end point within 0.001 of the last dab is left out, so the same spot is not stamped
        // twice.
        if (end_dab && !(stroke_.has_last_dab && distance(stroke_.last_dab, to) <= 0.001)) {
            dab(to);
        }
    };
    if (!stroke_.has_last_dab) {
        // With an end dab requested, the start is recorded as if already stamped and nothing is
        // painted there; otherwise the stroke opens with a dab at `from`.
        if (end_dab) {
            stroke_.last_dab = from;
            stroke_.has_last_dab = true;
            stroke_.carried_distance = 0.0;
        } else {
            dab(from);
        }
    }
    double const d = distance(from, to);
    // Returns before the division by d below, which needs a length above zero.
    if (d <= tiny_length) {
        end_dab_if_apart();
        return changed;
    }
    // Pen pressure can shrink the spacing between segments, so the carried distance may exceed the
    // new one and is limited to it.
    double const w = std::clamp(stroke_.carried_distance, 0.0, s);
    double first = s - w;
    if (first <= 0.001) {
        first = s;
    }
    QPointF const direction = (to - from) / d;
    double last_at = -1.0;
    // The small tolerance keeps rounding from losing a dab that falls on the segment's end.
    for (double at = first; at <= d + 0.001; at += s) {
        dab(from + direction * at);
        last_at = at;
    }
    // If no dab fitted, the whole segment joins the carry: with a spacing of 5 and 2 carried, a
    // segment of 2 leaves 4, and the next dab comes after 1.
    double r = last_at < 0.0 ? d + w : std::max(d - last_at, 0.0);
    if (r >= s) {
        r = std::fmod(r, s);
    }
    stroke_.carried_distance = r;
    // Has to follow the line above, because a dab at the end sets the carried distance back to 0.
    end_dab_if_apart();
    return changed;
}

// `end_dab` matters for the dab stroke and the plain round primitive; the mask and tip paths do
// not use it.
QRect CanvasWidget::draw_brush_segment(QPointF from, QPointF to, bool erase, bool end_dab)
{
    if (editing_grayscale_target()) {
        return draw_mask_brush_segment(from, to, erase);
    }
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    EffectiveBrushInput const input = effective_brush_input();
    if (brush_uses_dab_stroke(input, erase)) {
        return draw_brush_segment_with_dabs(from, to, erase, input, end_dab);
    }
    std::shared_ptr<ScaledBrushTip const> tip_hold;
    EditOptions options = segment_primitive_options(*this, input, erase, tip_hold);
    // The hooks copy colour, transparency lock, palette and selection out of the options, so these
    // have to be complete before this call. The same order holds in draw_brush_at.
    install_brush_stroke_compositor(options, erase);
    std::uint64_t const id = layer->id();
    if (options.tip != nullptr) {
        // brush_.tip_stroke is the state handed on from one tip segment to the next, until a new
        // tip or clear_brush_stroke_tracking resets it.
        return changed_qrect(
            paint_brush_segment(*document_, id, from.x(), from.y(), to.x(), to.y(), options, erase, brush_.tip_stroke));
    }
    QRect changed = changed_qrect(paint_brush_segment(*document_, id, from.x(), from.y(), to.x(), to.y(), options, erase));
    if (end_dab) {
        QPoint const end = rounded(to);
        changed = unite_changed(changed, changed_qrect(paint_brush(*document_, id, end.x(), end.y(), options, erase)));
    }
    return changed;
}

QRect CanvasWidget::draw_brush_at(QPoint point, bool erase)
{
    if (editing_grayscale_target()) {
        return draw_mask_brush_at(point, erase);
    }
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    EffectiveBrushInput const input = effective_brush_input();
    if (brush_uses_dab_stroke(input, erase)) {
        EditOptions const plain = current_brush_edit_options(input);
        EditOptions options = plain;
        install_brush_stroke_compositor(options, erase);
        QRect const changed = compositor_dab_or_plain(QPointF(point), erase, plain, options);
        // Recording the dab lets the segment that follows measure its spacing from here instead of
        // stamping its start again.
        stroke_.last_dab = QPointF(point);
        stroke_.has_last_dab = true;
        stroke_.carried_distance = 0.0;
        return changed;
    }
    std::shared_ptr<ScaledBrushTip const> tip_hold;
    EditOptions options = segment_primitive_options(*this, input, erase, tip_hold);
    install_brush_stroke_compositor(options, erase);
    std::uint64_t const id = layer->id();
    if (options.tip != nullptr) {
        // A single stamp of a tip is a segment of zero length, so it goes through the same stroke
        // state as the moving brush.
        return changed_qrect(
            paint_brush_segment(*document_, id, point.x(), point.y(), point.x(), point.y(), options, erase, brush_.tip_stroke));
    }
    return changed_qrect(paint_brush(*document_, id, point.x(), point.y(), options, erase));
}

// Called anew for each segment or dab, while the coverage it relies on stays in stroke_ for the
// whole stroke. With build-up on, or on a layer that is not a pixel layer, no hooks are set and
// overlapping dabs add up.
void CanvasWidget::install_brush_stroke_compositor(EditOptions& options, bool erase)
{
    stroke_.compositor_active = false;
    if (brush_.build_up || document_ == nullptr) {
        return;
    }
    Layer* layer = active_layer();
    if (layer == nullptr || layer->kind() != LayerKind::pixel) {
        return;
    }
    if (!stroke_.snapshot || stroke_.snapshot->layer_id != layer->id()) {
        // Another layer's pre-stroke values mean nothing for this one.
        stroke_.compositor_pixels.clear();
        stroke_.snapshot = StrokeLayerSnapshot{
            layer->id(), layer->bounds(), layer->name() == "Background" && !layer->pixels().empty()};
    }
    float const cap = std::clamp(std::max<int>(options.color.a, 1) / 255.0f, 1.0f / 255.0f, 1.0f);
    StrokePixelPlane* plane = &stroke_.compositor_pixels;
    // Skips pixels that have reached the cap, as more paint could not change them. An alpha of 128
    // gives a cap of about 0.502, and the margin of 0.0005 absorbs float rounding.
    options.pixel_filter = [plane, cap](int x, int y) { return plane->value(x, y).coverage < cap - 5e-4f; };
    EditColor const primary = options.color;
    bool const preserve = options.lock_transparent;
    PaletteSnapContext const* palette = options.palette_snap;
    bool const snaps = palette != nullptr && palette->lut != nullptr && !palette->lut->colors.empty();
    stroke_.compositor_active = true;
    stroke_.compositor = StrokeCompositorSettings{primary, preserve, erase, palette};
    // The selection's strength caps the stroke at each pixel, so overlapping
    // dabs never build up past a soft selection.
    EditOptions selection_only;
    selection_only.selection_bounds = options.selection_bounds;
    selection_only.selection_coverage = options.selection_coverage;
    selection_only.selection_contains = options.selection_contains;
    bool const selected = options.selection_bounds || options.selection_coverage || options.selection_contains;
    // The plane is captured by pointer so that successive calls share its cells; the other values
    // are copied and stay fixed for this set of options.
    options.pixel_writer = [plane, primary, preserve, erase, palette, snaps, selected, selection_only](
                               int x, int y, std::uint8_t* pixel, std::uint16_t channels, float strength) {
        StrokePixelCell& cell = plane->at(x, y);
        // The pixel must be saved before the first blend writes to it. Later dabs start from this
        // saved value, not from the already painted one.
        if (!cell.known) {
            cell.original = packed_stroke_pixel(pixel, channels);
            cell.known = true;
        }
        float const limit = selected ? selection_strength(selection_only, x, y) : 1.0f;
        return snaps ? blend_stroke_pixel_for_palette(
                           pixel, channels, cell.original, primary, preserve, strength, erase, cell.coverage, *palette, limit)
                     : blend_stroke_pixel_from_original(
                           pixel, channels, cell.original, primary, preserve, strength, erase, cell.coverage, limit);
    };
}

// Gives null when the document has no palette editing or no colours. The lookup table is rebuilt
// when the palette's revision changes or the table is empty, and the alpha threshold is refreshed
// on each call. The returned pointer refers to a member, so a later call alters what it shows.
PaletteSnapContext const* CanvasWidget::palette_snap_context()
{
    if (document_ == nullptr || !document_->palette_editing() || document_->palette_editing()->colors.empty()) {
        return nullptr;
    }
    PaletteEditing const& editing = *document_->palette_editing();
    if (palette_.revision != editing.revision || palette_.lut.colors.empty()) {
        build_palette_editing_lut(palette_.lut, *document_);
        palette_.revision = editing.revision;
    }
    palette_.context.lut = &palette_.lut;
    palette_.context.alpha_threshold = editing.alpha_threshold;
    palette_.context.coverage_threshold = 0.5f;
    return &palette_.context;
}

// Grayscale targets hold values and not palette colours, so they are not snapped.
PaletteSnapContext const* CanvasWidget::palette_snap_for_edits()
{
    return editing_grayscale_target() ? nullptr : palette_snap_context();
}

void CanvasWidget::quantize_image_for_palette_display(QImage& image)
{
    PaletteSnapContext const* context = palette_snap_context();
    if (context == nullptr || image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_RGBA8888) {
        // The loop reads bytes as red, green, blue, alpha, an order this format fixes on every
        // platform.
        image = image.convertToFormat(QImage::Format_RGBA8888);
    }
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            uchar* p = row + 4 * x;
            RgbColor const snapped = context->lut->snap(p[0], p[1], p[2]);
            // A translucent entry shows at its alpha; the picture's colour
            // may be a step off it after premultiplied compositing.
            bool const translucent = context->lut->holds_translucent(snapped.r, snapped.g, snapped.b, p[3]);
            // Other pixels become fully clear or fully opaque: with a threshold of 128, an alpha
            // of 100 turns to 0 and 200 turns to 255.
            if (!translucent && p[3] < context->alpha_threshold) {
                p[3] = 0;
                continue;
            }
            p[0] = snapped.r;
            p[1] = snapped.g;
            p[2] = snapped.b;
            p[3] = translucent ? p[3] : 255;
        }
    }
}

void CanvasWidget::report_stroke_change(QRect rect, DocumentChangeReason reason)
{
    // Painting that touched nothing returns an empty rect and must not count as a document change.
    if (!rect.isEmpty()) {
        active_edit_target_changed_impl(QRegion(rect), reason);
    }
}

} // namespace velmor::ui
