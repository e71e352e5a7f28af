// The live preview of a shape or gradient drag. On a layer and on a layer
// mask it is drawn in the colours the tool paints with. On the quick mask, a
// smart-filter mask or a saved channel it is drawn in the grey the release
// writes and, where that target shows as a tinted overlay, tinted the way the
// overlay will show the new values.

#include "ui/canvas/canvas_widget.h"

#include "core/model/document_channel.h"
#include "core/model/layer.h"
#include "core/paint/gradient_fill.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/render/canvas_painting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

bool previews_box_shape(CanvasTool tool)
{
    return tool == CanvasTool::Rectangle || tool == CanvasTool::Ellipse;
}

// The defaults serve the quick mask and a target with no active document channel; otherwise
// draw_one_channel_shape_preview() sets all three from the channel's display info. Opacity is a
// fraction, so 1.0 gives the full strength of 255.
struct OverlayTint {
    QColor colour{255, 0, 0};
    double opacity = 0.5;
    bool tint_low_values = true; // the quick mask and most channels tint what is not selected
};

// Each covered preview pixel becomes the background mixed with the overlay
// colour by the tint its grey value gets; the preview's coverage stays its
// alpha, so antialiased edges blend into what the overlay shows now.
void recompose_as_overlay(QImage& preview, QImage const& background, OverlayTint const& tint)
{
    // Both images must have the same size and 32-bit pixels, because the loops index the
    // background with the preview's coordinates and check nothing.
    for (int y = 0; y < preview.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(preview.scanLine(y));
        auto const* under = reinterpret_cast<QRgb const*>(background.constScanLine(y));
        for (int x = 0; x < preview.width(); ++x) {
            int const alpha = qAlpha(row[x]);
            // Uncovered pixels stay transparent, and the skip keeps the division below from
            // dividing by zero.
            if (alpha == 0) {
                continue;
            }
            // The preview is premultiplied, so the alpha is divided out again with rounding: a
            // stored red of 64 at alpha 128 gives (16320 + 64) / 128 = 128. Red alone is enough
            // because the preview was painted with equal red, green and blue.
            int const grey = std::clamp((qRed(row[x]) * 255 + alpha / 2) / alpha, 0, 255);
            int const tinted = tint.tint_low_values ? 255 - grey : grey;
            // With the default tint, grey 0 gives strength 128 and grey 255 gives 0. Black over a
            // white background then mixes to (255, 128, 128), while white leaves the background as
            // it is.
            int const strength = static_cast<int>(std::lround(tint.opacity * tinted));
            auto mix = [strength](int from, int to) { return from + ((to - from) * strength + 127) / 255; };
            QRgb const back = under[x];
            row[x] = qPremultiply(qRgba(mix(qRed(back), tint.colour.red()), mix(qGreen(back), tint.colour.green()),
                mix(qBlue(back), tint.colour.blue()), alpha));
        }
    }
}

QPainterPath widget_selection_path(QRegion const& selection, CanvasWidget const& canvas)
{
    // The rectangles of a QRegion don't overlap, so the path's default odd-even fill leaves no
    // holes where they meet.
    QPainterPath path;
    for (QRect const& r : selection) {
        path.addRect(canvas.widget_rect_for_document_rect(QRectF(r)));
    }
    return path;
}

} // namespace

bool CanvasWidget::shape_preview_is_one_channel() const
{
    return quick_mask_enabled() || editing_smart_filter_mask() || document_channel_is_editable();
}

