#include "ui/main_window/floating/document_float_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/floating/float_window_geometry.h"
#include "ui/main_window/main_window.h"
#include "ui/shell/icons/app_icons.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace velmor::ui {

DocumentFloatWindow::DocumentFloatWindow(MainWindow& window, CanvasWidget* canvas)
    : QWidget(&window, Qt::Window)
    , window_(&window)
    , canvas_(canvas)
{
    setObjectName(QStringLiteral("documentFloatWindow"));
    setWindowIcon(velmor_app_icon());
    setAcceptDrops(true);
    setMinimumSize(float_window_minimum_size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (canvas_ != nullptr) {
        layout->addWidget(canvas_);
        canvas_->show();
    }
}

CanvasWidget* DocumentFloatWindow::take_canvas()
{
    CanvasWidget* canvas = canvas_.data();
    canvas_ = nullptr;
    if (canvas != nullptr) {
        layout()->removeWidget(canvas);
        canvas->setParent(nullptr);
    }
    return canvas;
}

bool DocumentFloatWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && window_ != nullptr && canvas_ != nullptr) {
        window_->handle_float_window_activated(this);
    }
    return QWidget::event(event);
}

void DocumentFloatWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (window_ != nullptr && canvas_ != nullptr) {
        window_->handle_float_window_drag_moved(this);
    }
}

void DocumentFloatWindow::closeEvent(QCloseEvent* event)
{
    if (window_ == nullptr || canvas_ == nullptr || qApp->isSavingSession()) {
        event->accept();
        return;
    }
    if (window_->handle_float_window_close_request(this)) {
        event->accept();
    } else {
        event->ignore();
    }
}

// A file dragged onto a floating document opens as one dropped on the main
// window.
void DocumentFloatWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (window_ == nullptr || !window_->accept_open_file_drag(event)) {
        QWidget::dragEnterEvent(event);
    }
}

void DocumentFloatWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (window_ == nullptr || !window_->accept_open_file_drag(event)) {
        QWidget::dragMoveEvent(event);
    }
}

void DocumentFloatWindow::dropEvent(QDropEvent* event)
{
    if (window_ == nullptr || !window_->open_dropped_files(event)) {
        QWidget::dropEvent(event);
    }
}

} // namespace velmor::ui
