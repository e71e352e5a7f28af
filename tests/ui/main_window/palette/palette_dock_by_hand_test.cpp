// The Palette dock and the palette-mode chip worked as a person works them:
// every click goes to the window at the control's position.
#include "ui/main_window/main_window.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/palette/palette_panel.h"
#include "ui/panels/palette/palette_swatch_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDockWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

std::vector<RgbColor> const colors = {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {250, 250, 250}};

QPoint swatch_centre(int index)
{
    return {(index % 12) * 20 + 9, (index / 12) * 20 + 9};
}

class PaletteDockByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::test_application();
        test::clear_test_settings();
        window = std::make_unique<MainWindow>();
        window->resize(1500, 950);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->reset_document(24, 16, Qt::white, "Palette document", 72);
        window->document().palette_editing() = PaletteEditing{colors, 128, MainWindow::next_palette_revision()};
        window->refresh_palette_panel();
        dock = window->findChild<QDockWidget*>(QStringLiteral("paletteDock"));
        ASSERT_NE(dock, nullptr);
    }

    QString status() const { return window->statusBar()->currentMessage(); }
    PaletteSwatchGrid* grid() const { return window->findChild<PaletteSwatchGrid*>(QStringLiteral("paletteSwatchGrid")); }

    // The dock opened from its title bar, as it starts folded.
    void unfold_dock()
    {
        for (auto* button : dock->titleBarWidget()->findChildren<QToolButton*>()) {
            if (button->property("dockCollapseButton").toBool() && !button->isChecked()) {
                ASSERT_TRUE(test::click_as_user(button));
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid() != nullptr && grid()->isVisible(); }));
    }

    std::unique_ptr<MainWindow> window;
    QDockWidget* dock = nullptr;
};

TEST_F(PaletteDockByHand, TheChipBringsBackAClosedPaletteDock)
{
    auto* chip = window->findChild<QToolButton*>(QStringLiteral("paletteModeChip"));
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->isVisible());
    dock->close();
    ASSERT_FALSE(dock->isVisible());
    ASSERT_TRUE(test::click_as_user(chip));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dock->isVisible(); }));
}

TEST_F(PaletteDockByHand, SwatchesAnswerClicksDoubleClicksDragsAndTheirMenu)
{
    unfold_dock();
    PaletteSwatchGrid* swatches = grid();

    ASSERT_TRUE(test::click_as_user(swatches, Qt::LeftButton, {}, swatch_centre(2)));
    EXPECT_EQ(status(), QStringLiteral("Foreground: palette index 2 (#0a0ac8)"));
    EXPECT_EQ(window->active_canvas()->primary_color(), QColor(10, 10, 200));

    ASSERT_TRUE(test::click_as_user(window->findChild<QToolButton*>(QStringLiteral("paletteAddButton"))));
    EXPECT_EQ(status(), QStringLiteral("The foreground color is already in the palette"));

    QString menu_texts;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* entry : menu->actions()) {
            menu_texts += entry->text() + QLatin1Char('|');
            if (entry->text() == QStringLiteral("Copy Hex Code")) {
                entry->trigger();
            }
        }
        menu->close();
    });
    ASSERT_TRUE(test::click_as_user(swatches, Qt::RightButton, {}, swatch_centre(1)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu_texts.isEmpty(); }));
    EXPECT_EQ(menu_texts, QStringLiteral("Edit Color...|Copy Hex Code|Remove Color||Add Foreground Color|"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("#0ac80a"));

    bool edited = false;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        edited = dialog->objectName() == QStringLiteral("paletteEntryDialog");
        dialog->reject();
    });
    ASSERT_TRUE(test::double_click_as_user(swatches, Qt::LeftButton, {}, swatch_centre(0)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edited; }));

    // A drag reorders only: the foreground stays the colour last clicked.
    ASSERT_TRUE(test::click_as_user(swatches, Qt::LeftButton, {}, swatch_centre(1)));
    ASSERT_EQ(window->active_canvas()->primary_color(), QColor(10, 200, 10));
    QWindow* handle = window->windowHandle();
    QPoint const from = test::window_position_of(*swatches, swatch_centre(0));
    QPoint const to = test::window_position_of(*swatches, swatch_centre(3));
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + QPoint(QApplication::startDragDistance() + 1, 0));
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    EXPECT_EQ(status(), QStringLiteral("Swapped palette indexes 0 and 3"));
    ASSERT_TRUE(window->document().palette_editing());
    EXPECT_EQ(window->document().palette_editing()->colors.front(), colors[3]);
    EXPECT_EQ(window->document().palette_editing()->colors.back(), colors[0]);
    EXPECT_EQ(window->active_canvas()->primary_color(), QColor(10, 200, 10));
}

} // namespace
