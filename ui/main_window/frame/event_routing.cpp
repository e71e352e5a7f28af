// The window filters every event of the application: space-bar panning from
// anywhere, the pen cursor and hover tips, the on-canvas text editor's keys,
// the drag handles, moving the window by its menu bar, tab tear-off and file
// drops. The routes run in one fixed order; the first that consumes wins.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/helpers/combo_popup_width.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <optional>

namespace velmor::ui {

namespace {

// Sorts the application's events into the window's own behaviours before the watched objects
// receive them. eventFilter() asks one handler after another; true stops the event there, while
// false lets it go on to the later routes and in the end to its widget. Gestures that span several
// events, such as a held space bar, a pan or a pressed tab, keep their state in canvas_events_, so
// press, move and release branches must agree on it. The pan and pen cursors share Qt's one stack
// of override cursors and give way to each other. The closing methods put translated texts back
// into labels, combo boxes and language actions.
constexpr int tab_tear_off_distance = 24;

// Tests the type as well as the name, because callers static_cast the object to QTextEdit on the
// strength of this answer.
bool is_inline_text_editor(QObject const* object)
{
    return object != nullptr && object->objectName() == QLatin1String("inlineTextEditor")
        && qobject_cast<QTextEdit const*>(object) != nullptr;
}

// Guards a cast to QMouseEvent, so a type may be listed here only if Qt delivers it as that class.
bool is_mouse_event(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
        || type == QEvent::MouseButtonDblClick;
}

// A WindowDeactivate counts only when no window of the application is active afterwards. Going
// from the main window to one of its dialogs therefore does not break off a space-bar pan.
bool is_deactivation(QEvent const* event)
{
    return event->type() == QEvent::ApplicationDeactivate
        || (event->type() == QEvent::WindowDeactivate && QApplication::activeWindow() == nullptr);
}

// An unset property gives nullopt and not 0, which keeps "no layer yet" apart from a real id.
std::optional<std::uint64_t> editing_layer_id(QObject const* editor)
{
    QVariant const value = editor->property("velmor.editingLayerId");
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toULongLong();
}

} // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Once closing has begun, events pass untouched, so no route reaches for canvases or tabs that
    // are being taken down.
    if (closing_) {
        return false;
    }
    // 0. Combo box lists open wide enough to read every choice (consumes nothing).
    widen_combo_list_on_show(watched, event);
    // 1. Space-bar pan.
    if (handle_spacebar_canvas_pan_event(watched, event)) {
        return true;
    }
    // 2. The text editor's bold, italic, undo and redo keys beat the menu
    // shortcuts.
    if (event->type() == QEvent::ShortcutOverride && is_inline_text_editor(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Bold) || key->matches(QKeySequence::Italic) || key->matches(QKeySequence::Undo)
            || key->matches(QKeySequence::Redo)) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
            // firing the shortcut. That KeyPress then arrives at step 5.
            event->accept();
            return true;
        }
    }
    // 3. A canvas that takes the focus (a floating document clicked into)
    // becomes the active one.
    if (event->type() == QEvent::FocusIn) {
        auto* focused = qobject_cast<CanvasWidget*>(watched);
        // The event is not consumed, since the canvas still needs its focus. Comparing with
        // canvas_ avoids activating the active canvas again, and a canvas without a session is
        // left alone.
        if (focused != nullptr && focused != canvas_ && session_for_canvas(focused) != nullptr) {
            activate_document_canvas(focused);
        }
    }
    // 4. Pen cursor and hover tips.
    update_pen_cursor_override(watched, event);
    update_pen_hover_tooltip(watched, event);
    // 5. The text editor's own keys.
    if (event->type() == QEvent::KeyPress && is_inline_text_editor(watched)) {
        // A false result leaves the key to the editor, which is how ordinary typing gets through.
        if (handle_text_editor_key(static_cast<QTextEdit*>(watched), static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    // 6. The recent-files menus' context menu.
    if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && menu->property("velmor.recentFilesMenu").toBool()) {
        // The right press is swallowed so that the menu does not act on it; the context menu opens
        // on the release. The ContextMenu branch covers requests that come as an event of their
        // own, such as from the keyboard.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            show_recent_file_context_menu(menu, static_cast<QMouseEvent*>(event)->position().toPoint());
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            show_recent_file_context_menu(menu, static_cast<QContextMenuEvent*>(event)->pos());
            event->accept();
            return true;
        }
    }
    // 7. Drag handles of the layer buttons and of the dock column.
    if (handle_layer_action_button_drag_event(watched, event) || handle_right_dock_resize_event(watched, event)) {
        return true;
    }
    // 8. The wheel over the text editor zooms with Alt and never scrolls it.
    if (event->type() == QEvent::Wheel) {
        // A QTextEdit gets its wheel events on its viewport, which is a child, so the parent is
        // tried too. The handler receives the editor in both cases.
        QObject* editor = is_inline_text_editor(watched) ? watched
            : (watched->parent() != nullptr && is_inline_text_editor(watched->parent())) ? watched->parent()
                                                                                         : nullptr;
        if (editor != nullptr) {
            handle_text_editor_wheel(static_cast<QTextEdit*>(editor), static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        }
    }
    // 9.-11. The on-canvas text editor's overlay, the presses around it and
    // its resize handles.
    if (handle_text_editor_canvas_event(watched, event)) {
        return true;
    }
    // 12. Edge resizing of a frameless window (off with the native frame).
    if (handle_window_resize_event(watched, event)) {
        return true;
    }
    // 13. The menu bar doubles as a title bar.
    if (watched == menuBar() && handle_menu_bar_event(event)) {
        return true;
    }
    // 14. Tearing a document tab off the bar.
    if (watched == document_tabs()->tabBar() && handle_document_tab_bar_event(event)) {
        return true;
    }
    // 15. Files dropped on the tab area.
    if (watched == document_tabs()) {
        switch (event->type()) {
        case QEvent::Drop:
            return open_dropped_files(static_cast<QDropEvent*>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // The cast fits both cases because QDragEnterEvent derives from QDragMoveEvent.
            return accept_open_file_drag(static_cast<QDragMoveEvent*>(event));
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// An editor marked as finished counts as absent even while it is still a child of the canvas, so
// late events cannot commit or resize it a second time.
QTextEdit* MainWindow::unfinished_text_editor() const
{
    if (canvas_ == nullptr) {
        return nullptr;
    }
    // Only the canvas's own children are searched: this runs for every event
    // on the canvas, also while a child is being destroyed, when a deeper
    // search would walk the dying child's half-emptied list.
    auto* editor = canvas_->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor"), Qt::FindDirectChildrenOnly);
    return editor != nullptr && !editor->property("velmor.textEditorFinished").toBool() ? editor : nullptr;
}

// Asks in order: panning over the editor, its transform overlay, presses on the canvas around it,
// and last the resize handles. A false from one step lets the next one look.
bool MainWindow::handle_text_editor_canvas_event(QObject* watched, QEvent* event)
{
    // Every route here concerns the active canvas or a widget on it (the
    // editor and its handles are the canvas's children): the rest of the
    // application's events leave at once.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || canvas_ == nullptr || (widget != canvas_ && !canvas_->isAncestorOf(widget))) {
        return false;
    }
    QEvent::Type const type = event->type();
    QTextEdit* editor = unfinished_text_editor();
    // The descendants count too, because mouse events over the text go to the editor's viewport.
    // Panning comes before the overlay so that a right or middle press is settled first.
    if (editor != nullptr && (widget == editor || editor->isAncestorOf(widget)) && handle_text_editor_pan_event(event)) {
        return true;
    }
    if (editor != nullptr && handle_text_editor_transform_overlay_event(editor, event)) {
        return true;
    }
    if (widget == canvas_) {
        // A flag for one press: the next press, release or double click clears it. Only a left
        // press is consumed; another button clears the flag and is handled as usual.
        if (canvas_events_.swallow_next_canvas_press) {
            if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
                canvas_events_.swallow_next_canvas_press = false;
            } else if (type == QEvent::MouseButtonPress) {
                canvas_events_.swallow_next_canvas_press = false;
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    event->accept();
                    return true;
                }
            }
        }
        if (editor != nullptr) {
            if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                QPoint const at = static_cast<QMouseEvent*>(event)->position().toPoint();
                // The press came to the canvas and not to a handle, so the handles are searched by
                // position. They go first, because a press near the frame would otherwise end the
                // edit instead of resizing it.
                if (QWidget* handle = text_editor_resize_handle_at(editor, at)) {
                    return handle_text_editor_resize_event(handle, editor, event);
                }
                // The click that ends an edit is used up by it and does not also start the current
                // tool. If nothing was committed, the canvas gets the press.
                if (commit_active_text_editor()) {
                    event->accept();
                    return true;
                }
                return false;
            }
            if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
                // A resize that began with a press on the canvas keeps sending its moves and
                // release to the canvas, so the handle is found again by the name kept on the
                // editor. An empty name means no resize is running.
                QString const name = editor->property("velmor.activeTextResizeHandleName").toString();
                auto* handle = name.isEmpty() ? nullptr : canvas_->findChild<QWidget*>(name);
                if (handle != nullptr && handle->property("velmor.textResizeHandle").toBool()) {
                    return handle_text_editor_resize_event(handle, editor, event);
                }
            }
        }
        return false;
    }
    if (widget->property("velmor.textResizeHandle").toBool()) {
        // With no unfinished editor, an event on a handle is passed on instead of being resized
        // with a null editor.
        return editor != nullptr && handle_text_editor_resize_event(widget, editor, event);
    }
    return false;
}

