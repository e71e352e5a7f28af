// Moving canvases between tabs and floating windows, arranging the
// windows and docking a dragged one back.
#include "ui/main_window/floating/floating_windows.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/floating/document_float_window.h"
#include "ui/main_window/floating/float_pointer.h"
#include "ui/main_window/floating/float_window_geometry.h"
#include "ui/main_window/sessions/document_sessions.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/dialog_screen_fit.h"
#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/helpers/call_if_set.h"
#include "ui/shell/helpers/window_frame_margins.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace velmor::ui {

FloatingWindows::FloatingWindows(
    QWidget& window, WindowServices& services, DocumentSessions& sessions, FloatingWindowHooks hooks)
    : QObject(&window)
    , window_(window)
    , services_(services)
    , sessions_(sessions)
    , hooks_(std::move(hooks))
{
}

bool FloatingWindows::refused_under_edit_lock()
{
    if (!services_.preview_dialog_edit_locked()) {
        return false;
    }
    services_.show_preview_dialog_edit_lock_message();
    return true;
}

void FloatingWindows::float_document_session(DocumentSession& session)
{
    if (refused_under_edit_lock()) {
        return;
    }
    if (session.float_window != nullptr) {
        sessions_.activate_document_session(session);
        return;
    }
    CanvasWidget* canvas = session.canvas;
    QTabWidget* tabs = sessions_.document_tabs();
    if (canvas == nullptr || tabs == nullptr) {
        return;
    }
    if (canvas == services_.active_canvas()) {
        call_if_set(hooks_.commit_active_text_editor);
    }
    QSize const canvas_size = canvas->size();
    session.tab_index_before_float = tabs->indexOf(canvas);
    if (session.tab_index_before_float >= 0) {
        QSignalBlocker const blocker(tabs);
        tabs->removeTab(session.tab_index_before_float);
    }
    int floating_before = 0;
    for (auto const& other : sessions_.sessions()) {
        floating_before += (other.get() != &session && other->float_window != nullptr) ? 1 : 0;
    }
    // The window's events reach this object only while it lives: a window
    // left over in the teardown talks to no one.
    QPointer<FloatingWindows> const self(this);
    FloatWindowEvents events;
    events.activated = [self](DocumentFloatWindow* floating) {
        if (self) {
            self->handle_float_window_activated(floating);
        }
    };
    events.moved = [self](DocumentFloatWindow* floating) {
        if (self) {
            self->handle_float_window_drag_moved(floating);
        }
    };
    events.close_requested
        = [self](DocumentFloatWindow* floating) { return !self || self->handle_float_window_close_request(floating); };
    events.accept_file_drag = hooks_.accept_open_file_drag;
    events.drop_files = hooks_.open_dropped_files;
    auto* window = new DocumentFloatWindow(window_, canvas, std::move(events));
    session.float_window = window;
    for (QAction* action : call_if_set(hooks_.window_actions)) {
        window->addAction(action);
    }
    std::optional<QRect> available;
    if (QScreen* screen = window_.screen()) {
        available = screen->availableGeometry();
    }
    QMargins const frame = expected_window_frame(*window);
    QRect const geometry
        = floated_window_geometry(canvas_size, document_workspace_global(), floating_before, available, frame);
    // Placed by its own rectangle, which the window manager keeps as it
    // frames it: the frame lands where it was measured.
    window->setGeometry(geometry);
    window->note_placed();
    std::erase(float_order_, session.id);
    float_order_.push_back(session.id);
    sessions_.refresh_document_tab_titles();
    sessions_.activate_document_session(session);
}

void FloatingWindows::dock_document_session(DocumentSession& session)
{
    std::erase(float_order_, session.id);
    if (refused_under_edit_lock()) {
        return;
    }
    QTabWidget* tabs = sessions_.document_tabs();
    if (session.float_window == nullptr || tabs == nullptr) {
        return;
    }
    if (session.canvas == services_.active_canvas()) {
        call_if_set(hooks_.commit_active_text_editor);
    }
    QWidget* window = session.float_window;
    auto* host = qobject_cast<DocumentFloatWindow*>(window);
    CanvasWidget* canvas = host != nullptr ? host->take_canvas() : nullptr;
    session.float_window = nullptr;
    window->hide();
    window->deleteLater();
    int const index = dock_insertion_index(session.tab_index_before_float, tabs->count());
    session.tab_index_before_float = -1;
    if (canvas == nullptr) {
        canvas = session.canvas;
    }
    {
        QSignalBlocker blocker(tabs);
        int const inserted
            = tabs->insertTab(index, canvas, literal_mnemonic_text(sessions_.session_display_title(session)));
        if (canvas == services_.active_canvas()) {
            tabs->setCurrentIndex(inserted);
            blocker.unblock();
            sessions_.activate_document_canvas(canvas);
        }
    }
    sessions_.refresh_document_tab_titles();
    services_.update_document_action_state();
}

