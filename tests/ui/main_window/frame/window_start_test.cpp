/*
 * Builds a MainWindow without showing it and checks the state it starts in, from the single tab
 * through its session and canvas to the document, then the panels around them. The application
 * object comes first because Qt widgets need one. ASSERT guards counts and pointers that later
 * lines use; a failed EXPECT lets the rest run.
 */
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(WindowStart, OpensOnOneWhiteDocumentReadyForPainting)
{
    test::test_application();
    MainWindow window;

    auto* tabs = window.findChild<QTabWidget*>("documentTabs");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "Untitled-1") << "a new document is not modified";
    ASSERT_EQ(window.sessions().size(), 1u);
    MainWindow::DocumentSession const& first = *window.sessions()[0];
    EXPECT_EQ(first.id, 1);
    // The session, the active canvas and the tab page must be one and the same widget.
    EXPECT_EQ(first.canvas, window.active_canvas());
    EXPECT_EQ(first.canvas, tabs->widget(0));
    EXPECT_EQ(first.canvas->objectName(), "canvas");
    // Compares addresses: the canvas works on the session's own document, not on a copy.
    EXPECT_EQ(first.canvas->document(), &first.document);

    Document const& document = first.document;
    EXPECT_EQ(document.width(), 1024);
    EXPECT_EQ(document.height(), 768);
    EXPECT_EQ(document.print_settings().horizontal_resolution, 300.0);
    EXPECT_EQ(document.print_settings().vertical_resolution, 300.0);
    ASSERT_EQ(document.layers().size(), 2u);
    Layer const& background = document.layers()[0];
    EXPECT_EQ(background.name(), "Background");
    EXPECT_EQ(background.pixels().format(), PixelFormat::rgb8());
    // The last pixel of 1024 x 768, so the fill must reach the far corner.
    std::uint8_t const* corner = background.pixels().pixel(1023, 767);
    // A byte holds at most 255, so the sum reaches 765 only when all three are 255.
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
    Layer const& paint = document.layers()[1];
    EXPECT_EQ(paint.name(), "Paint Layer");
    EXPECT_EQ(paint.pixels().pixel(0, 0)[3], 0);
    EXPECT_EQ(document.active_layer_id(), paint.id());
    EXPECT_TRUE(first.undo_stack.empty());

    auto* history = window.findChild<QListWidget*>("historyList");
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->count(), 1);
    EXPECT_EQ(history->item(0)->text(), "New document");
    EXPECT_EQ(window.statusBar()->currentMessage(), "Ready");
    EXPECT_EQ(window.current_tool(), CanvasTool::Brush);

    // 1280 x 860, but never larger than the screen it opens on.
    QSize const available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Each side is limited separately: 1920 x 800 available gives 1280 x 800.
    EXPECT_EQ(window.size(), QSize(1280, 860).boundedTo(available));

    for (char const* name : {"layersDock", "channelsDock", "historyDock", "propertiesDock", "infoDock"}) {
        EXPECT_NE(window.findChild<QDockWidget*>(name), nullptr) << name;
    }
    EXPECT_EQ(window.findChild<QDockWidget*>("historyDock")->widget(), history);
    EXPECT_NE(window.dock_content_container("layersDock"), nullptr);
    EXPECT_NE(window.dock_content_container("layersDock")->layout(), nullptr);
    EXPECT_FALSE(window.styleSheet().isEmpty());
}

} // namespace