bool MainWindow::handle_text_editor_pan_event(QEvent* event)
{
    // The right and middle buttons pan the canvas with every tool, over the
    // text editor too: there they never paste the X11 selection into the
    // text nor open the editor's own menu.
    Qt::MouseButton& panning = canvas_events_.text_editor_pan_button;
    auto pan_button = [](QMouseEvent const* mouse) {
        return mouse->button() == Qt::RightButton || mouse->button() == Qt::MiddleButton;
    };
    switch (event->type()) {
    case QEvent::ContextMenu:
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pan_button(mouse)) {
            return false;
        }
        // Only the first button starts a pan. A second one pressed meanwhile, or a press for which
        // the canvas declines to pan, is still consumed so that the editor does not see it.
        if (panning == Qt::NoButton && canvas_->begin_pan_at_global_position(mouse->globalPosition().toPoint())) {
            panning = mouse->button();
        }
        event->accept();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Without a running pan, moves must reach the editor, or dragging could not select text.
        if (panning == Qt::NoButton) {
            return false;
        }
        canvas_->pan_to_global_position(mouse->globalPosition().toPoint());
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pan_button(mouse)) {
            return false;
        }
        // Only the button that began the pan ends it. With the middle button panning, a right
        // click in between is swallowed and the pan goes on.
        if (mouse->button() == panning) {
            panning = Qt::NoButton;
            canvas_->end_pan();
        }
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

