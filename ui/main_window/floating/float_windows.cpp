// Moving canvases between tabs and floating windows, arranging the
// windows and docking a dragged one back.
#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/floating/document_float_window.h"
#include "ui/main_window/floating/float_pointer.h"
#include "ui/main_window/floating/float_window_geometry.h"
#include "ui/shell/dialogs/literal_mnemonic_text.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

namespace velmor::ui {

void MainWindow::float_document_session(DocumentSession& session)
{
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        return;
    }
    if (session.float_window != nullptr) {
        activate_document_session(session);
        return;
    }
    CanvasWidget* canvas = session.canvas;
    if (canvas == nullptr || document_tabs_ == nullptr) {
        return;
    }
    if (canvas == canvas_) {
        commit_active_text_editor();
    }
    QSize const canvas_size = canvas->size();
    session.tab_index_before_float = document_tabs_->indexOf(canvas);
    if (session.tab_index_before_float >= 0) {
        QSignalBlocker const blocker(document_tabs_);
        document_tabs_->removeTab(session.tab_index_before_float);
    }
    int floating_before = 0;
    for (auto const& other : sessions_) {
        floating_before += (other.get() != &session && other->float_window != nullptr) ? 1 : 0;
    }
    auto* window = new DocumentFloatWindow(*this, canvas);
    session.float_window = window;
    for (HotkeyCommand const& command : hotkey_registry().commands()) {
        if (command.action) {
            window->addAction(command.action);
        }
    }
    std::optional<QRect> available;
    if (QScreen* screen = this->screen()) {
        available = screen->availableGeometry();
    }
    QRect const geometry =
        floated_window_geometry(canvas_size, document_workspace_global().topLeft(), floating_before, available);
    window->resize(geometry.size());
    window->move(geometry.topLeft());
    refresh_document_tab_titles();
    activate_document_session(session);
}

void MainWindow::dock_document_session(DocumentSession& session)
{
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        return;
    }
    if (session.float_window == nullptr || document_tabs_ == nullptr) {
        return;
    }
    if (session.canvas == canvas_) {
        commit_active_text_editor();
    }
    QWidget* window = session.float_window;
    auto* host = qobject_cast<DocumentFloatWindow*>(window);
    CanvasWidget* canvas = host != nullptr ? host->take_canvas() : nullptr;
    session.float_window = nullptr;
    window->hide();
    window->deleteLater();
    int const index = dock_insertion_index(session.tab_index_before_float, document_tabs_->count());
    session.tab_index_before_float = -1;
    if (canvas == nullptr) {
        canvas = session.canvas;
    }
    {
        QSignalBlocker blocker(document_tabs_);
        int const inserted = document_tabs_->insertTab(index, canvas, literal_mnemonic_text(session_display_title(session)));
        if (canvas == canvas_) {
            document_tabs_->setCurrentIndex(inserted);
            blocker.unblock();
            activate_document_canvas(canvas);
        }
    }
    refresh_document_tab_titles();
    update_document_action_state();
}

void MainWindow::tear_off_document_tab(int index, QPoint global_position)
{
    if (document_tabs_ == nullptr) {
        return;
    }
    DocumentSession* session = session_for_canvas(qobject_cast<CanvasWidget*>(document_tabs_->widget(index)));
    if (session == nullptr) {
        return;
    }
    QTabBar* bar = document_tabs_->tabBar();
    QPointF const local = bar->mapFromGlobal(global_position);
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(global_position), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(bar, &release);
    std::int64_t const id = session->id;
    float_document_session(*session);
    session = session_with_id(id);
    if (session == nullptr || session->float_window == nullptr) {
        return;
    }
    auto* window = qobject_cast<DocumentFloatWindow*>(session->float_window);
    window->move(global_position.x() - window->width() / 4, global_position.y() - 12);
    if (QWindow* handle = window->windowHandle()) {
        handle->startSystemMove();
    }
}

void MainWindow::float_active_document()
{
    if (has_active_document()) {
        float_document_session(session());
    }
}

void MainWindow::dock_active_document()
{
    if (has_active_document()) {
        dock_document_session(session());
    }
}

void MainWindow::float_all_documents()
{
    move_every_session(true);
}

void MainWindow::consolidate_all_to_tabs()
{
    move_every_session(false);
}

// Ids first: a move may activate sessions and change what the list holds.
void MainWindow::move_every_session(bool to_float)
{
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        return;
    }
    CanvasWidget* const previous = canvas_;
    std::vector<std::int64_t> ids;
    for (auto const& session : sessions_) {
        if ((session->float_window == nullptr) == to_float) {
            ids.push_back(session->id);
        }
    }
    for (std::int64_t id : ids) {
        if (DocumentSession* session = session_with_id(id)) {
            if (to_float) {
                float_document_session(*session);
            } else {
                dock_document_session(*session);
            }
        }
    }
    if (DocumentSession* session = session_for_canvas(previous)) {
        activate_document_session(*session);
    }
}

std::vector<DocumentFloatWindow*> MainWindow::float_windows_for_arranging()
{
    if (isMinimized()) {
        showNormal();
    }
    float_all_documents();
    std::vector<DocumentFloatWindow*> windows;
    for (auto const& session : sessions_) {
        if (session->float_window != nullptr) {
            if (auto* window = qobject_cast<DocumentFloatWindow*>(session->float_window)) {
                windows.push_back(window);
            }
        }
    }
    return windows;
}

namespace {

std::vector<QMargins> frame_margins(std::vector<DocumentFloatWindow*> const& windows)
{
    std::vector<QMargins> margins;
    margins.reserve(windows.size());
    for (DocumentFloatWindow const* window : windows) {
        QRect const frame = window->frameGeometry();
        QRect const client = window->geometry();
        margins.emplace_back(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom());
    }
    return margins;
}

} // namespace

