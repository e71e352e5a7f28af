#include "ui/main_window/main_window.h"

#include "formats/shared/file_io.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/main_window/tools/tool_table.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Screenshots go to the build folder, beside the test program, for a person
// to look at; they are never compared with stored pictures.
void write_window_screenshot(QWidget& widget, QString const& name)
{
    QImage const picture = widget.grab().toImage();
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    QDir const folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    auto const* data = reinterpret_cast<std::uint8_t const*>(bytes.constData());
    formats::write_file_atomically(folder.filePath(name + QStringLiteral(".png")).toStdString(),
        std::span<std::uint8_t const>(data, static_cast<std::size_t>(bytes.size())), "Cannot create the screenshot.",
        "Cannot write the screenshot.");
}

// A widget a scrolling parent moves about may stand partly outside it; the
// viewport clips it on purpose.
bool scrolled_by_parent(QWidget const& widget)
{
    QWidget const* parent = widget.parentWidget();
    QWidget const* grandparent = parent != nullptr ? parent->parentWidget() : nullptr;
    auto const* area = qobject_cast<QAbstractScrollArea const*>(grandparent);
    return area != nullptr && area->viewport() == parent;
}

// A dock tabbed behind another one stands outside the window until its tab
// is chosen.
bool behind_a_dock_tab(QWidget const& widget)
{
    auto const* dock = qobject_cast<QDockWidget const*>(&widget);
    auto const* window = dock != nullptr ? qobject_cast<QMainWindow const*>(dock->parentWidget()) : nullptr;
    return window != nullptr && !window->tabifiedDockWidgets(const_cast<QDockWidget*>(dock)).isEmpty()
        && !window->rect().intersects(dock->geometry());
}

// Every shown widget below `top` that sticks out of its parent, as
// "name (class) x,y wxh in parent wxh" lines.
std::string widgets_outside_their_parents(QWidget const& top)
{
    std::string found;
    for (QWidget const* widget : top.findChildren<QWidget const*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(&top) || scrolled_by_parent(*widget)
            || behind_a_dock_tab(*widget)) {
            continue;
        }
        QWidget const* parent = widget->parentWidget();
        if (parent->rect().contains(widget->geometry())) {
            continue;
        }
        QRect const g = widget->geometry();
        found += widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ") "
            + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x"
            + std::to_string(g.height()) + " in " + parent->objectName().toStdString() + " ("
            + parent->metaObject()->className() + ") " + std::to_string(parent->width()) + "x"
            + std::to_string(parent->height()) + "\n";
    }
    return found;
}

struct DialogShot {
    char const* object_name;
    char const* file_name;
    QSize expected_size; // invalid: any size that fits the screen and its layout
    void (MainWindow::*open)();
};

// The window as a user first meets it on a 1920 x 1200 desktop: a document of
// three layers with a selection, and the three dialogs of a first session.
TEST(WindowScreenshots, MainWindowAndFirstDialogsFitTheirFrames)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    test::clear_test_settings();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.add_layer();
    ASSERT_EQ(window.document().layers().size(), 3u);
    window.active_canvas()->set_selection_from_region(QRegion(180, 140, 420, 300));
    ASSERT_TRUE(window.active_canvas()->has_selection());
    QTest::qWait(300);

    QRect const screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.size(), QSize(1280, 860)) << "the first-start size";
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
    EXPECT_EQ(widgets_outside_their_parents(window), "");
    write_window_screenshot(window, QStringLiteral("main-window"));

    // The options bar of every tool, for a person to compare side by side.
    auto* options = window.findChild<QToolBar*>(QStringLiteral("Options"));
    ASSERT_NE(options, nullptr);
    CanvasTool const first_tool = window.current_tool();
    for (int value = 0; value < canvas_tool_count; ++value) {
        auto const tool = static_cast<CanvasTool>(value);
        window.activate_tool(tool);
        QCoreApplication::processEvents();
        EXPECT_EQ(widgets_outside_their_parents(*options), "") << tool_name(tool).toStdString();
        write_window_screenshot(
            *options, QStringLiteral("options-") + tool_name(tool).toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
    }
    window.activate_tool(first_tool);

    DialogShot const shots[] = {
        {"velmorNewDocumentDialog", "new-document", QSize(), &MainWindow::create_new_document},
        {"velmorImageSizeDialog", "image-size", QSize(632, 386), &MainWindow::resize_image_dialog},
        {"velmorPreferencesDialog", "preferences", QSize(700, 560), &MainWindow::show_preferences},
    };
    for (DialogShot const& shot : shots) {
        SCOPED_TRACE(shot.object_name);
        bool shown = false;
        auto const driver = test::when_dialog_shown(QLatin1String(shot.object_name), [&](QDialog& dialog) {
            shown = true;
            QTest::qWait(50);
            QSize const least = dialog.minimumSizeHint();
            if (shot.expected_size.isValid()) {
                // The size it is opened at, grown only where its controls in
                // this font need more room.
                EXPECT_EQ(dialog.size(), shot.expected_size.expandedTo(least)) << least.width() << "x" << least.height();
            }
            EXPECT_GE(dialog.width(), least.width());
            EXPECT_GE(dialog.height(), least.height());
            EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
            EXPECT_EQ(widgets_outside_their_parents(dialog), "");
            write_window_screenshot(dialog, QLatin1String(shot.file_name));
            dialog.reject();
        });
        (window.*shot.open)();
        EXPECT_TRUE(shown);
    }
}

} // namespace