// True means the key was used. Return without Ctrl is not taken here, so it reaches the editor and
// breaks the line.
bool MainWindow::handle_text_editor_key(QTextEdit* editor, QKeyEvent* key)
{
    std::optional<std::uint64_t> const layer_id = editing_layer_id(editor);
    bool const command = key->modifiers().testFlag(Qt::ControlModifier);
    if (command && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        QPoint const origin(editor->property("velmor.documentTextX").toInt(), editor->property("velmor.documentTextY").toInt());
        commit_text_editor(editor, origin, layer_id);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        cancel_text_editor(editor, layer_id);
        return true;
    }
    // The window's Undo and Redo step through the open edit's own history.
    if (key->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    if (key->matches(QKeySequence::Redo)) {
        redo();
        return true;
    }
    if (key->matches(QKeySequence::Bold)) {
        if (auto* bold = findChild<QAbstractButton*>(QStringLiteral("textBoldButton"))) {
            // Sets the button and not the text format directly. Weights up to 500 count as not
            // bold: 400 switches bold on, 700 switches it off. Without the button the method falls
            // through to false and the editor receives the key.
            bold->setChecked(editor->currentCharFormat().fontWeight() <= 500);
            return true;
        }
    }
    if (key->matches(QKeySequence::Italic)) {
        if (auto* italic = findChild<QAbstractButton*>(QStringLiteral("textItalicButton"))) {
            italic->setChecked(!editor->currentCharFormat().fontItalic());
            return true;
        }
    }
    return false;
}

void MainWindow::handle_text_editor_wheel(QTextEdit* editor, QWheelEvent* wheel)
{
    // Pixel deltas come from devices that scroll finely, and angle deltas are the fallback. A
    // notch upward of (0, 120) gives 120 and a zoom factor of 1.1; the same notch turned sideways
    // by Alt, (120, 0), gives the same result.
    QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() : wheel->pixelDelta();
    int const amount = delta.y() != 0 ? delta.y() : delta.x();
    // X11 turns Alt+wheel into a horizontal wheel; the fallback to the
    // horizontal part catches that.
    if (amount != 0 && wheel->modifiers().testFlag(Qt::AltModifier) && canvas_ != nullptr) {
        // The pointer is over the editor, so its global position is mapped to the canvas to zoom
        // around the spot under it.
        QPointF const at = canvas_->mapFromGlobal(wheel->globalPosition());
        canvas_->zoom_at_widget_point(at, amount > 0 ? 1.1 : 0.9);
        refresh_document_info();
    }
    // Runs with or without Alt. Both bars go back to 0 with their signals blocked, so nothing
    // listening to them takes this for scrolling.
    for (QScrollBar* bar : {editor->horizontalScrollBar(), editor->verticalScrollBar()}) {
        QSignalBlocker const block(bar);
        bar->setValue(0);
    }
}

bool MainWindow::handle_menu_bar_event(QEvent* event)
{
    QMenuBar* bar = menuBar();
    // Presses on a menu title or on the window buttons must stay theirs; only the remaining part
    // of the bar acts as a title bar.
    auto on_empty_part = [this, bar](QPoint pos) {
        if (bar->actionAt(pos) != nullptr) {
            return false;
        }
        return window_resize_.window_chrome_controls == nullptr || !window_resize_.window_chrome_controls->geometry().contains(pos);
    };
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
        position_window_chrome_controls();
        // False, because the bar still has to do its own layout for the show or resize.
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !on_empty_part(mouse->position().toPoint())) {
            return false;
        }
        QPoint const global = mouse->globalPosition().toPoint();
        // Must come before the offset is computed, since restoring changes the frame geometry.
        // With the frame at (100, 50) and a press at (340, 60) the offset is (240, 10); a move to
        // (400, 90) then puts the window at (160, 80).
        if (isMaximized()) {
            restore_maximized_under_cursor(global);
        }
        canvas_events_.menu_bar_drag_offset = global - frameGeometry().topLeft();
        canvas_events_.menu_bar_dragging = true;
        // The window system moves the window where it can (X11, Wayland);
        // elsewhere the moves below do.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
            canvas_events_.menu_bar_dragging = false;
        }
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease:
        canvas_events_.menu_bar_dragging = false;
        return false;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !on_empty_part(mouse->position().toPoint())) {
            return false;
        }
        if (isMaximized()) {
            restore_window_from_maximize();
        } else {
            showMaximized();
        }
        event->accept();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The button state is checked besides the flag, so a release that went elsewhere does not
        // leave the window stuck to the pointer.
        if (!canvas_events_.menu_bar_dragging || !(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        if (!isMaximized() && !isFullScreen()) {
            move(mouse->globalPosition().toPoint() - canvas_events_.menu_bar_drag_offset);
        }
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

// Presses and releases are only noted and passed on, so the bar goes on selecting tabs by itself.
// The one event consumed is the move that tears a tab off.
bool MainWindow::handle_document_tab_bar_event(QEvent* event)
{
    QTabBar* bar = document_tabs()->tabBar();
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        canvas_events_.pressed_tab_index = -1;
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // tabAt() gives -1 beside the tabs, and the move branch reads that as nothing to tear
            // off.
            canvas_events_.pressed_tab_index = bar->tabAt(mouse->position().toPoint());
            canvas_events_.pressed_tab_position = mouse->globalPosition().toPoint();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (canvas_events_.pressed_tab_index < 0 || !(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        int const y = mouse->position().toPoint().y();
        // Only vertical distance counts, since sideways movement stays along the bar. On a bar 30
        // pixels high, y from -24 to 53 keeps the tab in place, while -25 or 54 tears it off.
        if (y < -tab_tear_off_distance || y > bar->height() - 1 + tab_tear_off_distance) {
            // The index is reset before the call, so further moves with the button still down
            // cannot tear off another tab.
            int const index = std::exchange(canvas_events_.pressed_tab_index, -1);
            tear_off_document_tab(index, mouse->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Application-wide filters also see events sent to objects that are not widgets, such as the
// QWindow that gets a key first. For those the focus widget stands in.
QWidget* MainWindow::spacebar_pan_target(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr ? widget : QApplication::focusWidget();
}

bool MainWindow::spacebar_canvas_pan_target_in_window(QWidget* target) const
{
    if (target == nullptr) {
        return false;
    }
    if (target == this || isAncestorOf(target)) {
        return true;
    }
    // isAncestorOf() stops at window borders, so owners are followed from window to window. A
    // dialog opened from another dialog of this window still counts; a window without a parent
    // ends the walk with false.
    for (QWidget const* top = target->window(); top != nullptr;) {
        if (top == this) {
            return true;
        }
        QWidget const* owner = top->parentWidget();
        top = owner != nullptr ? owner->window() : nullptr;
    }
    return false;
}

bool MainWindow::spacebar_canvas_pan_target_is_canvas(QWidget* target) const
{
    return canvas_ != nullptr && target != nullptr && (target == canvas_ || canvas_->isAncestorOf(target));
}

// Climbs the parents because the focus may sit on an inner part, such as a text editor's viewport.
// A combo box blocks only when it is editable; a plain one does not take typed spaces as text.
bool MainWindow::spacebar_canvas_pan_blocked_by_text_input(QWidget* target) const
{
    for (QWidget* widget = target; widget != nullptr && widget != this; widget = widget->parentWidget()) {
        if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QTextEdit*>(widget) != nullptr
            || qobject_cast<QPlainTextEdit*>(widget) != nullptr || qobject_cast<QAbstractSpinBox*>(widget) != nullptr) {
            return true;
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->isEditable()) {
            return true;
        }
    }
    return false;
}

// Used when the application loses activation: the key and button releases may then go to another
// program, and without this the pan and its cursor would stay on.
void MainWindow::reset_spacebar_pan()
{
    canvas_events_.space_held = false;
    canvas_events_.pan_dragging = false;
    if (canvas_ != nullptr) {
        canvas_->end_pan();
        canvas_->set_spacebar_panning(false);
    }
    clear_spacebar_canvas_pan_cursor();
}

// Covers space-bar panning that starts outside the canvas. Where the target is the canvas or a
// child of it, events are let through for the canvas to handle, and only the shared flags and the
// cursor are kept up here.
bool MainWindow::handle_spacebar_canvas_pan_event(QObject* watched, QEvent* event)
{
    if (canvas_ == nullptr) {
        return false;
    }
    if ((canvas_events_.space_held || canvas_events_.pan_dragging) && is_deactivation(event)) {
        reset_spacebar_pan();
        return false;
    }
    QWidget* const target = spacebar_pan_target(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space) {
            return false;
        }
        // Repeats are swallowed while the bar is held, so they do not reach a focused button or
        // list. If this route did not take the first press, its repeats pass as well.
        if (key->isAutoRepeat()) {
            if (canvas_events_.space_held) {
                event->accept();
                return true;
            }
            return false;
        }
        // Three reasons to leave the space alone: it belongs to a foreign window, the canvas
        // handles it itself, or it is being typed into a text field.
        if (!spacebar_canvas_pan_target_in_window(target) || spacebar_canvas_pan_target_is_canvas(target)
            || spacebar_canvas_pan_blocked_by_text_input(target)) {
            return false;
        }
        canvas_events_.space_held = true;
        canvas_->set_spacebar_panning(true);
        update_spacebar_canvas_pan_cursor(canvas_events_.pan_dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        event->accept();
        return true;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Also true when only a drag is left. Releasing the space bar in the middle of a drag does
        // not end it; the closed hand stays until the mouse button goes up.
        if (key->key() != Qt::Key_Space || !(canvas_events_.space_held || canvas_events_.pan_dragging)) {
            return false;
        }
        // Some systems send a release with each key repeat. Those are consumed without ending the
        // hold.
        if (!key->isAutoRepeat()) {
            canvas_events_.space_held = false;
            canvas_->set_spacebar_panning(false);
            if (!canvas_events_.pan_dragging) {
                clear_spacebar_canvas_pan_cursor();
            }
        }
        event->accept();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!canvas_events_.space_held || mouse->button() != Qt::LeftButton || !spacebar_canvas_pan_target_in_window(target)) {
            return false;
        }
        // The canvas was told through set_spacebar_panning() and gets the press itself. Only the
        // flag and the closed hand are set, so the later move and release branches know of the
        // drag.
        if (spacebar_canvas_pan_target_is_canvas(target)) {
            canvas_events_.pan_dragging = true;
            update_spacebar_canvas_pan_cursor(Qt::ClosedHandCursor);
            return false;
        }
        // The press landed elsewhere in the window, so the pan is begun for the canvas, in global
        // coordinates. If it declines, the widget gets its click.
        if (canvas_->begin_pan_at_global_position(mouse->globalPosition().toPoint())) {
            canvas_events_.pan_dragging = true;
            update_spacebar_canvas_pan_cursor(Qt::ClosedHandCursor);
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!canvas_events_.pan_dragging || !(mouse->buttons() & Qt::LeftButton) || !spacebar_canvas_pan_target_in_window(target)) {
            return false;
        }
        update_spacebar_canvas_pan_cursor(Qt::ClosedHandCursor);
        if (spacebar_canvas_pan_target_is_canvas(target)) {
            return false;
        }
        if (canvas_->pan_to_global_position(mouse->globalPosition().toPoint())) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!canvas_events_.pan_dragging || mouse->button() != Qt::LeftButton) {
            return false;
        }
        canvas_events_.pan_dragging = false;
        // Decides who finishes: over the canvas the release is passed on for it to end the pan,
        // elsewhere end_pan() is called here and the release is consumed.
        bool const on_canvas = spacebar_canvas_pan_target_is_canvas(target);
        if (!on_canvas) {
            canvas_->end_pan();
        }
        // With the bar still held another drag may follow, so the open hand returns; otherwise the
        // override is removed.
        if (canvas_events_.space_held) {
            update_spacebar_canvas_pan_cursor(Qt::OpenHandCursor);
        } else {
            clear_spacebar_canvas_pan_cursor();
        }
        if (on_canvas) {
            return false;
        }
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

// Keeps at most one pan entry on the override stack. The pen's entry is popped first, and a later
// shape replaces the top entry, because a second push would need a second restore and leave a hand
// cursor behind.
void MainWindow::update_spacebar_canvas_pan_cursor(Qt::CursorShape shape)
{
    if (canvas_events_.pen_cursor_active) {
        QApplication::restoreOverrideCursor();
        canvas_events_.pen_cursor_active = false;
    }
    if (canvas_events_.pan_cursor_active) {
        QApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QApplication::setOverrideCursor(QCursor(shape));
        canvas_events_.pan_cursor_active = true;
    }
}

void MainWindow::clear_spacebar_canvas_pan_cursor()
{
    if (canvas_events_.pan_cursor_active) {
        QApplication::restoreOverrideCursor();
        canvas_events_.pan_cursor_active = false;
    }
}

// While the pen is over the canvas, the canvas's own cursor is forced as an override. A real mouse
// event, the pen leaving the canvas or its range, or a deactivation takes it off again.
void MainWindow::update_pen_cursor_override(QObject* watched, QEvent* event)
{
    if (canvas_ == nullptr) {
        return;
    }
    auto remove = [this] {
        if (canvas_events_.pen_cursor_active) {
            QApplication::restoreOverrideCursor();
            canvas_events_.pen_cursor_active = false;
        }
    };
    QEvent::Type const type = event->type();
    if (type == QEvent::TabletMove || type == QEvent::TabletPress || type == QEvent::TabletRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        bool const on_canvas = widget != nullptr && (widget == canvas_ || canvas_->isAncestorOf(widget));
        if (!on_canvas) {
            remove();
            return;
        }
        // The panning hand has precedence. Pushing the pen's cursor above it would make
        // clear_spacebar_canvas_pan_cursor() pop the wrong entry.
        if (canvas_events_.pan_cursor_active) {
            return;
        }
        if (canvas_events_.pen_cursor_active) {
            QApplication::changeOverrideCursor(canvas_->cursor());
        } else {
            QApplication::setOverrideCursor(canvas_->cursor());
            canvas_events_.pen_cursor_active = true;
        }
        return;
    }
    // Mouse events synthesized from the pen must not remove the pen's cursor, so only those from a
    // real mouse count.
    if (is_mouse_event(type) && type != QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent*>(event)->source() == Qt::MouseEventNotSynthesized) {
        remove();
        return;
    }
    if (type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate || type == QEvent::TabletLeaveProximity) {
        remove();
    }
}

// Gives the pen the tips that a resting mouse would get. Synthesized moves note the widget below,
// and a one-shot timer shows its tip later; pressing or leaving cancels the wait.
void MainWindow::update_pen_hover_tooltip(QObject* /*watched*/, QEvent* event)
{
    QEvent::Type const type = event->type();
    auto forget = [this] {
        if (canvas_events_.pen_hover_timer != nullptr) {
            canvas_events_.pen_hover_timer->stop();
        }
        canvas_events_.pen_hover_widget.clear();
    };
    if (type == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->source() != Qt::MouseEventNotSynthesized) {
        QPoint const global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        QWidget* under = QApplication::widgetAt(global);
        if (under == nullptr || under->toolTip().isEmpty()) {
            forget();
            return;
        }
        canvas_events_.pen_hover_position = global;
        // The position was updated just above but the timer is not restarted, so small movements
        // on the same widget do not put the tip off, and it appears where the pen is by then.
        if (under == canvas_events_.pen_hover_widget.data()) {
            return;
        }
        canvas_events_.pen_hover_widget = under;
        if (canvas_events_.pen_hover_timer == nullptr) {
            canvas_events_.pen_hover_timer = new QTimer(this);
            canvas_events_.pen_hover_timer->setSingleShot(true);
            connect(canvas_events_.pen_hover_timer, &QTimer::timeout, this, [this] { show_pen_hover_tooltip(); });
        }
        int const delay = style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, this);
        // A style may ask for no delay; the lower limit of 1 ms keeps the interval positive.
        canvas_events_.pen_hover_timer->start(std::max(delay, 1));
        return;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::WindowDeactivate
        || type == QEvent::TabletPress || type == QEvent::TabletRelease || type == QEvent::ApplicationDeactivate
        || type == QEvent::TabletLeaveProximity) {
        forget();
    }
}

void MainWindow::show_pen_hover_tooltip()
{
    QWidget* widget = canvas_events_.pen_hover_widget.data();
    // Everything is checked again because the delay has passed: the widget may be gone, covered by
    // another one, or have lost its tip.
    if (widget == nullptr || QApplication::widgetAt(canvas_events_.pen_hover_position) != widget || widget->toolTip().isEmpty()) {
        return;
    }
    QToolTip::showText(canvas_events_.pen_hover_position, widget->toolTip(), widget);
}

// This and the next two handlers take drags that reach the window itself, while the tab area is
// served by step 15 of eventFilter(). Whatever is not an accepted file drag goes to the base
// class.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!accept_open_file_drag(event)) {
        QMainWindow::dragEnterEvent(event);
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!accept_open_file_drag(event)) {
        QMainWindow::dragMoveEvent(event);
    }
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!open_dropped_files(event)) {
        QMainWindow::dropEvent(event);
    }
}

// Runs the function once at once and keeps it, so the first text and later translations come from
// the same code. Whatever it captures must stay valid as long as it is in retranslators_. An empty
// function is refused, since calling it would throw.
void MainWindow::register_retranslation(std::function<void()> apply)
{
    if (!apply) {
        return;
    }
    apply();
    retranslators_.push_back(std::move(apply));
}

void MainWindow::retranslate_bound_children()
{
    // findChildren() does not include the window itself, so the window gets its own call.
    apply_bound_translation(this);
    for (QObject* object : findChildren<QObject*>()) {
        apply_bound_translation(object);
    }
}

void MainWindow::retranslate_blend_combo()
{
    auto* combo = findChild<QComboBox*>(QStringLiteral("layerBlendModeCombo"));
    if (combo == nullptr) {
        return;
    }
    // Renaming the current item can emit a text change, which listeners could take for a choice of
    // blend mode. Only the texts change; the item data that identifies each mode stays.
    QSignalBlocker const block(combo);
    for (int index = 0; index < combo->count(); ++index) {
        combo->setItemText(index, blend_mode_name(static_cast<BlendMode>(combo->itemData(index).toInt())));
    }
}

void MainWindow::retranslate_brush_preset_combo()
{
    auto* combo = findChild<QComboBox*>(QStringLiteral("brushPresetCombo"));
    if (combo == nullptr) {
        return;
    }
    QSignalBlocker const block(combo);
    for (int index = 0; index < combo->count(); ++index) {
        // An entry whose id is not found keeps the text it has.
        if (BrushPreset const* preset = find_brush_preset(combo->itemData(index).toString())) {
            combo->setItemText(index, brush_preset_display_name(*preset));
        }
    }
}

// Both checks are derived from the current language, so they are right again whichever way it was
// changed. The comparison is exact; a language other than these two leaves both unchecked.
void MainWindow::refresh_language_actions()
{
    QString const language = LocalizationManager::instance().current_language();
    if (auto* english = findChild<QAction*>(QStringLiteral("preferencesLanguageEnglishAction"))) {
        english->setChecked(language == QLatin1String("en"));
    }
    if (auto* japanese = findChild<QAction*>(QStringLiteral("preferencesLanguageJapaneseAction"))) {
        japanese->setChecked(language == QLatin1String("ja"));
    }
}

} // namespace velmor::ui
