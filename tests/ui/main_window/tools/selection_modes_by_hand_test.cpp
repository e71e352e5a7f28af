// The selection tools' modes as a person meets them: tools chosen by their
// keys, modes by the options bar's buttons, a Quick Select stroke dragged,
// documents switched by their tabs. Each tool keeps the mode chosen for it.
#include "ui/main_window/main_window.h"

#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace velmor;
using namespace velmor::ui;

struct ToolMode {
    CanvasTool tool;
    QKeySequence key;
    SelectionMode mode; // chosen by the person
};

// Every selection tool with a mode of its own; Quick Select stays New, so
// its own switch to Add after a stroke shows.
std::array<ToolMode, 6> const chosen = {{
    {CanvasTool::Marquee, QKeySequence(Qt::Key_M), SelectionMode::Subtract},
    {CanvasTool::EllipticalMarquee, QKeySequence(Qt::SHIFT | Qt::Key_M), SelectionMode::New},
    {CanvasTool::Lasso, QKeySequence(Qt::Key_L), SelectionMode::Intersect},
    {CanvasTool::MagneticLasso, QKeySequence(Qt::SHIFT | Qt::Key_L), SelectionMode::Add},
    {CanvasTool::MagicWand, QKeySequence(Qt::Key_W), SelectionMode::Subtract},
    {CanvasTool::QuickSelect, QKeySequence(Qt::SHIFT | Qt::Key_W), SelectionMode::New},
}};

char const* mode_action_name(SelectionMode mode)
{
    switch (mode) {
    case SelectionMode::Add:
        return "selectionAddModeAction";
    case SelectionMode::Subtract:
        return "selectionSubtractModeAction";
    case SelectionMode::Intersect:
        return "selectionIntersectModeAction";
    default:
        return "selectionNewModeAction";
    }
}

class SelectionModesByHand : public test::WindowSuite<SelectionModesByHand> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<SelectionModesByHand>::SetUpTestSuite();
        test::show_active_window(*window, QSize(1280, 860));
    }
    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QWindow* handle() { return window->windowHandle(); }
    static void keys(QKeySequence const& sequence)
    {
        QTest::keySequence(handle(), sequence);
        QCoreApplication::processEvents();
    }
    static void choose_tool(ToolMode const& entry)
    {
        canvas()->setFocus(Qt::OtherFocusReason);
        keys(entry.key);
        ASSERT_EQ(window->current_tool(), entry.tool) << entry.key.toString().toStdString();
    }
    // The options bar's button of that mode, clicked.
    static void click_mode(SelectionMode mode)
    {
        auto* action = window->findChild<QAction*>(QLatin1String(mode_action_name(mode)));
        ASSERT_NE(action, nullptr);
        QToolButton* button = nullptr;
        for (QToolButton* candidate : window->findChildren<QToolButton*>()) {
            if (candidate->defaultAction() == action) {
                button = candidate;
            }
        }
        ASSERT_TRUE(test::click_as_user(button)) << mode_action_name(mode);
        QCoreApplication::processEvents();
    }
    // The mode the options bar shows and the canvas uses for the current tool.
    static SelectionMode shown_mode()
    {
        SelectionMode const used = canvas()->selection_mode();
        auto* checked = window->findChild<QAction*>(QLatin1String(mode_action_name(used)));
        EXPECT_TRUE(checked != nullptr && checked->isChecked()) << "the bar shows the canvas's mode";
        return used;
    }
    static void click_tab(int index)
    {
        QTabBar* bar = window->document_tabs()->tabBar();
        ASSERT_TRUE(test::click_as_user(bar, Qt::LeftButton, {}, bar->tabRect(index).center()));
        QCoreApplication::processEvents();
        ASSERT_EQ(window->document_tabs()->currentIndex(), index);
    }
    static void close_documents()
    {
        for (auto const& session : window->sessions()) {
            session->saved_revision = session->revision;
        }
        window->close_all_document_tabs();
    }
    static void open_document()
    {
        window->reset_document(400, 300, Qt::white, "Selection modes", 72);
        canvas()->set_zoom_centered(1.0);
        QCoreApplication::processEvents();
    }
    static QPoint in_window(QPoint document_point)
    {
        return canvas()->mapTo(window, canvas()->widget_position(document_point));
    }
    static void expect_modes(char const* where, SelectionMode quick_select)
    {
        for (ToolMode const& entry : chosen) {
            choose_tool(entry);
            SelectionMode const expected = entry.tool == CanvasTool::QuickSelect ? quick_select : entry.mode;
            EXPECT_EQ(shown_mode(), expected) << where << ", " << entry.key.toString().toStdString();
        }
    }
};

TEST_F(SelectionModesByHand, QuickSelectsOwnAddStaysWithItAndEveryToolKeepsItsMode)
{
    close_documents();
    open_document();
    open_document();
    click_tab(0);
    for (ToolMode const& entry : chosen) {
        choose_tool(entry);
        click_mode(entry.mode);
    }
    expect_modes("as chosen", SelectionMode::New);

    // A stroke of Quick Select switches it, and it alone, to Add.
    choose_tool(chosen[5]);
    QTest::mousePress(handle(), Qt::LeftButton, {}, in_window(QPoint(100, 100)));
    QTest::mouseMove(handle(), in_window(QPoint(140, 120)));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, in_window(QPoint(180, 140)));
    QCoreApplication::processEvents();
    ASSERT_FALSE(canvas()->selection_region().isEmpty());
    ASSERT_EQ(shown_mode(), SelectionMode::Add);

    click_tab(1);
    click_tab(0);
    expect_modes("after a tab switch and back", SelectionMode::Add);
    click_tab(1);
    expect_modes("in the other document", SelectionMode::New);
    open_document();
    expect_modes("in a new document", SelectionMode::New);

    // The person's own New for Quick Select ends its Add.
    click_tab(0);
    choose_tool(chosen[5]);
    click_mode(SelectionMode::New);
    click_tab(1);
    click_tab(0);
    EXPECT_EQ(shown_mode(), SelectionMode::New);
    close_documents();
}

} // namespace