void FloatingWindows::tear_off_document_tab(int index, QPoint global_position)
{
    QTabWidget* tabs = sessions_.document_tabs();
    if (tabs == nullptr) {
        return;
    }
    DocumentSession* session = sessions_.session_for_canvas(qobject_cast<CanvasWidget*>(tabs->widget(index)));
    if (session == nullptr) {
        return;
    }
    QTabBar* bar = tabs->tabBar();
    QPointF const local = bar->mapFromGlobal(global_position);
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(global_position), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(bar, &release);
    std::int64_t const id = session->id;
    float_document_session(*session);
    session = sessions_.session_with_id(id);
    if (session == nullptr || session->float_window == nullptr) {
        return;
    }
    auto* window = qobject_cast<DocumentFloatWindow*>(session->float_window);
    // Under the pointer, but with its whole frame on the screen: a tab torn
    // off near the screen's bottom would otherwise hang below it.
    keep_frame_on_screen(*window, QPoint(global_position.x() - window->width() / 4, global_position.y() - 12));
    window->note_placed();
    torn_off_session_id_ = id;
    if (QWindow* handle = window->windowHandle()) {
        handle->startSystemMove();
    }
}

void FloatingWindows::keep_frame_on_screen(QWidget& window, QPoint wanted)
{
    QScreen const* screen = QGuiApplication::screenAt(window.frameGeometry().center());
    if (screen == nullptr) {
        screen = window_.screen();
    }
    if (screen != nullptr) {
        wanted = frame_position_in(
            screen->availableGeometry(), window.size().grownBy(expected_window_frame(window)), wanted);
    }
    if (wanted != window.pos()) {
        window.move(wanted);
    }
}

void FloatingWindows::float_active_document()
{
    if (sessions_.has_active_document()) {
        float_document_session(sessions_.session());
    }
}

void FloatingWindows::dock_active_document()
{
    if (sessions_.has_active_document()) {
        dock_document_session(sessions_.session());
    }
}

void FloatingWindows::float_all_documents()
{
    move_every_session(true);
}

void FloatingWindows::consolidate_all_to_tabs()
{
    move_every_session(false);
}

// Ids first: a move may activate sessions and change what the list holds.
// Each float takes its tab out and keeps the place the tab had as it left;
// docking replays the floats backwards, the last floated first, so every tab
// comes back to its place, however the floats came about.
void FloatingWindows::move_every_session(bool to_float)
{
    if (refused_under_edit_lock()) {
        return;
    }
    CanvasWidget* const previous = services_.active_canvas();
    std::vector<std::int64_t> moves;
    for (auto const& session : sessions_.sessions()) {
        if ((session->float_window == nullptr) == to_float) {
            moves.push_back(session->id);
        }
    }
    if (!to_float) {
        // The one floated last docks first, at the place its tab had when it
        // left; then the one before it, and so on back to the first.
        auto const left_at = [this](std::int64_t id) {
            auto const at = std::find(float_order_.begin(), float_order_.end(), id);
            return at == float_order_.end() ? -1 : static_cast<int>(at - float_order_.begin());
        };
        std::stable_sort(moves.begin(), moves.end(),
            [&left_at](std::int64_t a, std::int64_t b) { return left_at(a) > left_at(b); });
    }
    for (std::int64_t const id : moves) {
        if (DocumentSession* session = sessions_.session_with_id(id)) {
            if (to_float) {
                float_document_session(*session);
            } else {
                dock_document_session(*session);
            }
        }
    }
    if (DocumentSession* session = sessions_.session_for_canvas(previous)) {
        sessions_.activate_document_session(*session);
    }
}

