/*
 * Turns a button press into the start of one gesture and covers double-clicks and the pointer
 * entering or leaving. A press is offered first to the ruler menu, pen buttons, brush adjustment,
 * panning and read gestures, which need no edit. Then come the edit lock, guides and colour
 * picking, open transforms and at last the tool itself. Most branches set a flag or call a starter
 * whose work the move and release handlers go on with. Tools that change pixels call begin_edit()
 * first and start nothing if it returns false.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_metadata_flags.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/input/text_press_hit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

namespace velmor::ui {

namespace {

// Given all the held buttons, not just the new one, so a left press while the middle button is
// down also pans instead of painting.
bool pans_with_any_tool(Qt::MouseButtons buttons)
{
    return (buttons & (Qt::RightButton | Qt::MiddleButton)) != 0;
}

bool refused_on_channel_view(CanvasTool tool)
{
    return tool == CanvasTool::Move || tool == CanvasTool::CloneStamp || tool == CanvasTool::Smudge
        || tool == CanvasTool::Type;
}

bool is_painting_tool(CanvasTool tool)
{
    return tool == CanvasTool::Brush || tool == CanvasTool::CloneStamp || tool == CanvasTool::Smudge
        || tool == CanvasTool::Eraser;
}

// Painting tools may start outside the document too, but they are let through separately and only
// for the left button.
bool may_start_outside(CanvasTool tool)
{
    return is_selection_tool(tool) || tool == CanvasTool::Zoom;
}

QPoint rounded_to_pixel(QPointF point)
{
    return QPoint(static_cast<int>(std::round(point.x())), static_cast<int>(std::round(point.y())));
}

} // namespace

// Swaps in the Eraser for a single input when the pen's eraser end is in use, leaving tool_ as the
// user chose it. Only Brush, Clone Stamp and Smudge are swapped. The result depends on the current
// pen sample, so it must be asked for while that sample is set.
CanvasTool CanvasWidget::effective_tool_for_input() const
{
    bool const eraser_end = pen_.current && pen_.settings.enabled && pen_.settings.use_eraser_tip
        && pen_.current->pointer_kind == 2;
    if (eraser_end && (tool_ == CanvasTool::Brush || tool_ == CanvasTool::CloneStamp || tool_ == CanvasTool::Smudge)) {
        return CanvasTool::Eraser;
    }
    return tool_;
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    QPoint const point = rounded_to_pixel(event->position());
    QPoint const global = rounded_to_pixel(event->globalPosition());
    Qt::MouseButton const button = event->button();
    Qt::MouseButtons const buttons = event->buttons();
    Qt::KeyboardModifiers const modifiers = event->modifiers();
    if (!pen_.delivering) {
        pen_.current.reset();
    }
    // A pan with the right or middle button leaves the keys with the
    // canvas's own child that has them (an open text edit goes on).
    bool const keys_stay_on_child = (button == Qt::RightButton || button == Qt::MiddleButton)
        && QApplication::focusWidget() != nullptr && isAncestorOf(QApplication::focusWidget());
    if (!keys_stay_on_child) {
        setFocus(Qt::MouseFocusReason);
    }
    pointer_.last_pointer = point;
    emit_info_for_widget_position(point);

    // Must come before the pan test further down, which would otherwise take each right press.
    if (button == Qt::RightButton && widget_position_in_ruler(point)) {
        event->accept();
        show_ruler_unit_menu(global);
        return;
    }
    // A pen drag whose button has come up, or that meets a left press, is closed before anything
    // new starts, so two gestures do not overlap.
    if (pen_.drag_button != Qt::NoButton && ((buttons & pen_.drag_button) == 0 || button == Qt::LeftButton)) {
        pen_.drag_button = Qt::NoButton;
        end_zoom_drag();
    }
    bool const alt = (modifiers & Qt::AltModifier) != 0;
    // Recognizes a pen's side button that arrives as a plain mouse press: no pen event is being
    // delivered, but a pen was near a short while ago. Alt, Space and running strokes or shapes
    // keep their usual meaning.
    bool const barrel = !pen_.delivering && pen_.settings.enabled && !pointer_.stroke_in_progress
        && !pointer_.shape_drag_active && !spacebar_held_ && !alt
        && (button == Qt::MiddleButton || button == Qt::RightButton) && pen_recently_in_proximity();
    bool pen_pans = false;
    if (barrel) {
        event->accept();
        // A second side button is swallowed while the first still drags.
        if (pen_.drag_button != Qt::NoButton) {
            return;
        }
        PenButtonAction const action = pen_action_for_button(button);
        if (action == PenButtonAction::Pan) {
            // Panning does not return here but joins the shared pan branch below.
            pen_pans = true;
        } else if (action == PenButtonAction::Zoom) {
            // Remembering the button is how the move and release handlers recognize this drag and
            // know when it ends.
            pen_.drag_button = button;
            begin_zoom_drag(event->position());
            return;
        } else {
            pen_.drag_button = button;
            // Starts from the last pen sample so that values the mouse event lacks are carried
            // over. With no such sample, full pressure and a device id of -1 stand in. Position,
            // buttons and modifiers come from this event in either case.
            PenInputSample sample = pen_.last.value_or(PenInputSample{});
            if (!pen_.last) {
                sample.pressure = 1.0f;
                sample.device_id = -1;
            }
            sample.widget_position = event->position();
            sample.document_position = document_position_f(event->position());
            sample.button = button;
            sample.buttons = buttons;
            sample.modifiers = modifiers;
            perform_pen_button_action(action, sample);
            return;
        }
    }
    // Also has to precede the pan test, since a right press pans with any tool.
    if (button == Qt::RightButton && alt && tool_supports_brush_adjust_drag(tool_) && !pointer_.stroke_in_progress
        && !spacebar_held_ && !panning_ && !pointer_.shape_drag_active && document_ != nullptr) {
        event->accept();
        begin_brush_adjust_drag(point, pen_.delivering);
        return;
    }
    if (pen_pans || spacebar_held_ || tool_ == CanvasTool::Pan || pans_with_any_tool(buttons)) {
        // If the pan does not begin, the event is left unaccepted but still goes no further here.
        if (begin_pan_at_global_position(global)) {
            event->accept();
        }
        return;
    }
    // Placed before the edit lock, so reading works on a locked canvas. A press outside the
    // document is used up without starting a gesture.
    if (read_interaction_ && button == Qt::LeftButton) {
        event->accept();
        QPoint const document_point = document_position(point);
        if (!document_contains(document_point)) {
            return;
        }
        pointer_.read_gesture_active = true;
        // The grab keeps moves and the release coming when the pointer leaves the canvas. Each way
        // of ending the gesture has to release it again.
        grabMouse();
        send_read_gesture(point, global, modifiers, 0);
        return;
    }
    if (document_ == nullptr) {
        return;
    }
    // The Zoom tool passes because it changes only the view.
    if (edit_locked_ && tool_ != CanvasTool::Zoom) {
        show_edit_locked_message();
        event->accept();
        return;
    }
    // Pressing on a ruler pulls out a new guide, whichever tool is chosen.
    if (button == Qt::LeftButton && widget_position_in_ruler(point)) {
        begin_new_guide_drag(point);
        event->accept();
        return;
    }
    QPoint const document_point = document_position(point);
    QPointF const document_point_f = document_position_f(event->position());
    // From here on, t is the tool that will paint and tool_ the one selected. They differ only for
    // the pen's eraser end, and mixing them up would give that end the wrong tool or refusal.
    CanvasTool const t = effective_tool_for_input();
    if (button == Qt::LeftButton && quick_mask_.active && tool_refused_on_mask_targets(t)) {
        show_status(quick_mask_tool_refusal());
        return;
    }
    if (button == Qt::LeftButton && edit_target_ == LayerEditTarget::SmartFilterMask && tool_refused_on_mask_targets(t)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "This tool is unavailable while editing a Smart Filter mask"));
        return;
    }
    if (button == Qt::LeftButton) {
        // An open transform's own box and handles come before the guides
        // that cross them: a drag there moves the layer, not the guide.
        bool const on_transform = (free_transform_.active && transform_handle_at(point) != TransformHandle::None)
            || (warp_.active && warp_handle_at(point) >= 0);
        // A value of -1 stands for no guide.
        int const guide = on_transform ? -1 : guide_at_widget_position(point);
        // The Move tool grabs guides directly; with other tools Ctrl is needed.
        if (guide >= 0 && (tool_ == CanvasTool::Move || (modifiers & Qt::ControlModifier) != 0)) {
            begin_guide_drag(guide, point);
            event->accept();
            return;
        }
        // A left press that grabs no guide drops the guide selection, so Backspace and Delete stop
        // removing guides.
        clear_guide_selection();
        if (tool_ == CanvasTool::Eyedropper || (alt && tool_uses_alt_left_for_color_pick(tool_))) {
            begin_color_pick(point, global);
            event->accept();
            return;
        }
        // Tested after guides and colour picking, which therefore still work while a channel is
        // viewed.
        bool const channel_view = edit_target_ == LayerEditTarget::DocumentChannel || is_component_target(edit_target_);
        if (channel_view && refused_on_channel_view(t)) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "This tool is unavailable while viewing a document channel"));
            return;
        }
    }
    if (button == Qt::LeftButton && (warp_press(point, document_point_f) || free_transform_press(point, document_point_f))) {
        event->accept();
        return;
    }
    // Relies on the order of TransformHandle: the grips must come after Move, and None must not,
    // or a press on empty space would pass for a grabbed handle.
    bool const on_controls_handle = tool_ == CanvasTool::Move
        && static_cast<int>(move_transform_controls_handle_at(point)) > static_cast<int>(TransformHandle::Move);
    // A stroke may begin beside the document and run into it, and a grip may lie beyond the edge.
    // Any other outside press ends here and takes the transform controls off their layer.
    if (!document_contains(document_point) && !(button == Qt::LeftButton && is_painting_tool(t)) && !may_start_outside(tool_)
        && !on_controls_handle) {
        set_move_transform_controls_layer(std::nullopt);
        return;
    }
    if (button != Qt::LeftButton) {
        return;
    }
    event->accept();
    // Shift asks for a line from the end of the previous stroke, so there has to have been one.
    bool const shift_line = (modifiers & Qt::ShiftModifier) != 0 && pointer_.has_previous_stroke_end && is_painting_tool(t);
    // The reasons to refuse are checked first and begin_edit() last, so a refused press or one
    // that only sets the source opens no edit.
    if (t == CanvasTool::CloneStamp) {
        if (editing_grayscale_target()) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Clone is unavailable while editing a grayscale channel"));
        } else if (alt) {
            set_clone_source(document_point);
        } else if (!clone_source_) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Alt-click to set a clone source"));
        } else if (begin_edit(QCoreApplication::translate("velmor::ui::CanvasWidget", "Clone stamp"))) {
            start_stroke(t, document_point, document_point_f, shift_line);
        }
        return;
    }
    if (tool_ == CanvasTool::Move) {
        // A grabbed handle of the Move tool's controls opens a free transform
        // with that handle held.
        if (!grab_move_transform_controls_handle(point, document_point_f)) {
            move_press(point, document_point);
        }
        return;
    }
    if (is_selection_tool(tool_) && selection_tool_press(point, document_point, modifiers)) {
        return;
    }
    if (tool_ == CanvasTool::Type) {
        // Pressing on an existing text layer opens it instead of starting a box, unless its pixels
        // are locked.
        if (Layer const* text
            = document_ != nullptr ? text_layer_opened_by_type_press(document_->layers(), document_point) : nullptr) {
            if (layer_effectively_locks_image_pixels(*text)) {
                show_layer_pixels_locked_message();
                return;
            }
            activate_layer(*text);
            if (text_requested_callback_) {
                text_requested_callback_(document_point, QRect());
            }
            update();
            return;
        }
        pointer_.text_box_active = true;
        // Both ends start at one point, so a release without movement gives a box below the
        // minimum size and is taken as a click.
        pointer_.text_start = pointer_.text_end = snapped_document_point(document_point);
        update();
        return;
    }
    switch (tool_) {
    case CanvasTool::Fill:
        if (begin_edit(QCoreApplication::translate("velmor::ui::CanvasWidget", "Fill"))) {
            // Kept in a variable because it decides both the begin and the end call, which must
            // stay paired around the fill.
            bool const operation = edit_target_ != LayerEditTarget::SmartFilterMask;
            if (operation) {
                begin_processing_operation(QString());
            }
            QRect const filled = flood_fill(document_point);
            if (operation) {
                end_processing_operation();
            }
            // begin_edit() has already opened an edit, so a fill that changes nothing must still
            // be closed, by way of end_stroke_without_region().
            if (!filled.isEmpty()) {
                active_edit_target_changed_impl(QRegion(filled), DocumentChangeReason::Edit);
            } else {
                end_stroke_without_region();
            }
        }
        return;
    case CanvasTool::Zoom:
        // The press may lie outside the document, so the start is clamped to it before the box
        // opens.
        zoom_box_start_ = zoom_box_end_ = clamped_document_point(*document_, document_point);
        zoom_box_active_ = true;
        emit_info_for_widget_position(point);
        update();
        return;
    case CanvasTool::Gradient:
    case CanvasTool::Line:
    case CanvasTool::Rectangle:
    case CanvasTool::Ellipse: {
        // Returning before any flag is set means a refused edit leaves no drag for the move
        // handler to continue.
        if (!begin_edit(tool_ == CanvasTool::Gradient ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Gradient") : QCoreApplication::translate("velmor::ui::CanvasWidget", "Shape"))) {
            return;
        }
        bool const box = tool_ == CanvasTool::Rectangle || tool_ == CanvasTool::Ellipse;
        pointer_.shape_start = pointer_.shape_end = snapped_document_point(document_point);
        pointer_.shape_drag_active = true;
        clear_brush_stroke_tracking();
        // If this were still true from an earlier drag, the first move would shift the new shape
        // instead of stretching it.
        pointer_.repositioning = false;
        pointer_.shape_square = box && (modifiers & Qt::ShiftModifier) != 0;
        pointer_.shape_from_centre = box && alt;
        update();
        return;
    }
    default:
        break;
    }
    // Uses t, so a Brush press with the pen's eraser end begins an erase with its own edit name.
    if (t == CanvasTool::Brush || t == CanvasTool::Eraser) {
        if (begin_edit(t == CanvasTool::Brush ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Brush stroke") : QCoreApplication::translate("velmor::ui::CanvasWidget", "Erase"))) {
            start_stroke(t, document_point, document_point_f, shift_line);
        }
        return;
    }
    if (t == CanvasTool::Smudge) {
        if (editing_grayscale_target()) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Smudge is unavailable while editing a grayscale channel"));
        } else if (begin_edit(QCoreApplication::translate("velmor::ui::CanvasWidget", "Smudge"))) {
            start_stroke(t, document_point, document_point_f, shift_line);
        }
    }
}

// Qt sends the second press of a double-click here instead of to mousePressEvent(). The base class
// version calls mousePressEvent(), so forwarding an unused double-click makes it act as a normal
// press, and two quick clicks with a brush both paint.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (edit_locked_) {
        show_edit_locked_message();
        return;
    }
    bool const left = event->button() == Qt::LeftButton;
    if (left && quick_mask_.active && tool_refused_on_mask_targets(tool_)) {
        show_status(quick_mask_tool_refusal());
        return;
    }
    if (left && edit_target_ == LayerEditTarget::SmartFilterMask && tool_refused_on_mask_targets(tool_)) {
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "This tool is unavailable while editing a Smart Filter mask"));
        return;
    }
    if (left && magnetic_.open) {
        // Alt reverses the argument: a plain double-click passes true, one with Alt passes false.
        finish_magnetic_lasso((event->modifiers() & Qt::AltModifier) == 0);
        event->accept();
        return;
    }
    QPoint const widget = rounded_to_pixel(event->position());
    QPoint const document_point = document_position(widget);
    if (!left || !document_contains(document_point)) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Activates the layer before asking for text, so the callback runs with that layer already
    // chosen. The null rectangle is the same one a single click sends.
    auto edit_text = [this, document_point](Layer const& text) {
        activate_layer(text);
        if (text_requested_callback_) {
            text_requested_callback_(document_point, QRect());
        }
    };
    if (free_transform_.active) {
        // A double-click on the box of a transformed text layer applies the
        // transform and edits the text; anything else leaves the box alone.
        std::optional<std::uint64_t> const id = free_transform_.layer_id;
        Layer const* layer = id && document_ != nullptr ? document_->find_layer(*id) : nullptr;
        if (layer != nullptr && layer_is_text(*layer) && transform_handle_at(widget) != TransformHandle::None) {
            finish_free_transform();
            if (Layer const* text = document_->find_layer(*id)) {
                edit_text(*text);
            }
        }
        // Accepted even when nothing was edited, so a double-click during a transform does not
        // become a new press.
        event->accept();
        return;
    }
    if (Layer const* text = topmost_text_layer_at(document_point)) {
        edit_text(*text);
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CanvasWidget::enterEvent(QEnterEvent* event)
{
    refresh_tool_cursor();
    QWidget::enterEvent(event);
}

// Clears what the canvas draws only while the pointer is over it.
void CanvasWidget::leaveEvent(QEvent* event)
{
    clear_move_hover_outline();
    if (outline_.hovering) {
        // The overlay test and the rectangle are both read before hovering is cleared, as the old
        // outline's place is needed to erase it.
        bool const overlay = brush_outline_uses_overlay();
        QRect const last = brush_hover_outline_rect();
        outline_.hovering = false;
        if (overlay) {
            // Repaints two extra pixels on each side of the outline's rectangle.
            update(last.adjusted(-2, -2, 2, 2));
        }
    }
    QWidget::leaveEvent(event);
}

} // namespace velmor::ui
