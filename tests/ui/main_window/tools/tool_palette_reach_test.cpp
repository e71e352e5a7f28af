#include "ui/main_window/main_window.h"

#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QActionGroup>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Every control of the tool palette a person can reach in a window too
// short for the whole palette: on the palette itself, or after the arrow at
// its end has laid out the rest, whole and inside the window.
std::vector<QWidget*> palette_controls(QToolBar& bar)
{
    std::vector<QWidget*> controls;
    for (QAction* action : bar.actions()) {
        if (QWidget* widget = bar.widgetForAction(action); widget != nullptr && !action->isSeparator()
            && widget->objectName() != QLatin1String("toolPaletteSpacer")) {
            controls.push_back(widget);
        }
    }
    return controls;
}

bool shown_whole(QWidget* control, QWidget* window)
{
    QRect const at(control->mapTo(window, QPoint()), control->size());
    return control->isVisible() && window->rect().contains(at) && control->visibleRegion() == QRegion(control->rect());
}

// The window as short as people make it, in both languages: every tool,
// both swatches, the colour actions and the quick mask button stay in
// reach, and a click on the colour swap behind the arrow swaps the colours.
TEST(ToolPaletteReach, EveryControlIsReachableInAShortWindow)
{
    if (!test::run_on_test_screen(QSize(1280, 860))) {
        return;
    }
    test::JapaneseTranslationFolder const translations;
    ASSERT_TRUE(translations.ready());
    struct Case {
        char const* language;
        int height;
    };
    for (Case const run : {Case{"en", 480}, Case{"ja", 480}, Case{"ja", 560}, Case{"en", 860}}) {
        std::string const name = std::string(run.language) + " " + std::to_string(run.height);
        test::clear_test_settings();
        ASSERT_TRUE(LocalizationManager::instance().set_language(QString::fromLatin1(run.language), false));
        app_settings().setValue("window/normalGeometry", QRect(40, 0, 1000, run.height));
        auto window = std::make_unique<MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->reset_document(300, 200, Qt::white, "Reach", 72);
        test::settle_events();
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("toolPalette"));
        ASSERT_NE(bar, nullptr);
        std::vector<QWidget*> const controls = palette_controls(*bar);
        // Fifteen tool buttons (four of them flyouts), two colour actions, two
        // swatches and quick mask.
        ASSERT_EQ(controls.size(), 20u) << name;
        auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        bool const all_shown
            = std::all_of(controls.begin(), controls.end(), [&](QWidget* c) { return shown_whole(c, window.get()); });
        if (!all_shown) {
            ASSERT_NE(extension, nullptr) << name;
            ASSERT_TRUE(test::click_as_user(extension)) << name << ": the arrow is out of reach";
            QTest::qWait(400); // the window may animate the palette open
            test::settle_events();
        }
        // The extra columns lie over the canvas, clear of the first tab's name.
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("documentTabs"));
        ASSERT_NE(tabs, nullptr);
        QRect const first_tab(tabs->tabBar()->mapTo(window.get(), tabs->tabBar()->tabRect(0).topLeft()),
            tabs->tabBar()->tabRect(0).size());
        EXPECT_FALSE(bar->geometry().intersects(first_tab)) << name << ": the palette covers the first tab";
        for (QWidget* control : controls) {
            EXPECT_TRUE(shown_whole(control, window.get()))
                << name << ": " << control->objectName().toStdString() << " is out of reach at "
                << control->mapTo(window.get(), QPoint()).x() << "," << control->mapTo(window.get(), QPoint()).y()
                << " in a palette " << bar->width() << " wide";
        }
        QColor const foreground = window->active_canvas()->primary_color();
        QColor const background = window->active_canvas()->secondary_color();
        auto* swap = bar->widgetForAction(window->findChild<QAction*>(QStringLiteral("colorSwapAction")));
        ASSERT_NE(swap, nullptr);
        ASSERT_TRUE(test::click_as_user(swap)) << name;
        test::settle_events();
        EXPECT_EQ(window->active_canvas()->primary_color(), background) << name;
        EXPECT_EQ(window->active_canvas()->secondary_color(), foreground) << name;
        if (all_shown) {
            EXPECT_EQ(bar->width(), 43) << name;
        } else {
            // Folded again, the tabs go back beside the palette.
            ASSERT_TRUE(test::click_as_user(extension)) << name;
            QTest::qWait(400);
            test::settle_events();
            EXPECT_EQ(bar->width(), 43) << name;
            EXPECT_EQ(tabs->cornerWidget(Qt::TopLeftCorner), nullptr) << name;
        }
    }
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    test::clear_test_settings();
}

} // namespace
