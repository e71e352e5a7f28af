#pragma once

#include <QPointer>
#include <QWidget>

namespace velmor::ui {

class CanvasWidget;
class MainWindow;

// A document's canvas in a window of its own. Every event that matters goes
// to the main window, which owns the session and decides.
class DocumentFloatWindow : public QWidget {
    Q_OBJECT

public:
    DocumentFloatWindow(MainWindow& window, CanvasWidget* canvas);

    CanvasWidget* canvas() const { return canvas_.data(); }
    // Hands the canvas back without a parent and forgets it; the caller then
    // hides this window and deletes it later.
    CanvasWidget* take_canvas();

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    MainWindow* window_ = nullptr;
    // Guarded: closing a session deletes its canvas before this window.
    QPointer<CanvasWidget> canvas_;
};

} // namespace velmor::ui
