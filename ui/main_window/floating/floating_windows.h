#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QDropEvent;
class QTimer;
class QWidget;

namespace velmor::ui {

class DocumentFloatWindow;
class DocumentSessions;
class WindowServices;
struct DocumentSession;

// What the floating windows need of the window beyond WindowServices and the
// sessions. Empty hooks do nothing (and answer false or nothing).
struct FloatingWindowHooks {
    // Commits the on-canvas text editor; true when one was open.
    std::function<bool()> commit_active_text_editor;
    // The window's actions, added to each floating window so that their
    // shortcuts work while it has the focus.
    std::function<std::vector<QAction*>()> window_actions;
    // True once the window's teardown has begun.
    std::function<bool()> window_closing;
    // A file dragged or dropped onto a floating window is handled as one on
    // the main window; true when the event was taken.
    std::function<bool(QDropEvent*)> accept_open_file_drag;
    std::function<bool(QDropEvent*)> open_dropped_files;
};

// The floating document windows: moving a session's canvas between its tab
// and a window of its own, tiling and cascading the windows, and docking a
// window dragged back onto the tab bar. Owned by the main window (a child
// object of it); the sessions stay the sessions' own.
class FloatingWindows : public QObject {
public:
    FloatingWindows(QWidget& window, WindowServices& services, DocumentSessions& sessions, FloatingWindowHooks hooks);

    bool any_document_floated() const;
    void float_document_session(DocumentSession& session);
    void dock_document_session(DocumentSession& session);
    void tear_off_document_tab(int index, QPoint global_position);
    void float_active_document();
    void dock_active_document();
    void float_all_documents();
    void consolidate_all_to_tabs();
    void tile_float_windows();
    void cascade_float_windows();
    // The tab area in global coordinates, or the screen's available area
    // while it is too small or the window is minimized.
    QRect document_workspace_global() const;
    bool handle_float_window_close_request(DocumentFloatWindow* window);
    void handle_float_window_activated(DocumentFloatWindow* window);
    void handle_float_window_drag_moved(DocumentFloatWindow* window);
    QRect float_dock_zone_global() const;
    void set_float_dock_highlight_visible(bool visible);
    void update_float_dock_highlight(QPoint global_position);
    void maybe_dock_float_at(DocumentFloatWindow* window, QPoint global_position);

    // What the window filled in for this family.
    FloatingWindowHooks const& hooks() const { return hooks_; }

private:
    void poll_float_dock_drop();
    void move_every_session(bool to_float);
    void arrange_float_windows(
        std::function<std::vector<QRect>(QRect, std::vector<QMargins> const&)> const& layout);
    // Restores a minimized window, floats every document and lists the
    // floating windows in session order.
    std::vector<DocumentFloatWindow*> float_windows_for_arranging();
    bool refused_under_edit_lock();

    QWidget& window_;
    WindowServices& services_;
    DocumentSessions& sessions_;
    FloatingWindowHooks hooks_;
    QWidget* float_dock_highlight_ = nullptr;
    void keep_frame_on_screen(QWidget& window, QPoint wanted);
    QTimer* float_dock_timer_ = nullptr;
    std::int64_t float_dock_session_id_ = 0;
    // The session whose tab was torn off and whose window the same drag
    // still carries: where that drag leaves it, its frame is kept on the
    // screen.
    std::int64_t torn_off_session_id_ = 0;
    // The floating sessions in the order their tabs left the tab bar, each
    // having kept the place its tab had then: docked back from the last to
    // the first, every tab returns to its place.
    std::vector<std::int64_t> float_order_;
};

} // namespace velmor::ui
