#include "ui/canvas/canvas_widget.h"

#include <QFocusEvent>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWheelEvent>

namespace velmor::ui {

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

void CanvasWidget::focusInEvent(QFocusEvent* event)
{
    refresh_tool_cursor();
    QWidget::focusInEvent(event);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event)
{
    // A release that happens elsewhere never reaches the canvas, so what
    // needs the keyboard or the button ends here as if released.
    if (pointer_.read_gesture_active) {
        pointer_.read_gesture_active = false;
        if (QWidget::mouseGrabber() == this) {
            releaseMouse();
        }
        send_read_gesture(pointer_.last_pointer, mapToGlobal(pointer_.last_pointer), Qt::NoModifier, 3);
    }
    end_color_pick();
    end_brush_adjust_drag(true);
    // A menu takes the keys only until it closes and then hands them back;
    // the lasso's outline, placed click by click, waits for them.
    bool const menu_borrows_keys
        = event->reason() == Qt::PopupFocusReason || event->reason() == Qt::MenuBarFocusReason;
    if (!menu_borrows_keys) {
        cancel_magnetic_lasso();
    }
    spacebar_held_ = false;
    pointer_.repositioning = false;
    pointer_.text_box_active = false;
    if (pointer_.shape_drag_active && edit_target_ == LayerEditTarget::SmartFilterMask) {
        pointer_.shape_drag_active = false;
        cancel_smart_filter_mask_edit();
    }
    bool const stroke = pointer_.stroke_in_progress;
    if (stroke) {
        pointer_.stroke_in_progress = false;
        pointer_.every_sample.reset();
        pointer_.previous_stroke_end = pointer_.last_stroke_point_f;
        pointer_.has_previous_stroke_end = true;
    }
    end_pan();
    end_zoom_drag();
    zoom_box_active_ = false;
    set_tool(tool_);
    if (stroke) {
        end_stroke_without_region();
    }
    QWidget::focusOutEvent(event);
}

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A maximized or restored window, or a dock column that gave or took
    // room, leaves the picture where the person had it: a fitted view fits
    // the new size, any other keeps what was in its middle there.
    QSize const old_size = event->oldSize();
    if (view_is_fitted() && !document_size().isEmpty() && !size().isEmpty()) {
        fit_to_view();
        return;
    }
    if (old_size.isValid() && !old_size.isEmpty()) {
        view_.keep_centre_for_view_size(old_size, size());
    }
    if (isVisible()) {
        constrain_pan();
        update();
        notify_view_changed();
    }
}

void CanvasWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == processing_.overlay_timer.timerId()) {
        processing_.spinner_phase = (processing_.spinner_phase + 1) % 12;
        ++cache_.diagnostics().processing_overlay_frames;
        if (processing_.overlay_on) {
            update();
        } else {
            processing_.overlay_timer.stop();
        }
        event->accept();
        return;
    }
    if (event->timerId() == ants_timer_.timerId()) {
        pointer_.ants_phase = (pointer_.ants_phase + 1) % 8;
        bool const ants = (!selection_region_.isEmpty() && aids_.selection_edges_visible && !quick_mask_enabled())
            || selection_tools_.lasso_active || magnetic_.open;
        if (ants || zoom_box_active_) {
            update();
        }
        event->accept();
        return;
    }
    QWidget::timerEvent(event);
}

} // namespace velmor::ui
