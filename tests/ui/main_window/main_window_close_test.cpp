/*
 * Closes a window while its canvas has an operation open: the window must stay, then go by itself
 * once the operation ends, with no second close().
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

TEST(MainWindow, ACloseDuringLongCanvasWorkWaitsForItsEnd)
{
    velmor::test::test_application();
    MainWindow window;
    window.show();
    CanvasWidget* canvas = window.current_canvas();
    ASSERT_NE(canvas, nullptr);
    canvas->begin_processing_operation("Rotating");
    window.close();
    // Events run during this wait, so a close that was merely queued would show.
    QTest::qWait(120);
    EXPECT_TRUE(window.isVisible()); // the document the work reads stays
    canvas->end_processing_operation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
}

} // namespace
