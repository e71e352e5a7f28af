#include "ui/main_window/floating/document_float_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/floating/float_window_geometry.h"
#include "ui/main_window/floating/float_window_transience.h"
#include "ui/shell/icons/app_icons.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace velmor::ui {

DocumentFloatWindow::DocumentFloatWindow(QWidget& window, CanvasWidget* canvas, FloatWindowEvents events)
    : QWidget(&window, Qt::Window)
    , events_(std::move(events))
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

void DocumentFloatWindow::note_placed()
{
    placed_.start();
}

bool DocumentFloatWindow::placed_recently() const
{
    return placed_.isValid() && placed_.elapsed() < float_window_settle_ms;
}

bool DocumentFloatWindow::on_title_bar(QPoint global) const
{
    QRect const frame = frameGeometry();
    return global.x() >= frame.left() && global.x() <= frame.right() && global.y() >= frame.top()
        && global.y() < geometry().top();
}

bool DocumentFloatWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && events_.activated && canvas_ != nullptr) {
        events_.activated(this);
    }
    // The show event comes before the window system shows the window, which
    // clears the hint; it is written once the window is up.
    if (event->type() == QEvent::Show) {
        QTimer::singleShot(0, this, [this] { mark_transient_for_parent_window(*this); });
    }
    return QWidget::event(event);
}

void DocumentFloatWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (events_.moved && canvas_ != nullptr) {
        events_.moved(this);
    }
}

void DocumentFloatWindow::closeEvent(QCloseEvent* event)
{
    if (!events_.close_requested || canvas_ == nullptr || qApp->isSavingSession()) {
        event->accept();
        return;
    }
    if (events_.close_requested(this)) {
        event->accept();
    } else {
        event->ignore();
    }
}

// A file dragged onto a floating document opens as one dropped on the main
// window.
void DocumentFloatWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!events_.accept_file_drag || !events_.accept_file_drag(event)) {
        QWidget::dragEnterEvent(event);
    }
}

void DocumentFloatWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!events_.accept_file_drag || !events_.accept_file_drag(event)) {
        QWidget::dragMoveEvent(event);
    }
}

void DocumentFloatWindow::dropEvent(QDropEvent* event)
{
    if (!events_.drop_files || !events_.drop_files(event)) {
        QWidget::dropEvent(event);
    }
}

} // namespace velmor::ui
