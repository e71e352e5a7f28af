#include "ui/canvas/canvas_widget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QWheelEvent>

namespace velmor::ui {

namespace {

constexpr int zoom_click_distance = 8;

bool pans_with_any_tool(Qt::MouseButtons buttons)
{
    return (buttons & (Qt::RightButton | Qt::MiddleButton)) != 0;
}

} // namespace

bool CanvasWidget::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoom_at_widget_point(gesture->position(), 1.0 + gesture->value());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    QPoint const point = event->position().toPoint();
    if (spacebar_held_ || tool_ == CanvasTool::Pan || pans_with_any_tool(event->buttons())) {
        if (begin_pan_at_global_position(event->globalPosition().toPoint())) {
            event->accept();
        }
        return;
    }
    if (event->button() != Qt::LeftButton || document_ == nullptr) {
        return;
    }
    if (tool_ == CanvasTool::Zoom) {
        QRect const bounds(QPoint(0, 0), document_size() - QSize(1, 1));
        QPoint const start = document_position(point);
        zoom_box_start_ = QPoint(std::clamp(start.x(), bounds.left(), bounds.right()),
            std::clamp(start.y(), bounds.top(), bounds.bottom()));
        zoom_box_end_ = zoom_box_start_;
        zoom_box_active_ = true;
        emit_info_for_widget_position(point);
        update();
        event->accept();
        return;
    }
    if (edit_locked_) {
        show_status(tr("Finish the open dialog before editing the document"));
    }
    // Tools that edit the document arrive with the painting and selection
    // tools; until then a left press does nothing but update the read-out.
    emit_info_for_widget_position(point);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const point = event->position().toPoint();
    if (panning_) {
        pan_to_global_position(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (zoom_drag_active_) {
        update_zoom_drag(event->position());
        return;
    }
    if (zoom_box_active_ && document_ != nullptr) {
        QPoint const end = document_position(point);
        zoom_box_end_ = QPoint(std::clamp(end.x(), 0, document_->width() - 1), std::clamp(end.y(), 0, document_->height() - 1));
        update();
    }
    emit_info_for_widget_position(point);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (panning_) {
        // A pan started by one button ends when no panning button is left.
        if (!pans_with_any_tool(event->buttons()) && (event->buttons() & Qt::LeftButton) == 0) {
            end_pan();
        }
        event->accept();
        return;
    }
    if (zoom_box_active_ && document_ != nullptr && event->button() == Qt::LeftButton) {
        zoom_box_active_ = false;
        QPoint const end = document_position(event->position().toPoint());
        zoom_box_end_ = QPoint(std::clamp(end.x(), 0, document_->width() - 1), std::clamp(end.y(), 0, document_->height() - 1));
        QRect const box = QRect(zoom_box_start_, zoom_box_end_).normalized();
        QPoint const start_widget = widget_position(zoom_box_start_);
        QPoint const release = event->position().toPoint();
        bool const alt = (event->modifiers() & Qt::AltModifier) != 0;
        bool const click = (release - start_widget).manhattanLength() < zoom_click_distance || alt
            || (box.width() < 2 && box.height() < 2);
        if (click) {
            QPointF const first = widget_position_f(QPointF(0, 0));
            QPointF const last = widget_position_f(QPointF(document_->width(), document_->height()));
            QPointF const anchor(std::clamp<double>(release.x(), first.x(), last.x()),
                std::clamp<double>(release.y(), first.y(), last.y()));
            zoom_at_widget_point(anchor, alt ? 0.5 : 2.0);
        } else {
            zoom_to_document_rect(box);
        }
        emit_info_for_widget_position(release);
        update();
        event->accept();
    }
}

void CanvasWidget::wheelEvent(QWheelEvent* event)
{
    QPoint const delta = !event->pixelDelta().isNull() ? event->pixelDelta() : event->angleDelta();
    int const value = delta.y() != 0 ? delta.y() : delta.x();
    event->accept();
    if (value == 0) {
        return;
    }
    Qt::KeyboardModifiers const modifiers = event->modifiers();
    bool const alt = (modifiers & Qt::AltModifier) != 0;
    bool const shift = (modifiers & Qt::ShiftModifier) != 0;
    bool const command = (modifiers & Qt::ControlModifier) != 0;
    if (alt || (wheel_zooms_ && !shift && !command)) {
        zoom_at_widget_point(event->position(), value > 0 ? 1.1 : 0.9);
        return;
    }
    bool const vertical = command;
    QPointF const before = view_.pan();
    double const step = value * 0.5;
    view_.set_pan(before + (vertical ? QPointF(0.0, step) : QPointF(step, 0.0)));
    constrain_pan();
    if (!view_values_equal(before.x(), view_.pan().x()) || !view_values_equal(before.y(), view_.pan().y())) {
        update();
        notify_view_changed();
    }
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat()) {
            set_spacebar_panning(true);
        }
        event->accept();
        return;
    }
    if (edit_locked_) {
        show_status(tr("Finish the open dialog before editing the document"));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        set_spacebar_panning(false);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event)
{
    // A release that happens elsewhere never reaches the canvas, so every
    // drag ends here as if released.
    end_pan();
    end_zoom_drag();
    zoom_box_active_ = false;
    set_spacebar_panning(false);
    update_tool_cursor();
    QWidget::focusOutEvent(event);
}

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible() && constrain_pan()) {
        update();
        notify_view_changed();
    }
}

} // namespace velmor::ui
