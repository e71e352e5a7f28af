#include "ui/main_window/docks/floated_section.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace velmor::ui {

namespace {

// The gap between the floated section and what it keeps clear of.
constexpr int gap = 8;

} // namespace

void place_floated_section(QDockWidget* dock)
{
    auto* window = qobject_cast<QMainWindow*>(dock->parentWidget());
    if (window == nullptr || !dock->isFloating()) {
        return;
    }
    QScreen const* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    QRect const area = screen != nullptr ? screen->availableGeometry() : QRect();
    QRect const frame = window->frameGeometry();
    QSize const size = dock->frameGeometry().size();
    int const lowest_top = std::max(area.top(), area.bottom() - size.height() + 1);
    int const top = std::clamp(dock->frameGeometry().top(), area.top(), lowest_top);
    QPoint place;
    if (frame.right() + gap + size.width() <= area.right()) {
        place = QPoint(frame.right() + gap + 1, top);
    } else if (frame.left() - gap - size.width() >= area.left()) {
        place = QPoint(frame.left() - gap - size.width(), top);
    } else {
        // Over the canvas, left of the docked sections, clear of them.
        int column_left = window->width();
        for (QDockWidget* other : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            // Tabs behind another lie outside the window.
            if (other != dock && !other->isFloating() && !other->visibleRegion().isEmpty()) {
                column_left = std::min(column_left, other->geometry().left());
            }
        }
        QPoint const corner = window->mapToGlobal(QPoint(column_left, 0));
        place = QPoint(std::max(area.left(), corner.x() - gap - size.width()), top);
    }
    dock->move(place); // a window's position is its frame's
}

void keep_floated_section_on_screen(QDockWidget* dock)
{
    if (!dock->isFloating()) {
        return;
    }
    QScreen const* screen = dock->screen() != nullptr ? dock->screen() : QGuiApplication::primaryScreen();
    QRect const area = screen != nullptr ? screen->availableGeometry() : QRect();
    QRect const frame = dock->frameGeometry();
    if (!area.isValid() || area.contains(frame)) {
        return;
    }
    int const left = std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1));
    int const top = std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1));
    dock->move(left, top);
}

} // namespace velmor::ui
