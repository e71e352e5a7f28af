#pragma once

// A left click as a person makes it: delivered to the top-level window at the
// control's position, so it passes the window's hit test and every event
// filter on the way to the control.
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace velmor::test {

inline void click_through_window(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    QWidget* const window = control->window();
    ASSERT_NE(window->windowHandle(), nullptr) << "the control's window is not shown";
    QTest::mouseClick(
        window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
}

} // namespace velmor::test
