#include "ui/main_window/main_window.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/document.h"
#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/settings/app_settings.h"

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window opened where the last run left it, on a document with a full
// palette (its swatches alone are taller than the column can spare for them)
// and, when asked, an adjustment layer in front (whose summary makes the
// Properties section the tallest it gets).
struct SectionsWindow {
    std::unique_ptr<MainWindow> window;
    std::string name;

    SectionsWindow(char const* language, QRect const& left_at, bool adjustment_layer)
    {
        name = std::string(language) + " " + std::to_string(left_at.width()) + "x" + std::to_string(left_at.height())
            + "+" + std::to_string(left_at.left()) + "+" + std::to_string(left_at.top());
        test::clear_test_settings();
        EXPECT_TRUE(LocalizationManager::instance().set_language(QString::fromLatin1(language), false));
        app_settings().setValue("window/normalGeometry", left_at);
        window = std::make_unique<MainWindow>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->reset_document(600, 400, Qt::white, "Sections", 72);
        if (adjustment_layer) {
            Layer levels(2, "Levels 1", LayerKind::adjustment);
            levels.set_bounds(Rect{0, 0, 600, 400});
            AdjustmentSettings settings;
            settings.kind = AdjustmentKind::levels;
            configure_adjustment_layer(levels, settings);
            Document& document = *window->active_canvas()->document();
            document.add_layer(std::move(levels));
            document.set_active_layer(2);
            window->refresh_layer_list();
            window->refresh_layer_controls();
        }
        std::vector<RgbColor> colors;
        for (int i = 0; i < 256; ++i) {
            colors.push_back(RgbColor{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 9});
        }
        window->set_document_palette(std::move(colors), "Set palette", "Palette set");
        test::settle_events();
    }

    // Every open section shows its own controls whole, the Layers section's
    // button row among them, and the frame stays inside the screen.
    void expect_whole(QRect const& area, std::string const& when) const
    {
        std::string const what = name + " " + when;
        EXPECT_TRUE(area.contains(window->frameGeometry())) << what;
        for (QWidget* button : window->findChildren<QWidget*>()) {
            if (!button->property("layerActionButton").toBool()) {
                continue;
            }
            EXPECT_EQ(button->visibleRegion(), QRegion(button->rect()))
                << what << ": " << button->objectName().toStdString() << " is cut";
            // A section laid over the Layers section (its title over the
            // button row) is not subtracted from the visible region.
            QRect const at(button->mapTo(window.get(), QPoint()), button->size());
            for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
                if (dock->isVisible() && !dock->isAncestorOf(button)) {
                    QRect const place = dock->isFloating() ? QRect(window->mapFromGlobal(dock->pos()), dock->size())
                                                           : dock->geometry();
                    EXPECT_FALSE(place.intersects(at)) << what << ": " << dock->objectName().toStdString()
                                                       << " covers " << button->objectName().toStdString();
                }
            }
        }
        for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
            QWidget* content = dock->widget();
            if (content == nullptr || !content->isVisible() || dock->visibleRegion().isEmpty()) {
                continue;
            }
            // What its layout promised it: its own least height, else its hint.
            int const needed
                = content->minimumHeight() > 0 ? content->minimumHeight() : content->minimumSizeHint().height();
            EXPECT_GE(content->height(), needed) << what << ": " << dock->objectName().toStdString();
        }
        auto* info = window->findChild<QLabel*>(QStringLiteral("canvasInfoLabel"));
        if (info->isVisible()) {
            EXPECT_EQ(info->visibleRegion(), QRegion(info->rect())) << what << ": the Info text is cut";
        }
        // The layer list, squeezed beside its controls, still shows a whole
        // row to scroll.
        {
            QListWidget* list = window->layer_list();
            if (list->isVisible() && list->count() > 0 && !list->visibleRegion().isEmpty()) {
                EXPECT_GE(list->viewport()->height(), list->visualItemRect(list->item(0)).height())
                    << what << ": " << list->objectName().toStdString() << " shows less than a row";
            }
        }
    }

    // History floated by a double click on its title takes a place of its
    // own, clear of the sections left in the column and inside the screen;
    // a double click on its title docks it again.
    void float_and_dock_history(QRect const& area) const
    {
        auto* history = window->findChild<QDockWidget*>(QStringLiteral("historyDock"));
        QWidget* title = history->titleBarWidget();
        QPoint const on_title(title->width() / 2, title->height() / 2);
        ASSERT_TRUE(test::double_click_as_user(title, Qt::LeftButton, {}, on_title)) << name;
        test::settle_events();
        ASSERT_TRUE(history->isFloating()) << name;
        QRect const floated = history->frameGeometry();
        EXPECT_TRUE(area.contains(floated)) << name << ": the floated History leaves the screen";
        for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            if (dock != history && !dock->isFloating() && !dock->visibleRegion().isEmpty()) {
                QRect const docked(window->mapToGlobal(dock->geometry().topLeft()), dock->size());
                EXPECT_FALSE(floated.intersects(docked))
                    << name << ": the floated History lies over " << dock->objectName().toStdString();
            }
        }
        expect_whole(area, "History floated");
        ASSERT_TRUE(test::double_click_as_user(title, Qt::LeftButton, {}, on_title)) << name;
        test::settle_events();
        EXPECT_FALSE(history->isFloating()) << name;
        expect_whole(area, "History docked again");
    }

    // Opens or closes a section by the arrow of its title, as a person does.
    void set_open(char const* key, bool open) const
    {
        auto* button = window->findChild<QToolButton*>(QString::fromLatin1(key) + "DockCollapseButton");
        ASSERT_NE(button, nullptr) << key;
        ASSERT_NE(button->isChecked(), open) << name << " " << key;
        ASSERT_TRUE(test::click_as_user(button)) << key;
        test::settle_events();
        ASSERT_EQ(button->isChecked(), open) << key;
    }
};

