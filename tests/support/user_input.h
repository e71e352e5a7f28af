#pragma once

// Input as a person gives it: the event goes to the top-level window at the
// control's position, so it passes the window's hit test and every event
// filter on the way (the Layers list's, the window's own), as a real click
// does. An event sent straight to a widget proves only that widget.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace velmor::test {

// Where a click at `at` (the control's own coordinates; its centre when
// empty) lands in the control's top-level window.
inline QPoint window_position_of(QWidget const& control, std::optional<QPoint> at = std::nullopt)
{
    QWidget const* window = control.window();
    return control.mapTo(window, at.value_or(control.rect().center()));
}

// The window handle that takes the event; null when the control is not on a
// shown window, where no person could reach it.
inline QWindow* window_handle_of(QWidget const* control)
{
    if (control == nullptr || !control->isVisible()) {
        return nullptr;
    }
    QWidget* window = control->window();
    return window != nullptr ? window->windowHandle() : nullptr;
}

// A left click (or another button, with modifiers) at the control's centre or
// at `at` in its coordinates. Returns false when the control is not on a
// shown window, so the caller's assertion says why nothing happened.
[[nodiscard]] inline bool click_as_user(QWidget* control, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {}, std::optional<QPoint> at = std::nullopt)
{
    QWindow* handle = window_handle_of(control);
    if (handle == nullptr) {
        return false;
    }
    QTest::mouseClick(handle, button, modifiers, window_position_of(*control, at));
    return true;
}

// A double click as a person gives it: press, release, and a second press
// soon enough to be a double click, then its release.
[[nodiscard]] inline bool double_click_as_user(QWidget* control, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {}, std::optional<QPoint> at = std::nullopt)
{
    QWindow* handle = window_handle_of(control);
    if (handle == nullptr) {
        return false;
    }
    QTest::mouseDClick(handle, button, modifiers, window_position_of(*control, at));
    return true;
}

// The pointer moved over the control, as hover does (tool tips, hover frames).
[[nodiscard]] inline bool move_as_user(QWidget* control, std::optional<QPoint> at = std::nullopt)
{
    QWindow* handle = window_handle_of(control);
    if (handle == nullptr) {
        return false;
    }
    QTest::mouseMove(handle, window_position_of(*control, at));
    return true;
}

// Lets queued work run as it would between a person's actions: posted
// layouts, deferred resizes and the timers that fire at once.
inline void settle_events()
{
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
}

// A click where the control's layout has settled, for tests whose controls
// are known to be on a shown window: pending layouts run first, as the
// screen a person clicks on has already drawn them.
inline void click_in_window(QWidget* control, QPoint local, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {})
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(click_as_user(control, button, modifiers, local)) << "The control is not on a shown window.";
}

inline void click_in_window(QWidget* control)
{
    click_in_window(control, control->rect().center());
}

// A key pressed while the control has the keyboard focus; the event goes to
// the control's window, which hands it to the focus widget.
[[nodiscard]] inline bool press_key_as_user(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWindow* handle = window_handle_of(control);
    if (handle == nullptr) {
        return false;
    }
    control->setFocus(Qt::TabFocusReason);
    if (!control->hasFocus()) {
        return false;
    }
    QTest::keyClick(handle, key, modifiers);
    return true;
}

// Lets go of every button the application still counts pressed (an earlier
// test's press that never saw its release), over the window's corner, so that
// a drag that follows is a press of its own button alone.
inline void release_buttons_left_down(QWindow* window)
{
    for (Qt::MouseButton const button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (QGuiApplication::mouseButtons().testFlag(button)) {
            QTest::mouseRelease(window, button, {}, QPoint(2, 2));
        }
    }
}

// A window dragged by its title bar as the window manager carries out a
// person's drag: the pointer holds the frame's top edge and the window follows
// it in a few steps. A window moved by the program alone is no person's move.
inline void drag_window_by(QWidget& window, QPoint offset)
{
    QRect const frame = window.frameGeometry();
    QPoint const grip(frame.center().x(), frame.top() + std::max(1, (window.geometry().top() - frame.top()) / 2));
    QPoint const start = window.pos();
    QCursor::setPos(grip);
    int const steps = 4;
    for (int step = 1; step <= steps; ++step) {
        QPoint const along = offset * step / steps;
        QCursor::setPos(grip + along);
        window.move(start + along);
    }
}

} // namespace velmor::test
