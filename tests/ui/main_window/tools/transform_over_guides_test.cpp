// An open Free Transform's box comes before the layout guides that cross it:
// a drag inside the box on a guide moves the layer, and the guide stays;
// outside the box the guide is the Move tool's to drag.
#include "ui/main_window/main_window.h"

#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

class TransformOverGuides : public test::WindowSuite<TransformOverGuides> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<TransformOverGuides>::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWindow* handle() { return window->windowHandle(); }
    static QPoint in_window(QPoint document_point)
    {
        return canvas()->mapTo(window, canvas()->widget_position(document_point));
    }
    static void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(from));
        QTest::mouseMove(handle(), in_window((from + to) / 2));
        QTest::mouseMove(handle(), in_window(to));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(to));
        QCoreApplication::processEvents();
    }
};

TEST_F(TransformOverGuides, ADragInsideTheBoxMovesTheLayerNotTheGuide)
{
    struct Case {
        char const* what;
        QPoint press; // on the vertical guide at x = 300
        bool layer_moves;
    };
    Case const cases[] = {
        {"inside the box", QPoint(300, 200), true},
        {"outside the box", QPoint(300, 360), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        window->reset_document(600, 400, Qt::white, "Guides", 72);
        canvas()->set_zoom_centered(1.0);
        window->activate_tool(CanvasTool::Brush);
        canvas()->set_primary_color(Qt::black);
        canvas()->set_brush_size(30);
        drag(QPoint(150, 150), QPoint(450, 250));
        canvas()->add_guide(GuideOrientation::vertical, 300 * 32);
        ASSERT_EQ(window->document().guides().size(), 1u);
        window->activate_tool(CanvasTool::Move);
        QTest::keyClick(handle(), Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(canvas()->free_transform_active());
        QRectF const before = canvas()->free_transform_state().box;

        drag(c.press, c.press + QPoint(40, 0));
        EXPECT_EQ(window->document().guides().at(0).position == 300 * 32, c.layer_moves) << "the guide moved";
        QPointF const went = canvas()->free_transform_state().box.topLeft() - before.topLeft();
        EXPECT_NEAR(went.x(), c.layer_moves ? 40.0 : 0.0, 1.0) << "the layer went by that";
        EXPECT_NEAR(went.y(), 0.0, 1.0);
        canvas()->cancel_free_transform();
    }
}

} // namespace