std::vector<DocumentFloatWindow*> FloatingWindows::float_windows_for_arranging()
{
    if (window_.isMinimized()) {
        window_.showNormal();
    }
    float_all_documents();
    std::vector<DocumentFloatWindow*> windows;
    for (auto const& session : sessions_.sessions()) {
        if (session->float_window != nullptr) {
            if (auto* window = qobject_cast<DocumentFloatWindow*>(session->float_window)) {
                windows.push_back(window);
            }
        }
    }
    return windows;
}

namespace {

// A window floated a moment ago has no frame yet (the window manager frames
// it in its own time) and reports none: it is given the main window's, which
// the same window manager drew, so that its title bar is not laid over what
// lies above the workspace.
std::vector<QMargins> frame_margins(std::vector<DocumentFloatWindow*> const& windows, QWidget const& main_window)
{
    QMargins const framed_like = window_frame_margins(main_window);
    std::vector<QMargins> margins;
    margins.reserve(windows.size());
    for (DocumentFloatWindow const* window : windows) {
        QMargins const own = window_frame_margins(*window);
        margins.push_back(own.isNull() ? framed_like : own);
    }
    return margins;
}

} // namespace

void FloatingWindows::tile_float_windows()
{
    // Cells too small for a window's least client would make the windows
    // overlap and run past the workspace: they are cascaded instead.
    arrange_float_windows([](QRect workspace, std::vector<QMargins> const& frames) {
        return tile_cells_hold_windows(workspace, frames) ? tiled_client_geometries(workspace, frames)
                                                          : cascaded_client_geometries(workspace, frames);
    });
}

void FloatingWindows::cascade_float_windows()
{
    arrange_float_windows(cascaded_client_geometries);
}

void FloatingWindows::arrange_float_windows(
    std::function<std::vector<QRect>(QRect, std::vector<QMargins> const&)> const& layout)
{
    if (refused_under_edit_lock()) {
        return;
    }
    if (sessions_.sessions().empty()) {
        return;
    }
    std::vector<DocumentFloatWindow*> const windows = float_windows_for_arranging();
    std::vector<QRect> const clients = layout(document_workspace_global(), frame_margins(windows, window_));
    for (std::size_t index = 0; index < windows.size(); ++index) {
        // An arranged window may be smaller than one floated by hand, so
        // that it keeps to its place.
        windows[index]->setMinimumSize(float_window_minimum_size.boundedTo(clients[index].size()));
        windows[index]->setGeometry(clients[index]);
        windows[index]->note_placed();
        windows[index]->raise();
    }
    if (DocumentSession* session = sessions_.session_for_canvas(services_.active_canvas())) {
        sessions_.activate_document_session(*session);
    }
}

QRect FloatingWindows::document_workspace_global() const
{
    QTabWidget const* tabs = sessions_.document_tabs();
    if (tabs != nullptr && !window_.isMinimized() && tabs->width() >= 200 && tabs->height() >= 150) {
        return QRect(tabs->mapToGlobal(QPoint(0, 0)), tabs->size());
    }
    if (QScreen const* screen = window_.screen()) {
        return screen->availableGeometry();
    }
    return QRect(0, 0, 1280, 800);
}

bool FloatingWindows::any_document_floated() const
{
    auto const& sessions = sessions_.sessions();
    return std::any_of(
        sessions.begin(), sessions.end(), [](auto const& session) { return session->float_window != nullptr; });
}

bool FloatingWindows::handle_float_window_close_request(DocumentFloatWindow* window)
{
    if (window == nullptr) {
        return true;
    }
    DocumentSession* session = sessions_.session_for_float_window(window);
    if (session == nullptr) {
        return true;
    }
    return sessions_.close_document_session(*session);
}

void FloatingWindows::handle_float_window_activated(DocumentFloatWindow* window)
{
    if (window == nullptr || call_if_set(hooks_.window_closing)) {
        return;
    }
    DocumentSession* session = sessions_.session_for_float_window(window);
    if (session == nullptr) {
        return;
    }
    if (session->canvas != services_.active_canvas()) {
        sessions_.activate_document_canvas(session->canvas);
    }
    CanvasWidget* const active = services_.active_canvas();
    if (session->canvas == active && active != nullptr) {
        active->refresh_tool_cursor();
    }
}