// Expects a and b in widget coordinates. document_area bounds the gradient fill alone; lines and
// boxes are not cut to it, so a caller that needs that must set a clip. The pen and brush stay
// changed on return.
void CanvasWidget::paint_shape_preview_shapes(QPainter& painter, QPointF a, QPointF b, bool grey, QRectF document_area) const
{
    double const z = zoom();
    // The width follows the zoom but never drops below one widget pixel: size 3 at zoom 0.1 rounds
    // to 0 and is raised to 1.
    double const stroke_width = std::max<double>(std::lround(z * brush_.size), 1);
    QColor colour = primary_color_;
    // In grey the brush opacity travels in the alpha, 50 percent becoming 128. Without grey, lines
    // and outlines use the primary colour as it is, whatever the brush opacity.
    if (grey) {
        int const v = mask_value_from_color(primary_color_);
        colour = QColor(v, v, v, static_cast<int>(std::lround(brush_.opacity * 255.0 / 100.0)));
    }
    if (tool_ == CanvasTool::Gradient) {
        QLinearGradient linear(a, b);
        // A drag of no length would give a radius of 0, so the radius is at least 1.
        QRadialGradient radial(a, std::max(std::hypot(b.x() - a.x(), b.y() - a.y()), 1.0));
        QGradient* gradient = gradient_method_ == GradientMethod::radial ? static_cast<QGradient*>(&radial) : &linear;
        for (GradientStop const& stop : effective_gradient_stops()) {
            // Reversing mirrors the positions, so a stop at 0.25 moves to 0.75. The clamp below
            // matters because QGradient rejects positions outside 0 to 1.
            double const at = gradient_reverse_ ? 1.0 - stop.location : stop.location;
            int const alpha = std::clamp(static_cast<int>(std::lround(stop.color.a * gradient_opacity_ / 100.0)), 0, 255);
            QColor c(stop.color.r, stop.color.g, stop.color.b, alpha);
            if (grey) {
                int const v = mask_value_from_color(c);
                c = QColor(v, v, v, alpha);
            }
            gradient->setColorAt(std::clamp(at, 0.0, 1.0), c);
        }
        painter.fillRect(document_area, *gradient);
        return;
    }
    // A grey line is released through draw_mask_brush_segment(), so it gets round ends here; grey
    // outlines of boxes keep the square cap and bevel join.
    bool const round_line = grey && tool_ == CanvasTool::Line;
    QPen const pen(colour, stroke_width, Qt::SolidLine, round_line ? Qt::RoundCap : Qt::SquareCap,
        round_line ? Qt::RoundJoin : Qt::BevelJoin);
    if (tool_ == CanvasTool::Line) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(a, b);
        return;
    }
    QRectF const rect = QRectF(a, b).normalized();
    if (shapes_.fill) {
        QColor fill = colour;
        if (!grey) {
            // The coloured fill is kept translucent so that the picture shows through: opacity 20
            // gives alpha 60, 50 gives 100 and 100 gives 180. A grey fill keeps its exact alpha,
            // since it has to show the resulting values.
            fill.setAlpha(brush_.opacity < 30 ? 60 : std::min(2 * brush_.opacity, 180));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
    } else {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
    }
    if (tool_ == CanvasTool::Ellipse) {
        painter.drawEllipse(rect);
    } else if (shapes_.corner_radius >= 1) {
        // The radius is scaled by the zoom and held to half the shorter side: radius 15 at zoom 2
        // is 30, but a 40 by 20 box limits it to 10.
        double const radius = std::min(std::min(rect.width(), rect.height()) * 0.5, z * shapes_.corner_radius);
        painter.drawRoundedRect(rect, radius, radius);
    } else {
        painter.drawRect(rect);
    }
}

