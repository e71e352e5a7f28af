/*
 * Turns a finished drag of the rectangle, ellipse, line or gradient tool into pixels, and draws
 * the size readout and the text box outline shown while dragging. finish_shape_drag() fixes the
 * end point and modifiers, calls the matching draw function and reports the changed area. Those
 * draw functions branch on the edit target: layer pixels go to the core drawing functions,
 * greyscale targets to the mask functions here, which blend single bytes. Both return the changed
 * rectangle in document coordinates, empty if nothing changed. The drag state in pointer_ must
 * stay valid until drawing is done, because shape_drag_rect() reads the modifiers from it.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer.h"
#include "core/paint/gradient_fill.h"
#include "core/paint/shape_coverage.h"
#include "core/paint/shape_drawing.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"
#include "ui/canvas/paint_tools/shape_geometry.h"
#include "ui/shell/helpers/region_lookup.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

bool is_box_tool(CanvasTool tool)
{
    return tool == CanvasTool::Rectangle || tool == CanvasTool::Ellipse;
}

} // namespace

void CanvasWidget::set_shape_corner_radius(int radius)
{
    // Negative radii become 0, which means square corners. A repaint is requested just for a
    // running rectangle drag, the case whose preview shows the radius.
    shapes_.corner_radius = std::max(radius, 0);
    if (pointer_.shape_drag_active && tool_ == CanvasTool::Rectangle) {
        update();
    }
}

void CanvasWidget::set_shape_fixed_size(int width, int height)
{
    // Both sides are held between 1 and 30000, so a fixed-size box is never empty: 0 by 50000 is
    // stored as 1 by 30000.
    shapes_.fixed_size = QSize(std::clamp(width, 1, 30000), std::clamp(height, 1, 30000));
}

// The preview, the release and the size readout all get their box from here, so a new drag rule
// belongs in this path to keep the three in agreement. The square and from-centre flags come from
// pointer_ and must be current before the call.
QRect CanvasWidget::shape_drag_rect(QPoint start, QPoint current) const
{
    ShapeDragRules rules;
    rules.box_tool = is_box_tool(tool_);
    rules.square = pointer_.shape_square;
    rules.from_centre = pointer_.shape_from_centre;
    rules.style = shapes_.style;
    rules.fixed_size = shapes_.fixed_size;
    // The qualified name is needed because the member function hides the free function of the same
    // name.
    return velmor::ui::shape_drag_rect(start, current, rules);
}

GradientOptions CanvasWidget::current_gradient_options() const
{
    GradientOptions options;
    options.method = gradient_method_;
    options.reverse = gradient_reverse_;
    // The stored opacity is a percentage, while the options take a fraction: 70 becomes 0.7.
    options.opacity = gradient_opacity_ / 100.0f;
    options.stops = effective_gradient_stops();
    return options;
}

// Commits the drag. The order matters: end point and modifiers first, then the box, the drawing,
// the reset of the drag state and last the change report.
void CanvasWidget::finish_shape_drag(QPoint document_point, Qt::KeyboardModifiers modifiers)
{
    // While the shape is being moved as a whole, shape_end already holds its place, so the release
    // point must not replace it.
    if (!pointer_.repositioning) {
        pointer_.shape_end = snapped_document_point(document_point);
    }
    pointer_.repositioning = false;
    bool const box = is_box_tool(tool_);
    // The modifiers held at release decide, not those at the start of the drag. They are stored
    // before shape_drag_rect() reads them, and are cleared for line and gradient.
    pointer_.shape_square = box && (modifiers & Qt::ShiftModifier) != 0;
    pointer_.shape_from_centre = box && (modifiers & Qt::AltModifier) != 0;
    QPoint const start = pointer_.shape_start;
    QPoint const end = pointer_.shape_end;
    QRect const drag = shape_drag_rect(start, end);
    // The flag guards both the begin and the end call, so the two stay paired; a smart-filter mask
    // runs without a processing operation.
    bool const operation = edit_target_ != LayerEditTarget::SmartFilterMask;
    if (operation) {
        begin_processing_operation(QString());
    }
    QRect drawn;
    switch (tool_) {
    // Boxes get the corners after the drag rules were applied, while line and gradient get the raw
    // points, because their direction matters.
    case CanvasTool::Rectangle: drawn = draw_rectangle(drag.topLeft(), drag.bottomRight(), false); break;
    case CanvasTool::Ellipse: drawn = draw_ellipse(drag.topLeft(), drag.bottomRight(), false); break;
    case CanvasTool::Line: drawn = draw_line(start, end, false); break;
    case CanvasTool::Gradient: drawn = draw_gradient(start, end); break;
    default: break;
    }
    // Cleared before update(), so the next repaint no longer draws the preview over the finished
    // shape.
    pointer_.shape_drag_active = false;
    clear_brush_stroke_tracking();
    // The reported area takes in the dragged box plus a margin for the stroke, 14 pixels for brush
    // size 10, as well as what was drawn. It is then cut to the document.
    int const grow = brush_.size + 4;
    QRect reported = unite_changed(drawn, drag.adjusted(-grow, -grow, grow, grow));
    if (document_ != nullptr) {
        reported = reported.intersected(QRect(0, 0, document_->width(), document_->height()));
    }
    update();
    if (operation) {
        end_processing_operation();
    }
    // A drag that lies wholly off the canvas can leave nothing to report; the stroke still has to
    // be ended.
    if (!reported.isEmpty()) {
        active_edit_target_changed_impl(QRegion(reported), DocumentChangeReason::Edit);
    } else {
        end_stroke_without_region();
    }
}

namespace {

// The shape tools paint with the stored brush, not the pen-mapped one.
EditOptions shape_options(CanvasWidget const& canvas, QColor primary, QColor secondary, bool preserve)
{
    return edit_options(primary, secondary, canvas.brush_size(), canvas.brush_opacity(), canvas.brush_softness(),
        canvas.fill_shapes(), preserve, canvas, 100, 0.0);
}

// Below full opacity, the parts of one line or outline that overlap blend once.
void visit_pixels_once(EditOptions& options, int opacity, std::unordered_set<std::uint64_t>& visited)
{
    if (opacity <= 99) {
        // The filter lets a pixel through the first time its key is inserted. At 50 percent a
        // second pass would raise the coverage to 75. The set is captured by reference, so it must
        // outlive the options, and keys left over from earlier drawing would block their pixels.
        options.pixel_filter = [&visited](int x, int y) { return visited.insert(stroke_pixel_key(x, y)).second; };
    }
}

} // namespace

// Line, rectangle, ellipse and gradient share this pattern: a greyscale target is handled first,
// and without a document or active layer the result is an empty rectangle.
QRect CanvasWidget::draw_line(QPoint from, QPoint to, bool erase)
{
    if (editing_grayscale_target()) {
        return draw_mask_brush_segment(QPointF(from), QPointF(to), erase);
    }
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    EditOptions options = shape_options(*this, primary_color_, secondary_color_, active_layer_locks_transparent_pixels());
    visit_pixels_once(options, brush_.opacity, stroke_.visited);
    return changed_qrect(velmor::draw_line(*document_, layer->id(), from.x(), from.y(), to.x(), to.y(), options, erase));
}

QRect CanvasWidget::draw_rectangle(QPoint a, QPoint b, bool erase)
{
    if (editing_grayscale_target()) {
        return draw_mask_rectangle(a, b, erase);
    }
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    EditOptions options = shape_options(*this, primary_color_, secondary_color_, active_layer_locks_transparent_pixels());
    // Set for the rectangle alone; the ellipse leaves the corner radius in its options untouched.
    options.corner_radius = shapes_.corner_radius;
    visit_pixels_once(options, brush_.opacity, stroke_.visited);
    return changed_qrect(velmor::draw_rectangle(*document_, layer->id(), to_core_rect(normalized_rect(a, b)), options, erase));
}

QRect CanvasWidget::draw_ellipse(QPoint a, QPoint b, bool erase)
{
    if (editing_grayscale_target()) {
        return draw_mask_ellipse(a, b, erase);
    }
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    EditOptions options = shape_options(*this, primary_color_, secondary_color_, active_layer_locks_transparent_pixels());
    visit_pixels_once(options, brush_.opacity, stroke_.visited);
    return changed_qrect(velmor::draw_ellipse(*document_, layer->id(), to_core_rect(normalized_rect(a, b)), options, erase));
}

QRect CanvasWidget::draw_gradient(QPoint start, QPoint end)
{
    if (editing_grayscale_target()) {
        return draw_mask_gradient(start, end);
    }
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    // No visited filter is attached here, unlike the line and box tools, and the opacity that
    // applies to the gradient comes from current_gradient_options().
    EditOptions const options = shape_options(*this, primary_color_, secondary_color_, active_layer_locks_transparent_pixels());
    return changed_qrect(velmor::draw_gradient(*document_, layer->id(), start.x(), start.y(), end.x(), end.y(), options,
        current_gradient_options()));
}

// Writes one pixel directly, without blending: the colour's alpha is stored, not used to mix.
// Points outside the document, the selection or the layer's pixels are ignored, as are buffers
// that are not 8 bit or have fewer than three channels.
void CanvasWidget::draw_pixel(Layer& layer, QPoint document_point, QColor colour, bool erase)
{
    if (document_ == nullptr || !QRect(0, 0, document_->width(), document_->height()).contains(document_point)
        || !selection_allows(document_point)) {
        return;
    }
    PixelBuffer& pixels = layer.pixels();
    PixelFormat const format = pixels.format();
    // The bounds test below needs layer coordinates, since a layer may be offset from the document
    // or smaller than it.
    QPoint const at = layer_position(layer, document_point);
    if (format.bit_depth != BitDepth::bits_8 || format.channels < 3 || at.x() < 0 || at.y() < 0
        || at.x() >= pixels.width() || at.y() >= pixels.height()) {
        return;
    }
    std::uint8_t* pixel = pixels.pixel(at.x(), at.y());
    if (erase) {
        // Without an alpha channel erasing paints the background colour.
        if (format.channels == 4) {
            // Only the alpha is cleared; the colour bytes keep their values.
            pixel[3] = 0;
        } else if (format.channels == 3) {
            pixel[0] = static_cast<std::uint8_t>(secondary_color_.red());
            pixel[1] = static_cast<std::uint8_t>(secondary_color_.green());
            pixel[2] = static_cast<std::uint8_t>(secondary_color_.blue());
        }
        return;
    }
    pixel[0] = static_cast<std::uint8_t>(colour.red());
    pixel[1] = static_cast<std::uint8_t>(colour.green());
    pixel[2] = static_cast<std::uint8_t>(colour.blue());
    if (format.channels == 4) {
        pixel[3] = static_cast<std::uint8_t>(colour.alpha());
    }
}

QRect CanvasWidget::draw_mask_rectangle(QPoint a, QPoint b, bool erase)
{
    QRect const rect = normalized_rect(a, b);
    // Filled, rounded or thicker shapes need computed coverage. A plain outline of size 1 or less
    // is traced as four brush segments.
    if (shapes_.fill || shapes_.corner_radius > 0 || brush_.size > 1) {
        return render_mask_shape(rect, erase, ShapeKind::rectangle);
    }
    QRect changed;
    QPoint const corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the outline: for i = 3 the segment runs from the bottom left back to
        // the top left.
        changed = unite_changed(changed, draw_mask_brush_segment(QPointF(corners[i]), QPointF(corners[(i + 1) % 4]), erase));
    }
    return changed;
}

QRect CanvasWidget::draw_mask_ellipse(QPoint a, QPoint b, bool erase)
{
    QRect const rect = normalized_rect(a, b);
    if (shapes_.fill || brush_.size > 1) {
        return render_mask_shape(rect, erase, ShapeKind::ellipse);
    }
    // Half extents of at least 1 keep a very narrow box from collapsing into a line.
    double const rx = std::max(rect.width() * 0.5, 1.0);
    double const ry = std::max(rect.height() * 0.5, 1.0);
    double const cx = rect.left() + rx;
    double const cy = rect.top() + ry;
    auto point_at = [&](int k) {
        // Steps of half a degree, so k = 180 is a quarter turn and k = 720 returns to the starting
        // point, which closes the outline. Points are rounded to whole pixels, and on a small
        // ellipse neighbouring points often coincide.
        double const angle = 2.0 * M_PI * k / 720.0;
        return QPointF(std::lround(cx + rx * std::cos(angle)), std::lround(cy + ry * std::sin(angle)));
    };
    QRect changed;
    QPointF previous = point_at(0);
    for (int k = 1; k <= 720; ++k) {
        QPointF const next = point_at(k);
        changed = unite_changed(changed, draw_mask_brush_segment(previous, next, erase));
        previous = next;
    }
    return changed;
}

// Blends a rectangle or ellipse into the active greyscale target. Strength per pixel is brush
// opacity times shape coverage times, where the selection clips, its alpha.
QRect CanvasWidget::render_mask_shape(QRect rect, bool erase, ShapeKind kind)
{
    if (rect.isEmpty() || document_ == nullptr) {
        return {};
    }
    // These options describe the geometry alone. Opacity, colour and selection are applied in the
    // loop below, so they are not set here.
    EditOptions options;
    options.fill = shapes_.fill;
    options.size = brush_.size;
    options.softness = brush_.softness;
    if (kind == ShapeKind::rectangle) {
        options.corner_radius = shapes_.corner_radius;
    }
    ShapeCoverageParams const params = make_shape_coverage_params(to_core_rect(rect), options, kind);
    // The margin must take in the soft edge, or it would be cut off. With feather 4 a fill grows
    // by ceil(1 + 2) = 3 pixels; an outline with half stroke 2.5 grows by ceil(2.5 + 2 + 1) = 6.
    int const grow = params.fill ? static_cast<int>(std::ceil(1.0 + params.feather / 2.0))
                                 : static_cast<int>(std::ceil(params.half_stroke + params.feather / 2.0 + 1.0));
    QRect const wanted = rect.adjusted(-grow, -grow, grow, grow).intersected(QRect(0, 0, document_->width(), document_->height()));
    if (wanted.isEmpty()) {
        return {};
    }
    std::optional<GrayscaleEditTarget> const target = active_grayscale_edit_target(wanted);
    if (!target || target->pixels == nullptr) {
        return {};
    }
    // Pixels are addressed relative to the target's bounds, so the loop must not leave them.
    QRect const area = wanted.intersected(to_qrect(target->bounds));
    std::uint8_t const value = erase ? 0 : mask_value_from_color(primary_color_);
    bool const clips = selection_clips_grayscale_edits();
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!selection_allows(QPoint(x, y))) {
                continue;
            }
            // Opacity 50 and coverage 0.5 give 0.25; a selection alpha of 128 then lowers that to
            // about 0.125.
            float f = brush_.opacity / 100.0f * shape_pixel_coverage(params, x, y);
            if (clips) {
                f *= selection_alpha_at(QPoint(x, y)) / 255.0f; // a feathered edge fades
            }
            if (f <= 0.0f) {
                continue;
            }
            std::uint8_t* byte = target->pixels->pixel(x - target->bounds.x, y - target->bounds.y);
            std::uint8_t const next = blend_mask_value(*byte, value, f);
            // Unchanged bytes don't count, so painting a value that is already there returns an
            // empty rectangle.
            if (next != *byte) {
                *byte = next;
                changed = unite_changed(changed, QRect(x, y, 1, 1));
            }
        }
        tick_processing_operation();
    }
    return changed;
}

// Covers the whole document, or the selection's bounding box where the selection clips, and blends
// each pixel towards the grey of the gradient colour at its position.
QRect CanvasWidget::draw_mask_gradient(QPoint start, QPoint end)
{
    if (document_ == nullptr) {
        return {};
    }
    QRect const whole(0, 0, document_->width(), document_->height());
    bool const clips = selection_clips_grayscale_edits();
    QRect const wanted = (clips ? selection_region_.boundingRect() : whole).intersected(whole);
    if (wanted.isEmpty()) {
        return {};
    }
    std::optional<GrayscaleEditTarget> const target = active_grayscale_edit_target(wanted);
    if (!target || target->pixels == nullptr) {
        return {};
    }
    QRect const area = wanted.intersected(to_qrect(target->bounds));
    std::vector<GradientStop> const stops = normalized_gradient_stops(effective_gradient_stops());
    double const dx = end.x() - start.x();
    double const dy = end.y() - start.y();
    double const length2 = dx * dx + dy * dy;
    float const opacity = gradient_opacity_ / 100.0f;
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!selection_allows(QPoint(x, y))) {
                continue;
            }
            // A drag of no length keeps t at 0, so the whole area gets the colour of that position
            // and nothing is divided by zero.
            double t = 0.0;
            if (length2 > 0.0) {
                if (gradient_method_ == GradientMethod::linear) {
                    // Projects the pixel onto the drag line. From (10, 0) to (110, 0), the pixel
                    // (35, 7) gives 25 * 100 / 10000 = 0.25. Pixels beyond the ends give values
                    // below 0 or above 1, which are passed on unclamped.
                    t = ((x - start.x()) * dx + (y - start.y()) * dy) / length2;
                } else if (gradient_method_ == GradientMethod::radial) {
                    // Distance from the start in units of the drag length: for a drag from (0, 0)
                    // to (30, 40), the pixel (15, 20) gives 25 / 50 = 0.5.
                    t = std::hypot(x - start.x(), y - start.y()) / std::sqrt(length2);
                }
            }
            EditColor const g = gradient_color_at(stops, opacity, gradient_reverse_, t);
            // The gradient opacity was already passed to gradient_color_at(), so it must not be
            // multiplied in again.
            float f = g.a / 255.0f;
            if (clips) {
                f *= selection_alpha_at(QPoint(x, y)) / 255.0f;
            }
            if (f <= 0.0f) {
                continue;
            }
            std::uint8_t* byte = target->pixels->pixel(x - target->bounds.x, y - target->bounds.y);
            std::uint8_t const next = blend_mask_value(*byte, mask_value_from_color(QColor(g.r, g.g, g.b)), f);
            if (next != *byte) {
                *byte = next;
                changed = unite_changed(changed, QRect(x, y, 1, 1));
            }
        }
        tick_processing_operation();
    }
    return changed;
}

void CanvasWidget::draw_drag_size_readout(QPainter& painter) const
{
    // Box shapes and rectangular or elliptical marquees both show the size
    // of what the release will make, both end pixels included.
    QRect drag;
    QPoint end;
    if (pointer_.shape_drag_active && is_box_tool(tool_)) {
        drag = shape_drag_rect(pointer_.shape_start, pointer_.shape_end);
        end = pointer_.shape_end;
    } else if (selection_tools_.marquee_active
        && (tool_ == CanvasTool::Marquee || tool_ == CanvasTool::EllipticalMarquee)) {
        drag = marquee_selection_rect(selection_tools_.marquee_start, selection_tools_.marquee_current);
        end = selection_tools_.marquee_current;
    } else {
        return;
    }
    QString const text = QCoreApplication::translate("velmor::ui::CanvasWidget", "%1 x %2 px").arg(drag.width()).arg(drag.height());
    QPoint const current = widget_position(end);
    QFontMetrics const metrics = painter.fontMetrics();
    int const t = metrics.horizontalAdvance(text);
    int x = current.x() + 16;
    // Keeps 4 pixels free at both sides: in a widget 200 wide, a text 80 wide starts at 116 at
    // most. The first case catches text too wide to fit, where std::clamp would get an upper limit
    // below its lower one.
    x = width() - t <= 8 ? 4 : std::clamp(x, 4, width() - t - 4);
    int y = current.y() + 24 + metrics.ascent();
    y = std::max(y, metrics.ascent() + 4);
    // y is the text's baseline. In a very low widget the top limit wins over the bottom one, so
    // the start of the glyphs stays visible.
    y = std::min(y, std::max(height() - metrics.descent() - 4, metrics.ascent() + 4));
    painter.save();
    draw_canvas_readout(painter, QPointF(x, y), text);
    painter.restore();
}

void CanvasWidget::draw_text_rect_preview(QPainter& painter) const
{
    if (!pointer_.text_box_active) {
        return;
    }
    // Normalizing after the conversion lets the box be dragged in any direction.
    QRect const box = normalized_rect(widget_position(pointer_.text_start), widget_position(pointer_.text_end));
    // A press without movement gives a box of one pixel at most, and nothing is drawn for it.
    if (box.width() <= 1 && box.height() <= 1) {
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(65, 135, 220, 28));
    painter.drawRect(box);
    QPen pen(QColor(95, 170, 255), 1, Qt::CustomDashLine);
    // A cosmetic pen stays one pixel wide under any painter transform; the dash lengths count in
    // pen widths.
    pen.setCosmetic(true);
    pen.setDashPattern({5, 4});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // With a one pixel pen drawRect() covers one pixel more than the rectangle's width and height,
    // so the outline is shrunk by one to stay on the filled area.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace velmor::ui
