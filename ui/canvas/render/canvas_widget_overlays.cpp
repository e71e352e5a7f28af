#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QGuiApplication>
#include <QPainter>

namespace velmor::ui {

namespace {

void draw_document_outline(QPainter& painter, CanvasWidget const& canvas, QRect document_rect, QColor colour)
{
    QRectF const widget = canvas.widget_rect_for_document_rect(QRectF(document_rect));
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widget.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

void CanvasWidget::draw_move_overlays(QPainter& painter) const
{
    painter.save();
    if (move_.dragging && !move_.outline_mode && move_.preview_valid) {
        // The preview patches show the moved layers in place of the cache.
        for (RenderedDocumentPatch const& patch : move_.preview_patches) {
            QRectF const target = widget_rect_for_document_rect(QRectF(patch.rect));
            painter.drawImage(uses_pixel_aligned_view(view_.zoom()) ? QRectF(target.toRect()) : target, patch.image);
        }
    }
    if (move_.dragging) {
        for (MovingLayer const& layer : move_.layers) {
            QRect const outline = moving_layer_outline_rect(layer, move_.delta);
            if (outline.isValid()) {
                draw_document_outline(painter, *this, outline, QColor(60, 160, 255));
            }
        }
    } else if (move_.hover_outline) {
        draw_document_outline(painter, *this, *move_.hover_outline, QColor(60, 160, 255));
    }
    painter.restore();
}

void CanvasWidget::draw_zoom_preview(QPainter& painter) const
{
    if (!zoom_box_active_ || (QGuiApplication::keyboardModifiers() & Qt::AltModifier) != 0) {
        return;
    }
    QPoint const a = widget_position(zoom_box_start_);
    QPoint const b = widget_position(zoom_box_end_);
    QRect const box = normalized_rect(a, b);
    if (box.width() <= 1 && box.height() <= 1) {
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(65, 135, 220, 35));
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    for (int pass = 0; pass < 2; ++pass) {
        QPen pen(pass == 0 ? QColor(15, 18, 22) : QColor(248, 250, 253), 1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        pen.setDashPattern({4, 4});
        pen.setDashOffset(pass == 0 ? pointer_.ants_phase + 4 : pointer_.ants_phase);
        painter.setPen(pen);
        painter.drawRect(box);
    }
    painter.restore();
}

} // namespace velmor::ui