// Converts the drag to widget coordinates and picks the coloured or the one-channel path. Gradient
// end markers are added last, on top of either.
void CanvasWidget::draw_shape_preview(QPainter& painter, QRect exposed) const
{
    if (!pointer_.shape_drag_active || document_ == nullptr) {
        return;
    }
    bool const box = previews_box_shape(tool_);
    // Box tools use the rectangle after the square, from-centre and fixed-size rules, as
    // finish_shape_drag() does. Line and gradient keep the raw end points.
    QRect const drag = shape_drag_rect(pointer_.shape_start, pointer_.shape_end);
    QPointF const a = widget_position_f(QPointF(box ? drag.topLeft() : pointer_.shape_start));
    QPointF const b = widget_position_f(QPointF(box ? drag.bottomRight() : pointer_.shape_end));
    QRect const whole(0, 0, document_->width(), document_->height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!shape_preview_is_one_channel()) {
        QRect area = whole;
        // Layer bounds limit the gradient when layer pixels are edited; a greyscale target skips
        // this step and starts from the whole document.
        if (Layer const* layer = active_layer(); layer != nullptr && !editing_grayscale_target()) {
            area = to_qrect(layer->bounds()).intersected(area);
        }
        if (std::optional<QRect> const selected = selected_document_rect()) {
            area = area.intersected(*selected);
        }
        if (tool_ == CanvasTool::Gradient && !selection_region_.isEmpty()) {
            painter.setClipPath(widget_selection_path(selection_region_, *this));
        }
        paint_shape_preview_shapes(painter, a, b, false, widget_rect_for_document_rect(QRectF(area)));
        // The end markers may lie outside the selection, so the clip has to go before they are
        // drawn.
        painter.setClipping(false);
    } else {
        draw_one_channel_shape_preview(painter, a, b, exposed);
    }
    if (tool_ == CanvasTool::Gradient) {
        std::vector<GradientStop> const stops = effective_gradient_stops();
        float const opacity = gradient_opacity_ / 100.0f;
        // The loop index doubles as the gradient position, 0 at the start and 1 at the end, so
        // each marker shows the colour found there. Markers keep their 8 pixel size at any zoom.
        for (int end = 0; end < 2; ++end) {
            QPointF const at = end == 0 ? a : b;
            EditColor const c = gradient_color_at(stops, opacity, gradient_reverse_, end);
            painter.setPen(QPen(QColor(230, 235, 242), 1));
            painter.setBrush(QColor(c.r, c.g, c.b, c.a));
            painter.drawEllipse(QRectF(at.x() - 4, at.y() - 4, 8, 8));
        }
    }
    painter.restore();
}

// Paints the grey shape into a transparent image the size of the visible area, recolours it when
// an overlay is shown, then draws it on the widget. The detour is needed because the tint depends
// on each pixel's grey value.
void CanvasWidget::draw_one_channel_shape_preview(QPainter& painter, QPointF a, QPointF b, QRect exposed) const
{
    bool const quick_mask = quick_mask_enabled();
    bool const overlay = quick_mask || mask_display_mode_ == MaskDisplayMode::Overlay;
    if (!overlay && mask_display_mode_ != MaskDisplayMode::ChannelOnly) {
        return; // the composite shows no mask values, so neither does the preview
    }
    QRectF target;
    if (uses_pixel_aligned_view(view_.zoom())) {
        // A QRect built from two corners includes both, hence the minus one: corners at 0 and 100
        // must give a width of 100, not 101.
        QRect const aligned(view_.widget_position(QPoint(0, 0)),
            view_.widget_position(QPoint(document_->width(), document_->height())) - QPoint(1, 1));
        target = QRectF(aligned.x(), aligned.y(), aligned.width(), aligned.height());
    } else {
        target = QRectF(widget_position_f(QPointF(0, 0)), widget_position_f(QPointF(document_->width(), document_->height())));
    }
    QRect const area = target.toAlignedRect().intersected(exposed).intersected(rect());
    if (area.isEmpty()) {
        return;
    }
    QImage preview(area.size(), QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image's scan lines are read and rewritten
        // below.
        QPainter p(&preview);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(-area.topLeft());
        QPainterPath clip;
        clip.addRect(target);
        // An empty selection region leaves the clip at the document's edge instead of hiding the
        // whole preview.
        if (selection_clips_grayscale_edits() && !selection_region_.isEmpty()) {
            clip = clip.intersected(widget_selection_path(selection_region_, *this));
        }
        p.setClipPath(clip);
        paint_shape_preview_shapes(p, a, b, true, target);
    }
    if (overlay) {
        OverlayTint tint;
        if (DocumentChannel const* channel = quick_mask ? nullptr : active_document_channel_const()) {
            RgbColor const c = channel->display_info().color;
            tint.colour = QColor(c.r, c.g, c.b);
            tint.opacity = channel->display_info().opacity;
            // Display mode 1 tints the high values; the other modes tint the low ones.
            tint.tint_low_values = channel->display_info().mode != 1;
        }
        QImage background(area.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and rounding the area outwards can leave a rim that
        // the document doesn't cover, so the background colour goes in first.
        background.fill(canvas_background_color);
        {
            QPainter p(&background);
            p.translate(-area.topLeft());
            draw_checkerboard(p, target, area);
            p.drawImage(target, cache_.image());
        }
        recompose_as_overlay(preview, background, tint);
    }
    painter.drawImage(area.topLeft(), preview);
}

} // namespace velmor::ui
