/*
 * Runs a real main window through free transform, warp and a text edit, and after each step
 * compares the options bar's height and the canvas's top edge with a baseline. The baseline is
 * measured once for each window width, before any session starts, so the steps must keep their
 * order. Input goes in as key presses and clicks, and the layout is left to settle before each
 * measurement.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/canvas_widget.h"

#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Free Transform, Warp and a text edit bring their own controls into the
// options bar; the bar keeps its height for each, so the canvas under it
// never drops while a person drags the handles or types.
TEST(OptionsBarHeight, SessionsKeepTheBarsHeight)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    for (int const width : {1280, 1900}) {
        // Settings are cleared before the window is constructed, so the second width does not
        // start from what the first one stored.
        test::clear_test_settings();
        auto window = std::make_unique<MainWindow>();
        window->resize(width, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        // The key presses below are sent to the window, so it has to be exposed and active before
        // the first of them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->reset_document(600, 400, Qt::white, "Sessions", 72);
        CanvasWidget* canvas = window->active_canvas();
        canvas->set_zoom_centered(1.0);
        canvas->setFocus(Qt::OtherFocusReason);
        // An opaque block on the active layer for the transforms to take.
        std::optional<std::uint64_t> const id = window->document().active_layer_id();
        ASSERT_TRUE(id.has_value());
        Layer* layer = window->document().find_layer(*id);
        PixelBuffer block(120, 90, PixelFormat::rgba8());
        block.clear(200);
        layer->set_pixels(block);
        // The bounds have the buffer's 120 x 90 size and lie wholly inside the 600 x 400 document.
        layer->set_bounds(Rect{140, 120, 120, 90});
        // The layer was edited directly, so the canvas has to be told.
        canvas->document_changed();
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("Options"));
        ASSERT_NE(bar, nullptr);
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(window->windowHandle(), k, modifiers);
            QCoreApplication::processEvents();
        };
        // Handling one event can post another, as a relayout does, so several rounds run before
        // anything is measured.
        auto settle = [] {
            for (int i = 0; i < 3; ++i) {
                QTest::qWait(0);
                QCoreApplication::processEvents();
            }
        };
        key(Qt::Key_V);
        settle();
        // Both baselines belong to this width; bars of different widths are not compared with each
        // other.
        int const height = bar->height();
        int const canvas_top = canvas->mapTo(window.get(), QPoint(0, 0)).y();
        auto expect_unmoved = [&](char const* what) {
            settle();
            EXPECT_EQ(bar->height(), height) << width << " " << what;
            // The canvas is checked as well as the bar, since it could shift even though the bar's
            // own height stayed the same.
            EXPECT_EQ(canvas->mapTo(window.get(), QPoint(0, 0)).y(), canvas_top) << width << " " << what;
        };

        key(Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(canvas->free_transform_active()) << width;
        expect_unmoved("free transform");
        auto* warp_mode = window->findChild<QPushButton*>(QStringLiteral("transformWarpModeButton"));
        test::click_in_window(warp_mode);
        ASSERT_TRUE(canvas->warp_transform_active()) << width;
        expect_unmoved("warp");
        test::click_in_window(window->findChild<QPushButton*>(QStringLiteral("freeTransformCancelButton")));
        // Cancelling from warp must end the whole session, not drop back to free transform.
        ASSERT_FALSE(canvas->free_transform_active() || canvas->warp_transform_active()) << width;
        expect_unmoved("after the transform");

        key(Qt::Key_T);
        ASSERT_EQ(window->current_tool(), CanvasTool::Type);
        expect_unmoved("the Type tool");
        test::click_in_window(canvas, canvas->widget_position(QPoint(200, 150)));
        settle();
        // Looked up only after the click has settled, because the click is what opens the editor.
        auto* editor = canvas->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor"));
        ASSERT_TRUE(editor != nullptr && editor->isVisible()) << width;
        ASSERT_TRUE(window->findChild<QPushButton*>(QStringLiteral("textApplyButton"))->isVisible());
        expect_unmoved("a text edit");
        // Sent to the editor itself, not to the window as the earlier keys were.
        QTest::keyClick(editor, Qt::Key_Escape);
        expect_unmoved("after the text edit");
    }
}

} // namespace