// A person opens the dock sections one after the other (History,
// Properties, Info, Palette) and closes them again, on a window of the usual
// size and on one as tall as its screen, in English and in Japanese (whose
// longer texts leave the column less room). The window never grows: it stays
// inside its screen at the height it had, and every open section shows its
// own controls whole. The screen-high window, every section open, still
// goes as short as their floors.
TEST(DockColumnOnScreen, OpeningEverySectionKeepsTheWindowInsideItsScreen)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
    test::JapaneseTranslationFolder const translations;
    ASSERT_TRUE(translations.ready());
    std::vector<char const*> const every_section = {"history", "properties", "info", "palette"};
    struct Case {
        char const* language;
        QRect left_at; // where the last run left the window
        std::vector<char const*> opened; // the sections opened in turn
    };
    // The usual size, the size a window manager leaves on a 1280 x 860
    // screen (there in Japanese with History and Properties open), and as
    // large as the screen.
    Case const cases[] = {
        {"en", QRect(area.left() + 100, area.top() + 100, 1280, 860), every_section},
        {"en", area, every_section},
        {"ja", QRect(area.left() + 100, area.top() + 100, 1278, 833), {"history", "properties"}},
        {"ja", area, every_section},
    };
    for (Case const& run : cases) {
        SectionsWindow const shown(run.language, run.left_at, false);
        MainWindow* window = shown.window.get();
        int const height = window->height();
        ASSERT_TRUE(area.contains(window->frameGeometry())) << shown.name;
        auto expect_kept = [&](std::string const& when) {
            EXPECT_EQ(window->height(), height) << shown.name << " " << when;
            shown.expect_whole(area, when);
        };
        for (char const* key : run.opened) {
            shown.set_open(key, true);
            expect_kept(std::string("opened ") + key);
        }
        if (run.left_at == area) {
            // Every section open, the user makes the window as short as it
            // lets them, far shorter than the screen, and nothing covers
            // anything; then as tall again.
            int const shortest = window->minimumHeight();
            EXPECT_LT(shortest, height - 200) << shown.name;
            window->resize(window->width(), shortest);
            test::settle_events();
            EXPECT_EQ(window->height(), shortest) << shown.name;
            shown.expect_whole(area, "made as short as it goes");
            window->resize(window->width(), height);
            test::settle_events();
            expect_kept("made as tall again");
        }
        if (run.opened.size() == every_section.size()) {
            // The Palette dock closed by its title's close and shown again
            // (as the palette chip of the status bar does) takes its share too.
            auto* palette = window->findChild<QDockWidget*>(QStringLiteral("paletteDock"));
            palette->close();
            test::settle_events();
            palette->show();
            test::settle_events();
            expect_kept("the Palette shown again");
        }
        for (char const* key : run.opened) {
            shown.set_open(key, false);
            expect_kept(std::string("closed ") + key);
        }
        // History, Info and Palette open together, then each closed.
        for (char const* key : {"history", "info", "palette"}) {
            shown.set_open(key, true);
            expect_kept(std::string("opened ") + key);
        }
        for (char const* key : {"palette", "info", "history"}) {
            shown.set_open(key, false);
            expect_kept(std::string("closed ") + key);
        }
    }
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    test::clear_test_settings();
}

