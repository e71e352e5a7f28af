#pragma once

#include "tests/support/qt_test_application.h"
#include "ui/main_window/main_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace velmor::test {

// One shown main window for a whole suite: building a window costs more than
// most cases. `Suite` gives each suite its own window.
template <typename Suite>
class ShownWindowSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test_application();
        window = new ui::MainWindow;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }

    static inline ui::MainWindow* window = nullptr;
};

} // namespace velmor::test
