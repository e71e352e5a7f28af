/*
 * Carries on and ends the pointer gestures that a press began. Moves and releases each walk the
 * gesture flags in a fixed order: pen drags, brush adjustment, colour picking, panning and read
 * gestures come before the edit lock, and editing gestures after it. Where no gesture runs, a move
 * updates the hover cursor and outline instead. Several branches also notice a button that is no
 * longer held and end their gesture without waiting for a release.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QApplication>
#include <QMouseEvent>

namespace velmor::ui {

namespace {

// Measured in widget pixels as the sum of both axes: a release 4 across and 3 down from the start
// is a click, 4 and 4 is a drag.
constexpr int zoom_click_distance = 8;
// Measured in document pixels on each side separately, so a box of 40 by 10 still counts as a
// click.
constexpr int text_box_minimum = 16;

// Halves go away from zero, so 10.5 becomes 11 and -10.5 becomes -11.
QPoint rounded(QPointF point)
{
    return QPoint(static_cast<int>(std::round(point.x())), static_cast<int>(std::round(point.y())));
}

} // namespace

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const point = rounded(event->position());
    QPoint const global = rounded(event->globalPosition());
    Qt::MouseButtons const buttons = event->buttons();
    Qt::KeyboardModifiers const modifiers = event->modifiers();
    // The pen sample is valid only while a pen event is being delivered. A plain mouse event drops
    // it, or effective_tool_for_input() could go on seeing the pen's eraser end.
    if (!pen_.delivering) {
        pen_.current.reset();
    }
    emit_info_for_widget_position(point);
    // A footprint drawn by the canvas follows the pointer whatever runs, a
    // stroke included.
    track_brush_hover_position(point);
    // A drag started by a pen button takes moves first. Not every such button zooms, hence the
    // inner test. If the button is found to be up, the drag is closed and the move goes on to the
    // checks below.
    if (pen_.drag_button != Qt::NoButton) {
        if ((buttons & pen_.drag_button) != 0 || pen_.delivering) {
            if (zoom_drag_active_) {
                update_zoom_drag(event->position());
            }
            pointer_.last_pointer = point;
            return;
        }
        pen_.drag_button = Qt::NoButton;
        end_zoom_drag();
    }
    if (outline_.adjust_active) {
        update_brush_adjust_drag(point);
        return;
    }
    if (pointer_.color_pick_active) {
        // A move without the left button means its release was not handled here, so the pick ends
        // now.
        if ((buttons & Qt::LeftButton) != 0) {
            update_color_pick(point, global);
        } else {
            end_color_pick();
        }
        pointer_.last_pointer = point;
        return;
    }
    if (panning_) {
        pan_to_global_position(global);
        pointer_.last_pointer = point;
        event->accept();
        return;
    }
    if (zoom_drag_active_) {
        update_zoom_drag(event->position());
        pointer_.last_pointer = point;
        return;
    }
    if (pointer_.read_gesture_active) {
        bool const held = (buttons & Qt::LeftButton) != 0;
        if (!held) {
            pointer_.read_gesture_active = false;
            if (QWidget::mouseGrabber() == this) {
                releaseMouse();
            }
        }
        // Phase 1 reports a held move. Phase 3 reports a gesture whose button was lost, as
        // distinct from the 2 of a normal release.
        send_read_gesture(point, global, modifiers, held ? 1 : 3);
        pointer_.last_pointer = point;
        return;
    }
    // A zoom box changes only the view, so it runs on under the lock, just as mousePressEvent()
    // lets the Zoom tool start one.
    if (edit_locked_ && !zoom_box_active_) {
        clear_move_hover_outline();
        pointer_.last_pointer = point;
        return;
    }
    QPoint const document_point = document_position(point);
    // The handlers in the following conditions do their work while being tested and return true
    // when they took the move. Their empty branches are therefore complete, and changing the order
    // changes which gesture wins.
    if (guide_drag_.active) {
        clear_move_hover_outline();
        update_guide_drag(point, modifiers);
    } else if (warp_move(point, document_position_f(event->position()))
        || free_transform_move(point, document_position_f(event->position()), modifiers)) {
    } else if (selection_tool_move(point, document_point, modifiers)) {
    } else if (pointer_.text_box_active) {
        pointer_.text_end = snapped_document_point(document_point);
        emit_info_for_widget_position(point);
        update();
    } else if (pointer_.stroke_in_progress) {
        continue_stroke(document_point, document_position_f(event->position()), modifiers);
    } else if (pointer_.shape_drag_active) {
        if (pointer_.repositioning) {
            // Both ends shift by the distance since the last move, so the size is kept. From an
            // origin of (100, 100) a pointer at (105, 98) shifts them by (5, -2), and (105, 98)
            // becomes the new origin; without that step the shift would be added again on each
            // move.
            QPoint const shift = document_point - pointer_.reposition_origin;
            pointer_.shape_start += shift;
            pointer_.shape_end += shift;
            pointer_.reposition_origin = document_point;
        } else {
            pointer_.shape_end = snapped_document_point(document_point);
        }
        // Only boxes can be made square or drawn from the centre; for lines and gradients both
        // flags stay false.
        bool const box = tool_ == CanvasTool::Rectangle || tool_ == CanvasTool::Ellipse;
        pointer_.shape_square = box && (modifiers & Qt::ShiftModifier) != 0;
        pointer_.shape_from_centre = box && (modifiers & Qt::AltModifier) != 0;
        update();
    } else if (move_.pending || move_.dragging) {
        move_drag(point, modifiers);
    } else if (zoom_box_active_ && document_ != nullptr) {
        zoom_box_end_ = clamped_document_point(*document_, document_point);
        emit_info_for_widget_position(point);
        update();
    } else {
        int const guide = guide_at_widget_position(point);
        // The same tool and Ctrl rule decides in mousePressEvent() whether a guide can be grabbed,
        // so the cursor promises only what a press will do.
        if (guide >= 0 && !aids_.guides_locked
            && (tool_ == CanvasTool::Move || (modifiers & Qt::ControlModifier) != 0)) {
            clear_move_hover_outline();
            bool const horizontal = document_->guides()[static_cast<std::size_t>(guide)].orientation
                == GuideOrientation::horizontal;
            // A horizontal guide is dragged up and down, a vertical one sideways.
            setCursor(horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
        } else if (TransformHandle const handle = tool_ == CanvasTool::Move
                       ? move_transform_controls_handle_at(point)
                       : TransformHandle::None;
                   handle != TransformHandle::None) {
            // Handles are looked up for the Move tool only, and a guide under the pointer has
            // already won over them.
            set_transform_cursor_for_handle(handle);
            if (handle == TransformHandle::Move && auto_select_layer_) {
                update_move_hover_outline(point, modifiers);
            } else {
                clear_move_hover_outline();
            }
        } else {
            // The tool's own cursor is set first, then replaced if a press here could move the
            // selection.
            update_tool_cursor();
            if (can_move_selection_at(document_point, modifiers)) {
                setCursor(Qt::SizeAllCursor);
            }
            update_move_hover_outline(point, modifiers);
        }
    }
    // Kept current because the key handlers have no pointer position of their own: Space during a
    // shape drag and Escape in a read gesture both use this one.
    pointer_.last_pointer = point;
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint const point = rounded(event->position());
    QPoint const global = rounded(event->globalPosition());
    Qt::MouseButton const button = event->button();
    Qt::MouseButtons const buttons = event->buttons();
    Qt::KeyboardModifiers const modifiers = event->modifiers();
    if (!pen_.delivering) {
        pen_.current.reset();
    }
    // Releasing the drag's own button ends it and uses up the event. If another release shows that
    // the button is already up, the drag is closed and that release is handled as usual.
    if (pen_.drag_button != Qt::NoButton) {
        if (button == pen_.drag_button) {
            pen_.drag_button = Qt::NoButton;
            end_zoom_drag();
            return;
        }
        if (!pen_.delivering && (buttons & pen_.drag_button) == 0) {
            pen_.drag_button = Qt::NoButton;
            end_zoom_drag();
        }
    }
    if (outline_.adjust_active) {
        // Releases of other buttons are swallowed while the right button is still down.
        if (button == Qt::RightButton || (buttons & Qt::RightButton) == 0) {
            end_brush_adjust_drag(true);
        }
        return;
    }
    if (pointer_.color_pick_active) {
        if (button == Qt::LeftButton || (buttons & Qt::LeftButton) == 0) {
            // One last update makes the pick use the place of the release rather than that of the
            // last move.
            update_color_pick(point, global);
            end_color_pick();
        }
        return;
    }
    if (panning_) {
        // A pan started by one button ends when no panning button is left.
        if ((buttons & (Qt::RightButton | Qt::MiddleButton | Qt::LeftButton)) == 0) {
            end_pan();
            update_tool_cursor();
        }
        event->accept();
        return;
    }
    if (pointer_.read_gesture_active && (button == Qt::LeftButton || (buttons & Qt::LeftButton) == 0)) {
        // Cleared before the report goes out, so the gesture no longer counts as running when the
        // receiver is called.
        pointer_.read_gesture_active = false;
        if (QWidget::mouseGrabber() == this) {
            releaseMouse();
        }
        send_read_gesture(point, global, modifiers, 2);
        pointer_.last_pointer = point;
        return;
    }
    if (edit_locked_ && !zoom_box_active_) {
        clear_move_hover_outline();
        return;
    }
    if (guide_drag_.active) {
        finish_guide_drag(point, modifiers);
        return;
    }
    if (document_ == nullptr || button != Qt::LeftButton) {
        return;
    }
    QPoint const document_point = document_position(point);
    event->accept();
    // The first handler to return true keeps the release from those after it, in the same order as
    // for moves.
    if (warp_release(document_position_f(event->position()))
        || free_transform_release(point, document_position_f(event->position()), modifiers)
        || selection_tool_release(point, document_point, modifiers)) {
        return;
    }
    if (pointer_.stroke_in_progress) {
        finish_stroke(document_point, document_position_f(event->position()), modifiers);
        return;
    }
    if (pointer_.text_box_active) {
        pointer_.text_box_active = false;
        pointer_.text_end = snapped_document_point(document_point);
        // Normalizing allows a box to be dragged up or to the left.
        QRect const box = normalized_rect(pointer_.text_start, pointer_.text_end);
        bool const click = box.width() < text_box_minimum || box.height() < text_box_minimum;
        if (text_requested_callback_) {
            // A click asks for text at the pressed point with a null rectangle; a real box passes
            // its top left corner and its size.
            text_requested_callback_(click ? pointer_.text_start : box.topLeft(), click ? QRect() : box);
        }
        update();
        return;
    }
    if (move_.pending || move_.dragging) {
        move_release(point, modifiers);
        return;
    }
    if (zoom_box_active_) {
        zoom_box_active_ = false;
        zoom_box_end_ = clamped_document_point(*document_, document_point);
        QRect const box = normalized_rect(zoom_box_start_, zoom_box_end_);
        QPoint const start_widget = widget_position(zoom_box_start_);
        bool const alt = (modifiers & Qt::AltModifier) != 0;
        // Alt always counts as a click, however far the pointer went, because zooming out has no
        // use for a box.
        bool const click = (point - start_widget).manhattanLength() < zoom_click_distance || alt
            || (box.width() < 2 && box.height() < 2);
        if (click) {
            QPointF const first = widget_position_f(QPointF(0, 0));
            QPointF const last = widget_position_f(QPointF(document_->width(), document_->height()));
            // The anchor is held within the document's edges as seen in the widget. If the
            // document spans x from 100 to 500, a click at 40 zooms about 100.
            QPointF const anchor(std::clamp<double>(point.x(), first.x(), last.x()),
                std::clamp<double>(point.y(), first.y(), last.y()));
            zoom_at_widget_point(anchor, alt ? 0.5 : 2.0);
        } else {
            zoom_to_document_rect(box);
        }
        emit_info_for_widget_position(point);
        update();
        return;
    }
    if (pointer_.shape_drag_active) {
        finish_shape_drag(document_point, modifiers);
    }
}

// Closes an edit that has no changed area to report, as when a fill finds nothing. Stroke state is
// dropped first, then exactly one ending runs. Quick mask is tested before the edit target and so
// wins over it.
void CanvasWidget::end_stroke_without_region()
{
    clear_brush_stroke_tracking();
    reset_brush_smoothing();
    // Replacing the image and the smudge state with empty ones lets go of what the stroke held.
    clone_.clone_source_image = QImage();
    clone_.smudge = SmudgeState{};
    if (quick_mask_.active) {
        finish_quick_mask_edit();
    } else if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        finish_smart_filter_mask_edit();
    } else {
        notify_document_changed(DocumentChangeReason::StrokeFinished);
    }
}

} // namespace velmor::ui