// The sizes people give a window by hand on a 1280 x 860 screen, a
// 1920 x 1200 one and a small screen where the sections' floors do not
// fit, at the top of the screen and lower, in both languages: the window
// opens no taller than it was left; opening every section one by one never
// takes the frame past the screen's available area nor lays a section over
// another's controls (History floated out included); quitting then keeps
// the height it was given; and closing the sections again gives the
// window back the place and size it had.
TEST(DockColumnOnScreen, WindowsOfEverySizeStayOnTheirScreenAndGetTheirHeightBack)
{
    struct Case {
        QSize screen;
        char const* language;
        QRect left_at;
        bool adjustment_layer;
    };
    QSize const laptop(1280, 860);
    QSize const wide = test::wide_test_screen_size();
    QSize const small(1024, 700); // where the sections' floors cannot all fit

    Case const cases[] = {
        {laptop, "ja", QRect(80, 122, 1101, 696), false},
        {laptop, "en", QRect(1, 125, 1278, 730), false},
        {laptop, "en", QRect(200, 150, 800, 613), false},
        {laptop, "ja", QRect(200, 150, 800, 613), false},
        {laptop, "en", QRect(1, 20, 1278, 814), true},
        {laptop, "ja", QRect(0, 0, 800, 600), true},
        {laptop, "ja", QRect(0, 0, 1280, 720), false},
        {wide, "en", QRect(300, 560, 800, 600), true},
        {wide, "ja", QRect(300, 400, 1101, 696), false},
        {small, "en", QRect(0, 0, 1024, 700), true},
        {small, "ja", QRect(0, 40, 1024, 660), false},
    };
    for (QSize const screen : {laptop, wide, small}) {
        if (!test::test_screen_turn(screen) || !test::run_on_test_screen(screen)) {
            continue;
        }
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        test::JapaneseTranslationFolder const translations;
        ASSERT_TRUE(translations.ready());
        for (Case const& run : cases) {
            if (run.screen != screen) {
                continue;
            }
            SectionsWindow const shown(run.language, run.left_at, run.adjustment_layer);
            // The window opens no taller than it was left (the screen may
            // take its frame off).
            QRect const left_at = shown.window->geometry();
            EXPECT_LE(left_at.height(), run.left_at.height()) << shown.name << " at start";
            ASSERT_TRUE(area.contains(shown.window->frameGeometry()))
                << shown.name << " at " << shown.window->frameGeometry().width() << "x"
                << shown.window->frameGeometry().height();
            shown.expect_whole(area, "at start");
            char const* const sections[] = {"history", "properties", "info", "palette"};
            for (char const* key : sections) {
                shown.set_open(key, true);
                shown.expect_whole(area, std::string("opened ") + key);
            }
            // Quitting now would bring the window back at the height it was
            // given, not the one its open sections took.
            shown.window->save_window_geometry();
            EXPECT_EQ(app_settings().value("window/normalGeometry").toRect().height(), left_at.height()) << shown.name;
            shown.float_and_dock_history(area);
            for (char const* key : sections) {
                shown.set_open(key, false);
                shown.expect_whole(area, std::string("closed ") + key);
            }
            EXPECT_EQ(shown.window->geometry(), left_at) << shown.name << ": every section closed again";

        }
    }
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    test::clear_test_settings();
}

} // namespace
