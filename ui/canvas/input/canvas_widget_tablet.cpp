#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

namespace velmor::ui {

namespace {

constexpr qint64 proximity_window_ms = 500;

bool holds(Qt::MouseButtons buttons, Qt::MouseButton button)
{
    return (buttons & button) != 0;
}

// The barrel-button rule of the pan and zoom tests for one action.
bool barrel_asks_for(PenInputSample const& sample, PenInputSettings const& settings, PenButtonAction action)
{
    return (sample.button == Qt::RightButton && settings.primary_button == action)
        || (sample.button == Qt::MiddleButton && settings.secondary_button == action)
        || (holds(sample.buttons, Qt::RightButton) && settings.primary_button == action)
        || (holds(sample.buttons, Qt::MiddleButton) && settings.secondary_button == action);
}

bool is_left_press(PenInputSample const& sample, QEvent::Type type)
{
    return type == QEvent::TabletPress && sample.button == Qt::LeftButton;
}

} // namespace

void CanvasWidget::set_pen_input_settings(PenInputSettings settings)
{
    settings.pressure_size_min_percent = std::clamp(settings.pressure_size_min_percent, 1, 100);
    settings.pressure_opacity_min_percent = std::clamp(settings.pressure_opacity_min_percent, 1, 100);
    settings.tilt_min_roundness_percent = std::clamp(settings.tilt_min_roundness_percent, 1, 100);
    pen_.settings = settings;
    if (!settings.enabled) {
        pen_.current.reset();
    }
}

PenButtonAction CanvasWidget::pen_action_for_button(Qt::MouseButton button) const
{
    if (button == Qt::RightButton) {
        return pen_.settings.primary_button;
    }
    if (button == Qt::MiddleButton) {
        return pen_.settings.secondary_button;
    }
    return PenButtonAction::None;
}

bool CanvasWidget::pen_recently_in_proximity() const
{
    return pen_.last_tablet_event_ms >= 0 && pen_.clock.elapsed() - pen_.last_tablet_event_ms <= proximity_window_ms;
}

bool CanvasWidget::tablet_event_should_pan(PenInputSample const& sample, QEvent::Type type) const
{
    if (type == QEvent::TabletRelease && panning_) {
        return true;
    }
    return !pointer_.stroke_in_progress && !is_left_press(sample, type)
        && barrel_asks_for(sample, pen_.settings, PenButtonAction::Pan);
}

bool CanvasWidget::tablet_event_should_zoom(PenInputSample const& sample, QEvent::Type type) const
{
    if (type == QEvent::TabletRelease && zoom_drag_active_) {
        return true;
    }
    return !pointer_.stroke_in_progress && !is_left_press(sample, type)
        && barrel_asks_for(sample, pen_.settings, PenButtonAction::Zoom);
}

bool CanvasWidget::perform_pen_button_action(PenButtonAction action, PenInputSample const& sample)
{
    QPoint const point(static_cast<int>(std::round(sample.document_position.x())),
        static_cast<int>(std::round(sample.document_position.y())));
    switch (action) {
    case PenButtonAction::PickColor:
        pick_color(point);
        return true;
    case PenButtonAction::SetCloneSource:
        if (tool_ == CanvasTool::CloneStamp) {
            set_clone_source(point);
        } else {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select the Clone tool to set a clone source"));
        }
        return true;
    case PenButtonAction::SwapColors:
    case PenButtonAction::Undo:
    case PenButtonAction::Redo:
    case PenButtonAction::ToggleEraser:
    case PenButtonAction::IncreaseBrushSize:
    case PenButtonAction::DecreaseBrushSize:
        if (pen_button_action_callback_) {
            pen_button_action_callback_(action);
        }
        return true;
    case PenButtonAction::None:
    case PenButtonAction::Pan:
    case PenButtonAction::Zoom:
        return false;
    }
    return false;
}

void CanvasWidget::tabletEvent(QTabletEvent* event)
{
    if (!pen_.settings.enabled) {
        pen_.current.reset();
        QWidget::tabletEvent(event);
        return;
    }
    pen_.last_tablet_event_ms = pen_.clock.elapsed();
    PenInputSample sample = pen_input_sample_from_tablet_event(*event);
    sample.document_position = document_position_f(sample.widget_position);
    pen_.last = sample;
    pen_.current = sample;
    if (dispatch_tablet_as_mouse(event, sample)) {
        event->accept();
        if (event->type() == QEvent::TabletRelease) {
            pen_.current.reset();
        }
    } else {
        pen_.current.reset();
        event->ignore();
    }
}

void CanvasWidget::deliver_synthesized_mouse(QEvent::Type type, QPointF position, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QPoint const rounded(static_cast<int>(std::round(position.x())), static_cast<int>(std::round(position.y())));
    QMouseEvent mouse(type, position, position, QPointF(mapToGlobal(rounded)), button, buttons, modifiers,
        QPointingDevice::primaryPointingDevice());
    bool const previous = pen_.delivering;
    pen_.delivering = true;
    switch (type) {
    case QEvent::MouseButtonPress: mousePressEvent(&mouse); break;
    case QEvent::MouseButtonRelease: mouseReleaseEvent(&mouse); break;
    default: mouseMoveEvent(&mouse); break;
    }
    pen_.delivering = previous;
}

bool CanvasWidget::dispatch_tablet_as_mouse(QTabletEvent* event, PenInputSample const& sample)
{
    QEvent::Type const type = event->type();
    if (type != QEvent::TabletMove && type != QEvent::TabletPress && type != QEvent::TabletRelease) {
        return false;
    }
    QEvent::Type const mouse_type = type == QEvent::TabletMove ? QEvent::MouseMove
        : type == QEvent::TabletPress                          ? QEvent::MouseButtonPress
                                                               : QEvent::MouseButtonRelease;
    Qt::MouseButton const b = sample.button;
    Qt::MouseButtons const held = sample.buttons;
    QPointF const position = sample.widget_position;
    bool const barrel_held = holds(held, Qt::RightButton) || holds(held, Qt::MiddleButton);
    QPoint const rounded(static_cast<int>(std::round(position.x())), static_cast<int>(std::round(position.y())));

    // Alt with the primary barrel button sizes the brush, whatever the
    // button's own action; the drag owns the pen until that button lets go.
    if (outline_.adjust_active) {
        if (type == QEvent::TabletMove) {
            if (holds(held, Qt::RightButton)) {
                update_brush_adjust_drag(rounded);
            } else {
                end_brush_adjust_drag(true);
                pen_.gesture = false;
            }
            return true;
        }
        if (type == QEvent::TabletRelease) {
            if (b == Qt::RightButton || !holds(held, Qt::RightButton)) {
                end_brush_adjust_drag(true);
            }
            if (!barrel_held) {
                pen_.gesture = false;
            }
            return true;
        }
        if (b == Qt::RightButton && holds(held, Qt::RightButton)) {
            return true;
        }
        end_brush_adjust_drag(true);
        pen_.gesture = false;
    }
    if (type == QEvent::TabletPress && b == Qt::RightButton && (sample.modifiers & Qt::AltModifier) != 0 && !edit_locked_
        && !spacebar_held_ && !pointer_.stroke_in_progress && !pointer_.shape_drag_active && !free_transform_.active
        && tool_supports_brush_adjust_drag(tool_)) {
        pen_.gesture = true;
        begin_brush_adjust_drag(rounded, true);
        return true;
    }

    if (type == QEvent::TabletRelease && panning_) {
        pen_.gesture = false;
        deliver_synthesized_mouse(QEvent::MouseButtonRelease, position, Qt::RightButton, Qt::NoButton, sample.modifiers);
        return true;
    }
    if (tablet_event_should_pan(sample, type)) {
        pen_.gesture = false;
        deliver_synthesized_mouse(mouse_type, position, type == QEvent::TabletMove ? Qt::NoButton : Qt::RightButton,
            type == QEvent::TabletRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::RightButton), sample.modifiers);
        return true;
    }
    if (type == QEvent::TabletRelease && zoom_drag_active_) {
        end_zoom_drag();
        pen_.gesture = false;
        return true;
    }
    if (tablet_event_should_zoom(sample, type)) {
        if (type == QEvent::TabletMove) {
            update_zoom_drag(position);
        } else if (type == QEvent::TabletPress) {
            begin_zoom_drag(position);
            pen_.gesture = true;
        } else {
            end_zoom_drag();
            pen_.gesture = false;
        }
        return true;
    }
    if (type == QEvent::TabletPress && b != Qt::LeftButton) {
        pen_.gesture = true;
        perform_pen_button_action(pen_action_for_button(b), sample);
        return true;
    }
    if (type == QEvent::TabletPress && b == Qt::LeftButton && !barrel_held) {
        pen_.gesture = false;
    }
    if (pen_.gesture) {
        if (type == QEvent::TabletRelease && !barrel_held) {
            pen_.gesture = false;
        }
        return true;
    }
    if (type == QEvent::TabletPress) {
        deliver_synthesized_mouse(QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton, sample.modifiers);
    } else if (type == QEvent::TabletRelease) {
        deliver_synthesized_mouse(QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton, sample.modifiers);
    } else {
        Qt::MouseButtons buttons = held;
        bool const touching = pointer_.stroke_in_progress || holds(held, Qt::LeftButton)
            || (sample.has_pressure && sample.pressure > 0.0f);
        if (touching) {
            buttons |= Qt::LeftButton;
        }
        deliver_synthesized_mouse(QEvent::MouseMove, position, Qt::NoButton, buttons, sample.modifiers);
    }
    return true;
}

} // namespace velmor::ui
