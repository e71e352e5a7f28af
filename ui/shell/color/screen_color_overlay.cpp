#include "ui/shell/color/screen_color_overlay.h"

#include "ui/shell/icons/eyedropper_cursor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabletEvent>

namespace velmor::ui {

ScreenColorOverlay::ScreenColorOverlay(std::function<void(QPoint, bool)> on_finish)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , on_finish_(std::move(on_finish))
{
    setObjectName(QStringLiteral("velmorScreenColorOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(eyedropper_cursor());
    QRect area;
    for (QScreen* screen : QGuiApplication::screens()) {
        area = area.united(screen->geometry());
    }
    if (area.isEmpty()) {
        if (QScreen* primary = QGuiApplication::primaryScreen()) {
            area = primary->geometry();
        }
    }
    setGeometry(area);
}

void ScreenColorOverlay::paintEvent(QPaintEvent*)
{
    // Almost clear, so the desktop shows while every pixel still takes the
    // pointer.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), QColor(0, 0, 0, 1));
}

void ScreenColorOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    on_finish_(event->globalPosition().toPoint(), event->button() == Qt::LeftButton);
}

void ScreenColorOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        on_finish_({}, false);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ScreenColorOverlay::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TabletPress: {
        auto* tablet = static_cast<QTabletEvent*>(event);
        tablet->accept();
        Qt::MouseButton const button = tablet->button();
        on_finish_(tablet->globalPosition().toPoint(), button == Qt::NoButton || button == Qt::LeftButton);
        return true;
    }
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        // Accepted so that no mouse event is made from them.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace velmor::ui
