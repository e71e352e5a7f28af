#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class QDropEvent;

namespace velmor::ui {

class CanvasWidget;
class DocumentFloatWindow;

// Where a floating document window sends the events that matter; whoever
// owns the session decides. Empty hooks leave the event to the widget.
struct FloatWindowEvents {
    std::function<void(DocumentFloatWindow*)> activated;
    std::function<void(DocumentFloatWindow*)> moved;
    // True when the window may close.
    std::function<bool(DocumentFloatWindow*)> close_requested;
    // True when the drag or drop was taken.
    std::function<bool(QDropEvent*)> accept_file_drag;
    std::function<bool(QDropEvent*)> drop_files;
};

// A document's canvas in a window of its own, a top-level child of `window`.
class DocumentFloatWindow : public QWidget {
    Q_OBJECT

public:
    DocumentFloatWindow(QWidget& window, CanvasWidget* canvas, FloatWindowEvents events);

    CanvasWidget* canvas() const { return canvas_.data(); }
    // Hands the canvas back without a parent and forgets it; the caller then
    // hides this window and deletes it later.
    CanvasWidget* take_canvas();

    // The program placed the window (floated, tiled, cascaded or tore it
    // off); the window manager's moves for a while after that (framing it)
    // are not the user's.
    void note_placed();
    bool placed_recently() const;
    // True when `global` lies on the window's title bar, between the top of
    // its frame and the top of the window itself.
    bool on_title_bar(QPoint global) const;

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    FloatWindowEvents events_;
    // Guarded: closing a session deletes its canvas before this window.
    QPointer<CanvasWidget> canvas_;
    QElapsedTimer placed_;
};

} // namespace velmor::ui
