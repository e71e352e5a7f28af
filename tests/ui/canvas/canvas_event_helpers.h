#pragma once

// Offscreen input for the canvas tests: mouse, wheel and key events sent
// straight to the widget.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace velmor::test {

inline void send_mouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(position), QPointF(widget.mapToGlobal(position)), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Press, two moves and a release with one button.
inline void drag_with(QWidget& widget, Qt::MouseButton button, QPoint from, QPoint to,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send_mouse(widget, QEvent::MouseButtonPress, from, button, button, modifiers);
    send_mouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, modifiers);
    send_mouse(widget, QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    send_mouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

inline void send_key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), repeat);
    QApplication::sendEvent(&widget, &release);
}

} // namespace velmor::test
