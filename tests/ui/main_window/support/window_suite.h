#pragma once

// One main window for a whole suite, never shown, made on an empty settings
// store: building a window costs more than most cases. `Suite` gives each
// suite its own window.
#include "tests/support/qt_test_application.h"
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace velmor::test {

template <typename Suite>
class WindowSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test_application();
        clear_test_settings();
        window = new ui::MainWindow;
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }

    static inline ui::MainWindow* window = nullptr;
};

// Shows the window at that size and makes it the active one, so shortcuts
// and the menu bar take the keys a case sends.
inline void show_active_window(ui::MainWindow& window, QSize size)
{
    window.resize(size);
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
}

} // namespace velmor::test
