/*
 * Draws the temporary marks of the move, clone and zoom tools over the canvas. Positions are kept
 * in document coordinates and mapped to the widget at each paint, while line widths and marker
 * sizes are in painter units and so don't grow with the zoom. Each method saves and restores the
 * painter around its own pens and brushes.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QGuiApplication>
#include <QPainter>

namespace velmor::ui {

namespace {

// The dashed outline of a layer being moved or hovered.
void draw_document_outline(QPainter& painter, CanvasWidget const& canvas, QRect document_rect)
{
    QRectF const widget = canvas.widget_rect_for_document_rect(QRectF(document_rect));
    QPen pen(QColor(95, 170, 255), 1, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Moves the line onto pixel centres inside the area: edges at 10 and 110 become 10.5 and
    // 109.5.
    painter.drawRect(widget.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

void CanvasWidget::draw_move_overlays(QPainter& painter) const
{
    painter.save();
    if (move_.dragging) {
        for (MovingLayer const& layer : move_.layers) {
            QRect const outline = moving_layer_outline_rect(layer, move_.delta);
            // A layer without a valid outline is skipped; the others are still drawn.
            if (outline.isValid()) {
                draw_document_outline(painter, *this, outline);
            }
        }
    } else if (move_.hover_outline && tool_ == CanvasTool::Move) {
        draw_document_outline(painter, *this, *move_.hover_outline);
    }
    painter.restore();
}

void CanvasWidget::draw_clone_source_marker(QPainter& painter) const
{
    if (tool_ != CanvasTool::CloneStamp || !clone_source_) {
        return;
    }
    // Adding 0.5 aims at the middle of the source pixel, so pixel (10, 20) is marked at (10.5,
    // 20.5).
    QPointF const c = widget_position_f(QPointF(clone_source_->x() + 0.5, clone_source_->y() + 0.5));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // The wide dark stroke goes first and the thin light one on top, leaving a dark rim that keeps
    // the marker visible on any image.
    for (QPen const& pen : {QPen(QColor(20, 23, 28, 200), 3.0), QPen(QColor(245, 248, 252, 235), 1.4)}) {
        painter.setPen(pen);
        painter.drawEllipse(QRectF(c.x() - 7, c.y() - 7, 14, 14));
        // The arms run from 10 to 2 units off the centre, which leaves the sampled spot uncovered.
        painter.drawLine(QPointF(c.x() - 10, c.y()), QPointF(c.x() - 2, c.y()));
        painter.drawLine(QPointF(c.x() + 2, c.y()), QPointF(c.x() + 10, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - 10), QPointF(c.x(), c.y() - 2));
        painter.drawLine(QPointF(c.x(), c.y() + 2), QPointF(c.x(), c.y() + 10));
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
    // Both sides must be tiny to skip the box, so a 1 by 40 drag is still shown.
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
        // The pattern repeats every 8 units, so an offset of 4 puts the dark dashes into the gaps
        // of the light ones.
        pen.setDashOffset(pass == 0 ? pointer_.ants_phase + 4 : pointer_.ants_phase);
        painter.setPen(pen);
        painter.drawRect(box);
    }
    painter.restore();
}

} // namespace velmor::ui
