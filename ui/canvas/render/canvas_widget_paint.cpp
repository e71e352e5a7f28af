#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/guides/view_aid_drawing.h"
#include "ui/canvas/render/canvas_painting.h"
#include "ui/canvas/render/processing_overlay.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace velmor::ui {

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    ZoomTraceScope const trace("paint", view_.zoom());
    QPainter painter(this);
    QRect const exposed = event != nullptr ? event->rect() : rect();
    if (document_ == nullptr || document_->width() <= 0 || document_->height() <= 0) {
        painter.fillRect(exposed, canvas_background_color);
        painter.setPen(no_document_text_color);
        painter.drawText(rect(), Qt::AlignCenter, QCoreApplication::translate("velmor::ui::CanvasWidget", "No document"));
        return;
    }
    bool const aligned_view = uses_pixel_aligned_view(view_.zoom());
    QRectF target;
    QRect aligned;
    if (aligned_view) {
        aligned = QRect(view_.widget_position(QPoint(0, 0)),
            view_.widget_position(QPoint(document_->width(), document_->height())) - QPoint(1, 1));
        target = QRectF(aligned.x(), aligned.y(), aligned.width(), aligned.height());
    } else {
        target = QRectF(view_.widget_position_f(QPointF(0, 0)),
            view_.widget_position_f(QPointF(document_->width(), document_->height())));
    }
    fill_canvas_background(painter, target, exposed);
    draw_checkerboard(painter, target, exposed);

    if (processing_.waiting) {
        // A render is being waited for; this frame shows what the cache has.
    } else if (should_defer_full_refresh_to_async()) {
        if (async_render_running_) {
            async_render_rerun_ = true;
        } else {
            start_async_render_cache_refresh();
        }
    } else if (document_pixels_render_on_worker() && !cache_.current(document_size())) {
        // A waited-for render lets events run; inside a paint event that
        // would paint the widget again while it paints. It runs right after.
        schedule_waited_render();
    } else {
        try {
            ensure_render_cache();
        } catch (std::exception const& error) {
            // A render that fails here must not escape the paint event; the
            // cache stays stale, so the next paint tries again.
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "The document could not be drawn: %1").arg(QString::fromUtf8(error.what())));
        }
    }

    painter.save();
    painter.setClipRect(target);
    bool const deep = uses_deep_zoom_pixel_renderer(view_.zoom());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, uses_smooth_display_scaling(view_.zoom(), deep));
    if (!curves_image_.isNull() && curves_image_.size() == document_size()) {
        // The clipping display stands in for the composite and hides any
        // mask view while the Curves dialog asks for it.
        QImage const& shown = curves_clipping_display_image_for_zoom();
        draw_document_sized_image(
            painter, keyed_painter_image(shown, curves_image_, curves_clipping_mips_), target, aligned, exposed);
    } else {
        // An open free transform draws the document itself (its background
        // or composited preview, both renders of the whole document) over
        // this one: drawing the cache first would only be covered or, where
        // they are transparent, show the layer at its old place.
        // So does an open warp, whose preview keeps alpha like the document.
        FreeTransformState const& transform = free_transform_;
        bool const transform_covers = (transform.active && !transform.source_image.isNull()
                                          && (!transform.composited_preview.isNull() || !transform.background_image.isNull()))
            || (warp_.active && (!warp_.preview_image.isNull() || !warp_.background_image.isNull()));
        if (transform_covers) {
            // Under the mask view, the spot inks and the quick mask, which
            // stay visible while the transform is open.
            draw_free_transform_image(painter);
            draw_warp_image(painter);
        } else if (move_.dragging && !move_.layers.empty()) {
            draw_move_preview(painter, target, aligned, exposed);
        } else {
            draw_document_image(painter, target, aligned, exposed);
        }
        draw_spot_channel_inks(painter, target, aligned_view, aligned);
        draw_mask_display_overlay(painter, target, aligned_view, aligned);
        draw_quick_mask_overlay(painter, target);
    }
    painter.restore();
    if (!free_transform_.active) {
        draw_move_overlays(painter);
    }
    draw_free_transform(painter);
    draw_warp_transform(painter);
    draw_move_transform_controls(painter);

    draw_grid_overlay(painter, *document_, aids_, view_, target, exposed);
    draw_guides_overlay(painter, *document_, aids_, view_, selected_guide_, guide_drag_);
    draw_document_frame(painter, target);
    draw_selection_overlay(painter);
    draw_shape_preview(painter, exposed);
    if (pointer_.shape_drag_active && tool_ == CanvasTool::Gradient) {
        // The gradient's preview fills the document up to its edge, over
        // the frame line; the line stays where the release will show it.
        draw_document_frame(painter, target);
    }
    draw_drag_size_readout(painter);
    draw_text_rect_preview(painter);
    draw_clone_source_marker(painter);
    draw_zoom_preview(painter);
    // The brush outline lies over the rulers, so that a brush at the
    // canvas's top or left edge still shows its whole size.
    if (aids_.rulers_visible) {
        draw_rulers(painter, *document_, aids_, view_, size(), font(),
            QPointF(ruler_pixels_per_unit(true), ruler_pixels_per_unit(false)));
    }
    draw_brush_hover_outline(painter);
    draw_brush_adjust_overlay(painter);
    draw_processing_overlay(painter);
}

void CanvasWidget::draw_document_frame(QPainter& painter, QRectF const& target) const
{
    if (target.width() - 1 > 0 && target.height() - 1 > 0) {
        painter.save();
        painter.setPen(document_border_color);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(target.x() + 0.5, target.y() + 0.5, target.width() - 1, target.height() - 1));
        painter.restore();
    }
}

void CanvasWidget::schedule_waited_render()
{
    if (waited_render_scheduled_) {
        return;
    }
    waited_render_scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        waited_render_scheduled_ = false;
        try {
            ensure_render_cache();
        } catch (std::exception const& error) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "The document could not be drawn: %1").arg(QString::fromUtf8(error.what())));
        }
        update();
    });
}

void CanvasWidget::draw_processing_overlay(QPainter& painter) const
{
    if (processing_.overlay_on) {
        paint_processing_overlay(painter, size(), font(), processing_.label, processing_.spinner_phase, aids_.rulers_visible);
    }
}

void CanvasWidget::draw_document_image(QPainter& painter, QRectF const& target, QRect aligned, QRect exposed)
{
    draw_document_sized_image(painter, cache_.painter_image_for_zoom(view_.zoom()), target, aligned, exposed);
}

void CanvasWidget::draw_document_sized_image(
    QPainter& painter, QImage const& image, QRectF const& target, QRect aligned, QRect exposed)
{
    if (image.isNull()) {
        return;
    }
    if (uses_deep_zoom_pixel_renderer(view_.zoom())) {
        draw_deep_zoom_image(painter, image, view_, exposed);
    } else if (uses_pixel_aligned_view(view_.zoom())) {
        painter.drawImage(QRectF(aligned.x(), aligned.y(), aligned.width(), aligned.height()), image);
    } else {
        painter.drawImage(target, image);
    }
}

} // namespace velmor::ui