void FloatingWindows::handle_float_window_drag_moved(DocumentFloatWindow* window)
{
    DocumentSession* session = window != nullptr ? sessions_.session_for_float_window(window) : nullptr;
    FloatPointerState const pointer = current_float_pointer_state();
    // A window the program moves on (a torn-off tab) moves with the button
    // held. One the window manager drags by its title bar (X11) is moved
    // without the program seeing the button, often only once, as the drag
    // ends: a move that leaves the pointer on the window's title bar, not
    // the framing of a window just placed, is taken as such a drag's end.
    bool const held = pointer.buttons & Qt::LeftButton;
    bool const dropped_by_window_manager = window != nullptr && !held && !window->placed_recently()
        && window->on_title_bar(pointer.global_position);
    bool const tracking = window != nullptr && window->isVisible() && !call_if_set(hooks_.window_closing)
        && !services_.preview_dialog_edit_locked() && (held || dropped_by_window_manager) && session != nullptr;
    if (!tracking) {
        set_float_dock_highlight_visible(false);
        return;
    }
    float_dock_session_id_ = session->id;
    if (float_dock_timer_ == nullptr) {
        float_dock_timer_ = new QTimer(this);
        float_dock_timer_->setSingleShot(true);
        float_dock_timer_->setInterval(float_dock_poll_ms);
        connect(float_dock_timer_, &QTimer::timeout, this, [this] { poll_float_dock_drop(); });
    }
    float_dock_timer_->start();
    update_float_dock_highlight(pointer.global_position);
}

void FloatingWindows::poll_float_dock_drop()
{
    DocumentSession* session = sessions_.session_with_id(float_dock_session_id_);
    if (session == nullptr || session->float_window == nullptr) {
        set_float_dock_highlight_visible(false);
        return;
    }
    if (current_float_pointer_state().buttons & Qt::LeftButton) {
        float_dock_timer_->start();
        return;
    }
    set_float_dock_highlight_visible(false);
    bool const torn_off = std::exchange(torn_off_session_id_, 0) == session->id;
    if (!services_.preview_dialog_edit_locked()
        && float_dock_zone_global().contains(current_float_pointer_state().global_position)) {
        dock_document_session(*session);
        return;
    }
    // The drag that tore the tab off may carry the window past the screen's
    // edge, which a person cannot reach to drag it back.
    if (torn_off) {
        keep_frame_on_screen(*session->float_window, session->float_window->pos());
    }
}

QRect FloatingWindows::float_dock_zone_global() const
{
    QTabWidget const* tabs = sessions_.document_tabs();
    if (tabs == nullptr) {
        return {};
    }
    QRect const tabs_global(tabs->mapToGlobal(QPoint(0, 0)), tabs->size());
    QTabBar const* bar = tabs->tabBar();
    std::optional<QRect> bar_global;
    if (bar != nullptr && bar->isVisible() && bar->count() > 0) {
        bar_global = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    }
    return float_dock_zone(tabs_global, bar_global);
}

void FloatingWindows::set_float_dock_highlight_visible(bool visible)
{
    if (!visible) {
        if (float_dock_highlight_ != nullptr) {
            float_dock_highlight_->hide();
        }
        return;
    }
    QTabWidget* tabs = sessions_.document_tabs();
    if (tabs == nullptr) {
        return;
    }
    if (float_dock_highlight_ == nullptr) {
        float_dock_highlight_ = new QWidget(tabs);
        float_dock_highlight_->setObjectName(QStringLiteral("floatDockHighlight"));
        float_dock_highlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QColor const colour = window_.palette().color(QPalette::Highlight);
        float_dock_highlight_->setStyleSheet(
            QStringLiteral("#floatDockHighlight { background: rgba(%1, %2, %3, 70); border: 2px solid rgb(%1, %2, %3); }")
                .arg(colour.red())
                .arg(colour.green())
                .arg(colour.blue()));
    }
    QRect const zone = float_dock_zone_global();
    float_dock_highlight_->setGeometry(QRect(tabs->mapFromGlobal(zone.topLeft()), zone.size()));
    float_dock_highlight_->raise();
    float_dock_highlight_->show();
}

void FloatingWindows::update_float_dock_highlight(QPoint global_position)
{
    set_float_dock_highlight_visible(float_dock_zone_global().contains(global_position));
}

void FloatingWindows::maybe_dock_float_at(DocumentFloatWindow* window, QPoint global_position)
{
    if (services_.preview_dialog_edit_locked() || window == nullptr) {
        return;
    }
    if (!float_dock_zone_global().contains(global_position)) {
        return;
    }
    if (DocumentSession* session = sessions_.session_for_float_window(window)) {
        dock_document_session(*session);
    }
}

} // namespace velmor::ui
