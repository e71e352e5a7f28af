/*
 * Turns pointer and key events of the selection tools into edits of the selection. Except for the
 * magnetic lasso, which is handed to its own methods, a press captures the selection into
 * edit_base and then either starts a drag or, for the magic wand, finishes at once. Moves and
 * releases choose their branch by the drag flags, not by the current tool. A release builds the
 * final shape, passes edit_base to the history and then empties it, in that order. A marquee in
 * New mode changes the selection live, while the other modes wait for the release.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/selection/selection_geometry.h"

#include <QCoreApplication>
#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>

namespace velmor::ui {

namespace {

bool is_marquee(CanvasTool tool)
{
    return tool == CanvasTool::Marquee || tool == CanvasTool::EllipticalMarquee;
}

QString marquee_label(CanvasTool tool)
{
    return tool == CanvasTool::Marquee ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Rectangular Marquee")
                                       : QCoreApplication::translate("velmor::ui::CanvasWidget", "Elliptical Marquee");
}

} // namespace

// Adds the horizontal and vertical distance from the press, in widget pixels, so zoom has no
// effect. With a drag distance of 10, an offset of (4, 5) is a click and (5, 5) is a drag. Just
// the end point counts: a long drag that returns to its start is a click too.
bool CanvasWidget::selection_click(QPoint widget) const
{
    QPoint const d = widget - selection_tools_.press_widget;
    return std::abs(d.x()) + std::abs(d.y()) < QApplication::startDragDistance();
}

// Shift has two jobs: held at the press over an existing selection it chooses the combine mode,
// later it makes the marquee square. shift_latch marks the first case and holds square off until
// an event without Shift sets release_latch. So press with Shift gives square false, letting go
// sets the latch, and Shift again gives square true. Without a selection at the press, shift_latch
// is false and Shift squares from the first move.
void CanvasWidget::update_selection_square_constraint(Qt::KeyboardModifiers modifiers)
{
    SelectionToolState& s = selection_tools_;
    if ((modifiers & Qt::ShiftModifier) != 0) {
        s.square = !(s.shift_latch && !s.release_latch);
    } else {
        s.release_latch = true;
        s.square = false;
    }
}

// Rebuilds the live marquee when a key, not the pointer, changed its shape. The two corner points
// stay as they are. During a reposition it does nothing, since the next move sets both corners
// anyway.
void CanvasWidget::refresh_active_marquee_selection()
{
    SelectionToolState const& s = selection_tools_;
    if (!s.marquee_active || s.repositioning) {
        return;
    }
    if (s.combine_mode == SelectionMode::New) {
        combine_selection_from_region(marquee_selection_region(s.marquee_start, s.marquee_current));
    }
    emit_info_for_widget_position(pointer_.last_pointer);
    update();
}

// Shift and Alt rule out a move because they ask for a combine mode, and so does a current mode
// other than New: a press inside the selection then starts a new shape. The hit test uses the
// region, not the coverage in the mask.
bool CanvasWidget::can_move_selection_at(QPoint point, Qt::KeyboardModifiers modifiers) const
{
    bool const tool_moves = is_marquee(tool_) || tool_ == CanvasTool::Lasso;
    return tool_moves && !selection_region_.isEmpty() && (modifiers & (Qt::ShiftModifier | Qt::AltModifier)) == 0
        && selection_tools_.current_mode == SelectionMode::New && selection_region_.contains(point);
}

// The delta is the whole distance from the press and is applied to the snapshot, not to the
// current selection, so repeated calls do not add up: deltas of (3, 0) and then (5, 0) leave the
// selection 5 pixels to the right, not 8. For a soft selection the region and the mask's rectangle
// must shift together; the mask's pixels stay as they are.
void CanvasWidget::apply_selection_move(QPoint delta)
{
    SelectionSnapshot const& base = selection_tools_.edit_base;
    if (base.mask.isNull()) {
        set_selection_from_region(base.region.translated(delta));
    } else {
        set_selection_from_mask(base.region.translated(delta), base.mask_rect.translated(delta), base.mask);
    }
    setCursor(Qt::SizeAllCursor);
    emit_info_for_widget_position(pointer_.last_pointer);
    update();
}

// Unlike a drag, each nudge starts from the current selection and records its own history entry,
// so ten nudges add up and make ten records.
void CanvasWidget::nudge_selection(QPoint delta)
{
    if (selection_region_.isEmpty()) {
        return;
    }
    // Must be captured before the set calls below replace the region and the mask.
    SelectionSnapshot const before = capture_selection_snapshot();
    if (selection_tools_.mask.isNull()) {
        set_selection_from_region(selection_region_.translated(delta));
    } else {
        set_selection_from_mask(
            selection_region_.translated(delta), selection_tools_.mask_rect.translated(delta), selection_tools_.mask);
    }
    emit_info_for_widget_position(pointer_.last_pointer);
    update();
    record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Move Selection"), before, true);
}

// Returns false for tools that are not handled here, so the caller can try something else. The
// order of the tests matters: moving the selection is tried before a combine mode is chosen, and
// the marquee is what remains at the end.
bool CanvasWidget::selection_tool_press(QPoint widget, QPoint document_point, Qt::KeyboardModifiers modifiers)
{
    SelectionToolState& s = selection_tools_;
    if (tool_ == CanvasTool::MagneticLasso) {
        return magnetic_lasso_press(widget, document_point, modifiers);
    }
    if (!is_marquee(tool_) && tool_ != CanvasTool::Lasso && tool_ != CanvasTool::MagicWand
        && tool_ != CanvasTool::QuickSelect) {
        return false;
    }
    // Kept for selection_click, which compares the release with it.
    s.press_widget = widget;
    aids_.selection_edges_visible = true;
    // Passes just for the marquees and the lasso, so the wand and quick select start a new edit
    // even inside the selection.
    if (can_move_selection_at(document_point, modifiers)) {
        s.move_active = true;
        s.move_press_document = document_point;
        // Stays unchanged through the drag: apply_selection_move offsets it and the release hands
        // it to the history.
        s.edit_base = capture_selection_snapshot();
        s.combine_mode = SelectionMode::New;
        setCursor(Qt::SizeAllCursor);
        update();
        return true;
    }
    s.combine_mode = selection_operation(modifiers);
    s.edit_base = capture_selection_snapshot();
    s.edit_base.quick_mask.reset();
    if (tool_ == CanvasTool::QuickSelect) {
        // Quick select has no Intersect; the mode is switched to Add before the stroke begins.
        if (s.combine_mode == SelectionMode::Intersect) {
            s.combine_mode = SelectionMode::Add;
        }
        begin_quick_select_stroke(document_point);
        emit_info_for_widget_position(widget);
        update();
        return true;
    }
    // The wand is complete on the press. It raises no drag flag, so the history entry is made here
    // and the base is emptied right after it.
    if (tool_ == CanvasTool::MagicWand) {
        begin_processing_operation(QString());
        magic_wand_select(document_point);
        end_processing_operation();
        record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Magic Wand"), selection_snapshot_before_edit(), false);
        s.edit_base = SelectionSnapshot{};
        return true;
    }
    if (tool_ == CanvasTool::Lasso) {
        s.lasso_active = true;
        s.lasso_points.clear();
        s.lasso_points.append(clamped_document_point(*document_, document_point));
        update();
        return true;
    }
    bool const shift = (modifiers & Qt::ShiftModifier) != 0;
    bool const alt = (modifiers & Qt::AltModifier) != 0;
    s.marquee_active = true;
    s.repositioning = false;
    s.marquee_start = s.marquee_current = snapped_document_point(document_point);
    // Set just when Shift was held over an existing selection; see
    // update_selection_square_constraint for how it delays the square.
    s.shift_latch = shift && !selection_region_.isEmpty();
    s.release_latch = false;
    s.square = false;
    // Alt draws from the centre if nothing is selected at the press. It is decided once here; the
    // move and key handlers leave it alone.
    s.from_centre = alt && selection_region_.isEmpty();
    if (s.combine_mode == SelectionMode::New) {
        combine_selection_from_region(marquee_selection_region(s.marquee_start, s.marquee_current));
    }
    emit_info_for_widget_position(widget);
    update();
    return true;
}

// The open magnetic lasso comes first and needs no drag flag. False means that no selection drag
// is running and the move is free for other uses.
bool CanvasWidget::selection_tool_move(QPoint widget, QPoint document_point, Qt::KeyboardModifiers modifiers)
{
    SelectionToolState& s = selection_tools_;
    if (magnetic_.open) {
        extract_magnetic_live_path(clamped_document_point(*document_, document_point), true);
        cool_magnetic_live_path();
        pointer_.last_pointer = widget;
        update();
        return true;
    }
    if (s.quick_select_active) {
        extend_quick_select_stroke(document_point);
        emit_info_for_widget_position(widget);
        return true;
    }
    if (s.move_active) {
        // Stored before the call, because apply_selection_move reports the info for last_pointer.
        pointer_.last_pointer = widget;
        apply_selection_move(document_point - s.move_press_document);
        return true;
    }
    if (s.lasso_active) {
        QPoint const point = clamped_document_point(*document_, document_point);
        // Several pointer moves can fall on one document point when zoomed in; repeats would add
        // nothing to the outline.
        if (s.lasso_points.isEmpty() || s.lasso_points.last() != point) {
            s.lasso_points.append(point);
        }
        update();
        return true;
    }
    if (!s.marquee_active) {
        return false;
    }
    if (s.repositioning) {
        // Both corners get the same offset, so the size cannot change: corners (10, 10) and (30,
        // 20) with d = (5, 0) become (15, 10) and (35, 20). The offset is measured from the
        // corners saved when Space went down, not from the last move, so snapping does not build
        // up.
        QPoint const delta = document_point - s.reposition_origin;
        QRect const r0 = marquee_selection_rect(s.reposition_start, s.reposition_current);
        QPoint const d = snapped_rect_delta(r0, delta);
        s.marquee_start = s.reposition_start + d;
        s.marquee_current = s.reposition_current + d;
    } else {
        update_selection_square_constraint(modifiers);
        s.marquee_current = snapped_marquee_current_point(s.marquee_start, document_point);
    }
    if (s.combine_mode == SelectionMode::New) {
        combine_selection_from_region(marquee_selection_region(s.marquee_start, s.marquee_current));
    }
    emit_info_for_widget_position(widget);
    update();
    return true;
}

// Each branch lowers its own flag or finishes its stroke, and a release without a running drag
// returns false. The history call has to come before edit_base is emptied.
bool CanvasWidget::selection_tool_release(QPoint widget, QPoint document_point, Qt::KeyboardModifiers modifiers)
{
    SelectionToolState& s = selection_tools_;
    (void)modifiers;
    if (s.quick_select_active) {
        extend_quick_select_stroke(document_point);
        finish_quick_select_stroke();
        emit_info_for_widget_position(widget);
        update();
        return true;
    }
    if (s.move_active) {
        s.move_active = false;
        if (!selection_click(widget)) {
            apply_selection_move(document_point - s.move_press_document);
            record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Move Selection"), s.edit_base, true);
        } else {
            // A click inside the selection deselects. Moves shorter than the drag distance have
            // already shifted the selection, so it is restored before it is cleared.
            restore_selection_before_edit();
            clear_selection();
            record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Deselect"), s.edit_base, false);
        }
        s.edit_base = SelectionSnapshot{};
        refresh_info_display();
        update_tool_cursor();
        update();
        return true;
    }
    if (s.lasso_active) {
        s.lasso_active = false;
        if (selection_click(widget)) {
            restore_selection_before_edit();
            // A lasso click drops the selection in New mode; in the other modes the restored
            // selection stays.
            if (s.combine_mode == SelectionMode::New) {
                clear_selection();
            }
            record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Deselect"), s.edit_base, false);
        } else {
            QPoint const point = clamped_document_point(*document_, document_point);
            if (s.lasso_points.isEmpty() || s.lasso_points.last() != point) {
                s.lasso_points.append(point);
            }
            // Two points enclose no area, so the earlier selection is kept.
            if (s.lasso_points.size() < 3) {
                restore_selection_before_edit();
            } else if (s.feather_radius >= 1 || s.antialias) {
                QRect rect;
                QImage mask = lasso_selection_mask(s.lasso_points, rect);
                combine_selection_from_mask(rect, std::move(mask));
            } else {
                // The winding fill also fills parts that the outline circles twice, where an
                // odd-even fill would leave a hole. The shape is cut to the document.
                QRegion const shape = QRegion(s.lasso_points, Qt::WindingFill)
                                          .intersected(QRect(0, 0, document_->width(), document_->height()));
                combine_selection_from_region(shape);
            }
            record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Lasso"), s.edit_base, false);
        }
        s.edit_base = SelectionSnapshot{};
        s.lasso_points.clear();
        refresh_info_display();
        update();
        return true;
    }
    if (!s.marquee_active) {
        return false;
    }
    s.marquee_active = false;
    // A click deselects, with two exceptions: a fixed-size marquee is placed by a plain click, and
    // a marquee being moved with Space may end near its press point without being a click.
    if (!s.repositioning && s.marquee_style != MarqueeStyle::FixedSize && selection_click(widget)) {
        restore_selection_before_edit();
        if (s.combine_mode == SelectionMode::New) {
            clear_selection();
        }
        record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Deselect"), s.edit_base, false);
        s.edit_base = SelectionSnapshot{};
        s.from_centre = false;
        update();
        return true;
    }
    // If Space is still held, the corners from the last move are final. Otherwise the corner is
    // taken once more from the release point.
    if (!s.repositioning) {
        update_selection_square_constraint(modifiers);
        s.marquee_current = snapped_marquee_current_point(s.marquee_start, document_point);
    }
    s.repositioning = false;
    QRect const r = marquee_selection_rect(s.marquee_start, s.marquee_current);
    // A region holds whole pixels, so it will do just for hard edges: no feather, no rounded
    // corners and no antialiased ellipse. A plain rectangle lies on pixel borders and stays hard
    // even with antialiasing on.
    bool const hard = s.feather_radius == 0 && marquee_effective_corner_radius(r) <= 0.0
        && !(tool_ == CanvasTool::EllipticalMarquee && s.antialias);
    if (hard) {
        combine_selection_from_region(marquee_selection_region(s.marquee_start, s.marquee_current));
    } else {
        QRect rect;
        QImage mask = marquee_selection_mask(s.marquee_start, s.marquee_current, rect);
        combine_selection_from_mask(rect, std::move(mask));
    }
    record_selection_history(marquee_label(tool_), s.edit_base, false);
    s.edit_base = SelectionSnapshot{};
    s.from_centre = false;
    refresh_info_display();
    update();
    return true;
}

// Takes keys just while a magnetic lasso is open. Enter finishes it, passing true, or false with
// Alt held; other keys return false and go on to their usual use.
bool CanvasWidget::magnetic_lasso_key(QKeyEvent const& event)
{
    if (!magnetic_.open) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Escape:
        cancel_magnetic_lasso();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        pop_magnetic_anchor();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finish_magnetic_lasso((event.modifiers() & Qt::AltModifier) == 0);
        return true;
    default:
        return false;
    }
}

// Sees both key presses and releases. Space and Shift during a marquee need both; everything after
// the `!press` test acts on presses alone.
bool CanvasWidget::selection_tool_key(QKeyEvent* event, bool press)
{
    SelectionToolState& s = selection_tools_;
    int const key = event->key();
    bool const repeat = event->isAutoRepeat();
    // The branches below skip repeats, so a held Space or Shift is consumed here instead of being
    // returned as unhandled.
    if (repeat && s.marquee_active && (key == Qt::Key_Space || key == Qt::Key_Shift)) {
        return true;
    }
    if (!repeat && s.marquee_active && key == Qt::Key_Space) {
        if (press) {
            // Fixes the origin and both corners that selection_tool_move offsets. When Space is
            // let go the marquee stays where it was moved, and the next move resizes it again from
            // the shifted start.
            s.repositioning = true;
            s.reposition_origin = document_position(pointer_.last_pointer);
            s.reposition_start = s.marquee_start;
            s.reposition_current = s.marquee_current;
            setCursor(Qt::SizeAllCursor);
        } else {
            s.repositioning = false;
            update_tool_cursor();
        }
        return true;
    }
    if (!repeat && s.marquee_active && !s.repositioning && key == Qt::Key_Shift) {
        // The modifiers sent with the Shift key's own event may not show its new state on every
        // platform, so the flag is set from `press`.
        Qt::KeyboardModifiers modifiers = event->modifiers();
        modifiers.setFlag(Qt::ShiftModifier, press);
        update_selection_square_constraint(modifiers);
        refresh_active_marquee_selection();
        return true;
    }
    if (!press) {
        return false;
    }
    // Qt sets the keypad flag for keypad keys, and on macOS for the arrow keys as well; left in,
    // it would fail the exact comparisons below.
    Qt::KeyboardModifiers const modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!repeat && key == Qt::Key_A && modifiers == Qt::ControlModifier) {
        if (quick_mask_.active) {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select All is unavailable in Quick Mask mode"));
        } else {
            run_selection_command(QCoreApplication::translate("velmor::ui::CanvasWidget", "Select All"), [this] { select_all(); });
        }
        return true;
    }
    // A held arrow moves the selection once per repeat, as the keyboard
    // repeats it.
    bool const arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    bool const nudging_tool = is_marquee(tool_) || tool_ == CanvasTool::Lasso || tool_ == CanvasTool::MagneticLasso
        || tool_ == CanvasTool::MagicWand;
    // Shift is the one modifier let through, as it sets the step; any other leaves the arrow for
    // someone else. A running move also blocks the nudge, since its next step would overwrite it
    // from edit_base.
    if (arrow && nudging_tool && !selection_region_.isEmpty() && !s.move_active
        && edit_target_ != LayerEditTarget::SmartFilterMask && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // Shift+Left gives (-10, 0) and plain Up gives (0, -1), as y grows downwards.
        int const step = (modifiers & Qt::ShiftModifier) != 0 ? 10 : 1;
        QPoint const delta = key == Qt::Key_Left ? QPoint(-step, 0)
            : key == Qt::Key_Right               ? QPoint(step, 0)
            : key == Qt::Key_Up                  ? QPoint(0, -step)
                                                 : QPoint(0, step);
        nudge_selection(delta);
        return true;
    }
    return false;
}

// Locking edits ends the drags as they stand; a New marquee keeps its live
// result and nothing is recorded.
void CanvasWidget::end_selection_drags()
{
    SelectionToolState& s = selection_tools_;
    // With these flags down, the release that still follows finds none of these drags to finish.
    s.marquee_active = false;
    s.lasso_active = false;
    s.move_active = false;
    s.repositioning = false;
    s.from_centre = false;
    s.lasso_points.clear();
    cancel_quick_select_stroke();
    cancel_magnetic_lasso();
    s.edit_base = SelectionSnapshot{};
}

} // namespace velmor::ui
