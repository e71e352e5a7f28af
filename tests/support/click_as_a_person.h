#pragma once

// Input as a person gives it: a click goes to the top-level window at the
// control's position, so it passes the hit test and every event filter on
// the way; a key goes to the window and reaches whatever has the focus.
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace velmor::test {

inline void click_in_window(QWidget* control, QPoint local, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {})
{
    // A person clicks on what the screen shows: pending layouts settle first.
    QCoreApplication::processEvents();
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), button, modifiers, control->mapTo(window, local));
}

inline void click_in_window(QWidget* control)
{
    click_in_window(control, control->rect().center());
}

inline void key_to_window(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(window->window()->windowHandle(), key, modifiers);
}

} // namespace velmor::test
