#include "ui/main_window/floating/tab_tear_off.h"

#include "ui/main_window/floating/float_window_geometry.h"

#include <QMouseEvent>
#include <QTabBar>

namespace velmor::ui {

TabTearOffFilter::TabTearOffFilter(QTabBar* bar, TearOff tear_off)
    : QObject(bar)
    , bar_(bar)
    , tear_off_(std::move(tear_off))
{
    bar_->installEventFilter(this);
}

bool TabTearOffFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != bar_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto const* mouse = static_cast<QMouseEvent*>(event);
        pressed_index_ = mouse->button() == Qt::LeftButton ? bar_->tabAt(mouse->position().toPoint()) : -1;
        break;
    }
    case QEvent::MouseButtonRelease:
        pressed_index_ = -1;
        break;
    case QEvent::MouseMove: {
        auto const* mouse = static_cast<QMouseEvent*>(event);
        if (pressed_index_ < 0 || !(mouse->buttons() & Qt::LeftButton)) {
            break;
        }
        QPoint const global = mouse->globalPosition().toPoint();
        QRect const bar_global(bar_->mapToGlobal(QPoint(0, 0)), bar_->size());
        if (tab_drag_tears_off(global.y(), bar_global)) {
            int const index = pressed_index_;
            pressed_index_ = -1;
            if (tear_off_) {
                tear_off_(index, global);
            }
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace velmor::ui
