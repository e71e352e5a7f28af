/*
 * Decides what each key does on the canvas by running a press through a chain of checks in which
 * the first match wins, so the order of the checks is the priority between gestures. Most checks
 * ask whether some pointer gesture is running, using the flags that the mouse handlers set and
 * clear. Releases undo the states that a press holds, such as Space for panning. Ahead of both,
 * the general event handler parks input while processing waits and claims removal keys from
 * shortcuts, and an event filter previews the cursor and selection mode for Shift and Alt.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>

namespace velmor::ui {

namespace {

// A second digit counts as part of the same number only if it comes less than 800 ms after the
// first.
constexpr qint64 digit_window_ms = 800;

bool is_arrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

std::optional<QPoint> nudge_offset(QKeyEvent const& event)
{
    // The keypad flag is masked out because Qt can set it on arrow keys, and an arrow carrying it
    // must still nudge. Ctrl, Alt or Meta, alone or with Shift, yields no offset and leaves the
    // key to others.
    Qt::KeyboardModifiers const modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!is_arrow(event.key()) || (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)) {
        return std::nullopt;
    }
    // Left with Shift gives (-10, 0) and a plain Up gives (0, -1), with y growing downwards.
    int const step = modifiers == Qt::ShiftModifier ? 10 : 1;
    switch (event.key()) {
    case Qt::Key_Left: return QPoint(-step, 0);
    case Qt::Key_Right: return QPoint(step, 0);
    case Qt::Key_Up: return QPoint(0, -step);
    // Only Down can get here, since the arrow test above has turned away other keys.
    default: return QPoint(0, step);
    }
}

// Gradient digits set the gradient opacity. The other tools listed here, shapes included, share
// the brush opacity.
bool takes_opacity_digits(CanvasTool tool)
{
    switch (tool) {
    case CanvasTool::Brush:
    case CanvasTool::CloneStamp:
    case CanvasTool::Smudge:
    case CanvasTool::Eraser:
    case CanvasTool::Gradient:
    case CanvasTool::Line:
    case CanvasTool::Rectangle:
    case CanvasTool::Ellipse:
        return true;
    default:
        return false;
    }
}

} // namespace

// Both the removal keys and the arrow nudge rely on this list to stay out of a gesture's way. A
// new kind of drag needs its flag here, or Delete and the arrows will act in the middle of it. A
// move that is still pending counts as running.
bool CanvasWidget::pointer_drag_running() const
{
    SelectionToolState const& s = selection_tools_;
    return pointer_.stroke_in_progress || pointer_.shape_drag_active || pointer_.text_box_active
        || pointer_.color_pick_active || pointer_.read_gesture_active || s.marquee_active || s.lasso_active
        || s.move_active || s.quick_select_active || move_.pending || move_.dragging || guide_drag_.active
        || free_transform_.handle_drag || warp_.handle_drag || zoom_box_active_ || zoom_drag_active_ || panning_
        || outline_.adjust_active;
}

// Asked twice for one key stroke: event() uses it to claim the key from shortcuts, then
// keyPressEvent() uses it to swallow the key. Modifiers are not looked at, so Shift+Delete is held
// back too.
bool CanvasWidget::keeps_removal_key(QKeyEvent const& event) const
{
    bool const removal = event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete;
    return removal && (free_transform_.active || warp_.active || pointer_drag_running());
}

// Applies each digit at once and lets a quick second digit refine it. Typing 4 sets 40, and 5 soon
// after sets 45. A lone 0 sets 100, and 0 followed by 7 sets 7. Returns false, changing nothing,
// when the key is not a digit for the current tool.
bool CanvasWidget::handle_opacity_digit_key(int key, Qt::KeyboardModifiers modifiers, bool auto_repeat)
{
    if (auto_repeat || key < Qt::Key_0 || key > Qt::Key_9
        || (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier) || !takes_opacity_digits(tool_)) {
        return false;
    }
    int const digit = key - Qt::Key_0;
    int value = 0;
    QElapsedTimer& timer = pointer_.opacity_digit_timer;
    // A negative first digit means that no number is half typed.
    if (pointer_.opacity_first_digit < 0 || !timer.isValid() || timer.elapsed() >= digit_window_ms) {
        pointer_.opacity_first_digit = digit;
        timer.restart();
        value = digit == 0 ? 100 : 10 * digit;
    } else {
        value = 10 * pointer_.opacity_first_digit + digit;
        // Forgetting the pair makes a third digit start afresh: 4, 5, 6 typed quickly give 40, 45,
        // 60.
        pointer_.opacity_first_digit = -1;
        timer.invalidate();
    }
    // The lower bound matters for 0 typed twice, which works out to 0 and is raised to 1.
    value = std::clamp(value, 1, 100);
    if (tool_ == CanvasTool::Gradient) {
        set_gradient_opacity(value);
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Gradient opacity: %1%").arg(gradient_opacity_));
    } else {
        set_brush_opacity(value);
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Brush opacity: %1%").arg(brush_.opacity));
    }
    notify_brush_settings_changed();
    return true;
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    int const key = event->key();
    bool const repeat = event->isAutoRepeat();
    Qt::KeyboardModifiers const modifiers = event->modifiers();
    // Accepted up front so that each early return consumes the key. The paths that pass it on to
    // QWidget must call ignore() first.
    event->accept();
    // Passing false marks the drag as broken off; the mouse release passes true.
    if (key == Qt::Key_Escape && outline_.adjust_active) {
        end_brush_adjust_drag(false);
        return;
    }
    if (key == Qt::Key_Escape && read_interaction_) {
        // The phase is 3 when Escape breaks off a held gesture and 4 when none was running. The
        // mouse handlers send 0 on press, 1 on a held move and 2 on release.
        int const phase = pointer_.read_gesture_active ? 3 : 4;
        if (pointer_.read_gesture_active) {
            pointer_.read_gesture_active = false;
            if (QWidget::mouseGrabber() == this) {
                releaseMouse();
            }
        }
        send_read_gesture(pointer_.last_pointer, mapToGlobal(pointer_.last_pointer), modifiers, phase);
        return;
    }
    // Space still gets through the lock because mousePressEvent() tests for a held Space before it
    // tests the lock, so the view can be panned.
    if (edit_locked_) {
        if (key == Qt::Key_Space && !repeat) {
            spacebar_held_ = true;
            setCursor(Qt::OpenHandCursor);
        } else {
            show_edit_locked_message();
        }
        return;
    }
    // An open magnetic lasso takes its keys before the guides: Backspace
    // removes the last anchor even while a guide is selected.
    if (magnetic_lasso_key(*event)) {
        return;
    }
    if (key == Qt::Key_Escape && guide_drag_.active) {
        cancel_guide_drag();
        return;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !aids_.guides_locked && has_selected_guides()) {
        clear_selected_guides();
        return;
    }
    // The layer under an open transform or a running drag stays as the
    // gesture will leave it; Clear and Fill wait for its end.
    if (keeps_removal_key(*event)) {
        return;
    }
    // mouseMoveEvent() sets the same two flags from the modifiers, but only when the pointer
    // moves. Setting them here reshapes the box while the pointer rests.
    bool const box = tool_ == CanvasTool::Rectangle || tool_ == CanvasTool::Ellipse;
    if (!repeat && pointer_.shape_drag_active && !pointer_.repositioning && box
        && (key == Qt::Key_Shift || key == Qt::Key_Alt)) {
        (key == Qt::Key_Shift ? pointer_.shape_square : pointer_.shape_from_centre) = true;
        update();
        return;
    }
    if (key == Qt::Key_Escape && pointer_.text_box_active) {
        // The box is dropped without calling the text callback, so no text is requested.
        pointer_.text_box_active = false;
        pointer_.text_end = pointer_.text_start;
        emit_info_for_widget_position(pointer_.last_pointer);
        update();
        return;
    }
    if (warp_key(event) || free_transform_key(event) || selection_tool_key(event, true)) {
        return;
    }
    if (key == Qt::Key_Space && !repeat) {
        // During a shape drag Space moves the whole shape instead of arming a pan. The origin
        // recorded here is what the next mouse move measures its shift from.
        if (pointer_.shape_drag_active) {
            pointer_.repositioning = true;
            pointer_.reposition_origin = document_position(pointer_.last_pointer);
            setCursor(Qt::SizeAllCursor);
        } else {
            spacebar_held_ = true;
            setCursor(Qt::OpenHandCursor);
        }
        return;
    }
    if (handle_opacity_digit_key(key, modifiers, repeat)) {
        return;
    }
    std::optional<QPoint> const offset = nudge_offset(*event);
    if (offset && (warp_.active || pointer_drag_running())) {
        // The layers stay where a warp or a running drag found them: the
        // gesture's end works from their place at its start.
        return;
    }
    // Only the first press moves the layers. Auto-repeats skip this block and go to QWidget.
    if (offset && !repeat) {
        std::vector<std::uint64_t> const ids = movable_layer_ids();
        // With nothing to move, a position lock is explained to the user; otherwise the key goes
        // on to the base class.
        if (ids.empty()) {
            if (active_layer_locks_position()) {
                show_layer_position_locked_message();
                return;
            }
            event->ignore();
            QWidget::keyPressEvent(event);
            return;
        }
        begin_processing_operation(QString());
        tick_processing_operation();
        // Taken before the move, so that the controls can be refreshed at their old place as well
        // as the new one.
        std::optional<QRectF> const frame_before = move_transform_controls_rect();
        QRegion const region = move_active_layer_by(*offset);
        if (!region.isEmpty()) {
            document_changed_effect_bounds(region);
        }
        // The Move tool's frame and handles reach past the layer and the
        // document, where the change's repaint does not.
        update_move_transform_controls_dirty(frame_before);
        end_processing_operation();
        return;
    }
    event->ignore();
    QWidget::keyPressEvent(event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event)
{
    bool const repeat = event->isAutoRepeat();
    if (selection_tool_key(event, false)) {
        event->accept();
        return;
    }
    // Auto-repeat sends releases as well as presses; acting on those would end the pan while Space
    // is still down. Both flags are cleared because the press may have set either one.
    if (event->key() == Qt::Key_Space && !repeat) {
        spacebar_held_ = false;
        pointer_.repositioning = false;
        set_tool(tool_);
        event->accept();
        return;
    }
    if (pointer_.shape_drag_active && !pointer_.repositioning && !repeat
        && (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Alt)) {
        (event->key() == Qt::Key_Shift ? pointer_.shape_square : pointer_.shape_from_centre) = false;
        update();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool CanvasWidget::event(QEvent* event)
{
    // The sender keeps ownership of the event and may destroy it after this call, so the queue
    // holds a clone. Returning true stops further handling for now.
    if (processing_.waiting && is_deferred_input(event->type())) {
        // The window system's input already waits outside; input sent or
        // posted straight to the canvas waits here.
        deferred_input_.push_back(std::unique_ptr<QEvent>(event->clone()));
        return true;
    }
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of firing
    // a matching shortcut. The conditions mirror those in keyPressEvent(), so a key claimed here
    // finds its handler there.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool const removal = (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if ((removal && (magnetic_.open || (!aids_.guides_locked && has_selected_guides())))
            || keeps_removal_key(*key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture value is a change in scale, so 0.1 zooms by a factor of 1.1 and -0.1 by
            // 0.9.
            zoom_at_widget_point(gesture->position(), 1.0 + gesture->value());
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Only watches: it ends in the base class filter, which returns false, so the watched object still
// gets its key.
bool CanvasWidget::eventFilter(QObject* watched, QEvent* event)
{
    bool const key_event = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key_event && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool const modifier_key = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Alt;
        // A running selection drag keeps the mode it was pressed with; Shift
        // and Alt then shape the drag rather than choose a mode.
        SelectionToolState const& s = selection_tools_;
        bool const selection_drag = s.marquee_active || s.lasso_active || s.move_active || s.quick_select_active
            || magnetic_.open;
        if (modifier_key && !key->isAutoRepeat() && !spacebar_held_ && !panning_ && !selection_drag) {
            Qt::KeyboardModifier const bit = key->key() == Qt::Key_Shift ? Qt::ShiftModifier : Qt::AltModifier;
            Qt::KeyboardModifiers modifiers = key->modifiers();
            // The modifiers reported with a modifier's own key event may not include that key's
            // new state. The bit is therefore set on press and cleared on release, while the other
            // modifiers stay as reported.
            modifiers.setFlag(bit, event->type() == QEvent::KeyPress);
            bool const alt = (modifiers & Qt::AltModifier) != 0;
            if (tool_ == CanvasTool::Zoom) {
                if (key->key() == Qt::Key_Alt) {
                    if (zoom_box_active_) {
                        update();
                    } else {
                        apply_zoom_cursor(alt);
                    }
                }
            } else if (key->key() == Qt::Key_Alt && tool_uses_alt_left_for_color_pick(tool_)
                && !pointer_.stroke_in_progress && !pointer_.shape_drag_active) {
                // The override exists for this one cursor update only and is reset straight after.
                pointer_.alt_override = alt;
                update_tool_cursor();
                pointer_.alt_override.reset();
            } else if (is_selection_tool(tool_)) {
                SelectionMode const mode = selection_operation(modifiers);
                apply_selection_cursor_for_mode(mode);
                if (selection_mode_changed_callback_) {
                    selection_mode_changed_callback_(mode);
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmor::ui