void MainWindow::tile_float_windows()
{
    arrange_float_windows(tiled_client_geometries);
}

void MainWindow::cascade_float_windows()
{
    arrange_float_windows(cascaded_client_geometries);
}

void MainWindow::arrange_float_windows(
    std::function<std::vector<QRect>(QRect, std::vector<QMargins> const&)> const& layout)
{
    if (preview_dialog_edit_locked()) {
        show_preview_dialog_edit_lock_message();
        return;
    }
    if (sessions_.empty()) {
        return;
    }
    std::vector<DocumentFloatWindow*> const windows = float_windows_for_arranging();
    std::vector<QRect> const clients = layout(document_workspace_global(), frame_margins(windows));
    for (std::size_t index = 0; index < windows.size(); ++index) {
        windows[index]->setGeometry(clients[index]);
        windows[index]->raise();
    }
    if (DocumentSession* session = session_for_canvas(canvas_)) {
        activate_document_session(*session);
    }
}

QRect MainWindow::document_workspace_global() const
{
    if (document_tabs_ != nullptr && !isMinimized() && document_tabs_->width() >= 200 && document_tabs_->height() >= 150) {
        return QRect(document_tabs_->mapToGlobal(QPoint(0, 0)), document_tabs_->size());
    }
    if (QScreen const* screen = this->screen()) {
        return screen->availableGeometry();
    }
    return QRect(0, 0, 1280, 800);
}

bool MainWindow::any_document_floated() const
{
    return std::any_of(sessions_.begin(), sessions_.end(), [](auto const& session) { return session->float_window != nullptr; });
}

bool MainWindow::handle_float_window_close_request(DocumentFloatWindow* window)
{
    if (window == nullptr) {
        return true;
    }
    DocumentSession* session = session_for_float_window(window);
    if (session == nullptr) {
        return true;
    }
    return close_document_session(*session);
}

void MainWindow::handle_float_window_activated(DocumentFloatWindow* window)
{
    if (window == nullptr || closing_) {
        return;
    }
    DocumentSession* session = session_for_float_window(window);
    if (session == nullptr) {
        return;
    }
    if (session->canvas != canvas_) {
        activate_document_canvas(session->canvas);
    }
    if (session->canvas == canvas_ && canvas_ != nullptr) {
        canvas_->refresh_tool_cursor();
    }
}

void MainWindow::handle_float_window_drag_moved(DocumentFloatWindow* window)
{
    DocumentSession* session = window != nullptr ? session_for_float_window(window) : nullptr;
    bool const tracking = window != nullptr && window->isVisible() && !closing_ && !preview_dialog_edit_locked()
        && (current_float_pointer_state().buttons & Qt::LeftButton) && session != nullptr;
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
    update_float_dock_highlight(current_float_pointer_state().global_position);
}

void MainWindow::poll_float_dock_drop()
{
    DocumentSession* session = session_with_id(float_dock_session_id_);
    if (session == nullptr || session->float_window == nullptr) {
        set_float_dock_highlight_visible(false);
        return;
    }
    if (current_float_pointer_state().buttons & Qt::LeftButton) {
        float_dock_timer_->start();
        return;
    }
    set_float_dock_highlight_visible(false);
    if (preview_dialog_edit_locked()) {
        return;
    }
    if (float_dock_zone_global().contains(current_float_pointer_state().global_position)) {
        dock_document_session(*session);
    }
}

QRect MainWindow::float_dock_zone_global() const
{
    if (document_tabs_ == nullptr) {
        return {};
    }
    QRect const tabs_global(document_tabs_->mapToGlobal(QPoint(0, 0)), document_tabs_->size());
    QTabBar const* bar = document_tabs_->tabBar();
    std::optional<QRect> bar_global;
    if (bar != nullptr && bar->isVisible() && bar->count() > 0) {
        bar_global = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    }
    return float_dock_zone(tabs_global, bar_global);
}

void MainWindow::set_float_dock_highlight_visible(bool visible)
{
    if (!visible) {
        if (float_dock_highlight_ != nullptr) {
            float_dock_highlight_->hide();
        }
        return;
    }
    if (document_tabs_ == nullptr) {
        return;
    }
    if (float_dock_highlight_ == nullptr) {
        float_dock_highlight_ = new QWidget(document_tabs_);
        float_dock_highlight_->setObjectName(QStringLiteral("floatDockHighlight"));
        float_dock_highlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QColor const colour = palette().color(QPalette::Highlight);
        float_dock_highlight_->setStyleSheet(
            QStringLiteral("#floatDockHighlight { background: rgba(%1, %2, %3, 70); border: 2px solid rgb(%1, %2, %3); }")
                .arg(colour.red())
                .arg(colour.green())
                .arg(colour.blue()));
    }
    QRect const zone = float_dock_zone_global();
    float_dock_highlight_->setGeometry(QRect(document_tabs_->mapFromGlobal(zone.topLeft()), zone.size()));
    float_dock_highlight_->raise();
    float_dock_highlight_->show();
}

void MainWindow::update_float_dock_highlight(QPoint global_position)
{
    set_float_dock_highlight_visible(float_dock_zone_global().contains(global_position));
}

void MainWindow::maybe_dock_float_at(DocumentFloatWindow* window, QPoint global_position)
{
    if (preview_dialog_edit_locked() || window == nullptr) {
        return;
    }
    if (!float_dock_zone_global().contains(global_position)) {
        return;
    }
    if (DocumentSession* session = session_for_float_window(window)) {
        dock_document_session(*session);
    }
}

} // namespace velmor::ui
