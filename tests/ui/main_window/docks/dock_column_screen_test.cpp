#include "ui/main_window/main_window.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/document.h"
#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/panels/palette/palette_swatch_grid.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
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

    SectionsWindow(char const* language, QRect const& left_at, bool adjustment_layer, int more_layers = 0)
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
        if (more_layers > 0) {
            Document& document = *window->active_canvas()->document();
            for (int i = 0; i < more_layers; ++i) {
                document.add_layer(Layer(document.allocate_layer_id(), "Layer " + std::to_string(i + 2),
                    PixelBuffer(600, 400, PixelFormat::rgba8())));
            }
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

    // Every open section shows its own controls and a first row whole, no
    // docked section lies over another, and the window keeps the geometry
    // the person gave it.
    void expect_whole(QRect const& kept, std::string const& when) const
    {
        std::string const what = name + " " + when;
        EXPECT_EQ(window->geometry(), kept) << what << ": the window changed its own size or place";
        std::vector<QDockWidget*> docked;
        for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            if (dock->isVisible() && !dock->isFloating() && !dock->visibleRegion().isEmpty()) {
                docked.push_back(dock);
            }
        }
        for (std::size_t i = 0; i < docked.size(); ++i) {
            for (std::size_t j = i + 1; j < docked.size(); ++j) {
                EXPECT_FALSE(docked[i]->geometry().intersects(docked[j]->geometry()))
                    << what << ": " << docked[i]->objectName().toStdString() << " and "
                    << docked[j]->objectName().toStdString() << " lie over each other";
            }
        }
        for (QWidget* button : window->findChildren<QWidget*>()) {
            if (!button->property("layerActionButton").toBool() || !button->isVisible()) {
                continue;
            }
            EXPECT_EQ(button->visibleRegion(), QRegion(button->rect()))
                << what << ": " << button->objectName().toStdString() << " is cut";
            // A section laid over the Layers section (its title over the
            // button row) is not subtracted from the visible region.
            QRect const at(button->mapTo(window.get(), QPoint()), button->size());
            for (QDockWidget* dock : docked) {
                EXPECT_TRUE(dock->isAncestorOf(button) || !dock->geometry().intersects(at))
                    << what << ": " << dock->objectName().toStdString() << " covers "
                    << button->objectName().toStdString();
            }
        }
        for (QDockWidget* dock : docked) {
            QWidget* content = dock->widget();
            if (content == nullptr || !content->isVisible()) {
                continue;
            }
            std::string const section = what + ": " + dock->objectName().toStdString();
            EXPECT_LE(content->mapTo(dock, QPoint(0, content->height())).y(), dock->height()) << section << " is cut";
            // Its first row: a list's first item, a scrolling content's
            // first lines or swatch row.
            auto* list = qobject_cast<QListWidget*>(content);
            if (list == nullptr) {
                list = content->findChild<QListWidget*>(QStringLiteral("layerList"));
            }
            if (list != nullptr && list->count() > 0) {
                EXPECT_GE(list->viewport()->height(), list->visualItemRect(list->item(0)).height())
                    << section << " shows less than a row";
            }
            if (auto* scroll = qobject_cast<QScrollArea*>(content)) {
                EXPECT_GE(scroll->viewport()->height(), scroll->fontMetrics().lineSpacing()) << section;
                if (auto* grid = scroll->findChild<QWidget*>(QStringLiteral("paletteSwatchGrid"));
                    grid != nullptr && grid->isVisible()) {
                    int const shown = scroll->viewport()->height() - grid->mapTo(scroll->viewport(), QPoint()).y();
                    int const gap = PaletteSwatchGrid::pitch - PaletteSwatchGrid::swatch_size;
                    EXPECT_GE(shown, PaletteSwatchGrid::swatch_size) << section << " shows no swatch row";
                    if (shown < grid->height()) {
                        EXPECT_LE((shown + gap) % PaletteSwatchGrid::pitch, gap)
                            << section << " cuts a swatch row: " << shown << " pixels of the grid show";
                    }
                }
            }
        }
        auto* info = window->findChild<QLabel*>(QStringLiteral("canvasInfoLabel"));
        if (info->isVisible()) {
            EXPECT_EQ(info->visibleRegion(), QRegion(info->rect())) << what << ": the Info text is cut";
        }
    }

    bool is_open(char const* key) const
    {
        return window->findChild<QToolButton*>(QString::fromLatin1(key) + "DockCollapseButton")->isChecked();
    }

    // History floated by a double click on its title takes a place of its
    // own, clear of the sections left in the column and inside the screen;
    // a double click on its title docks it again.
    void float_and_dock_history(QRect const& area, QRect const& kept) const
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
        expect_whole(kept, "History floated");
        ASSERT_TRUE(test::double_click_as_user(title, Qt::LeftButton, {}, on_title)) << name;
        test::settle_events();
        EXPECT_FALSE(history->isFloating()) << name;
        expect_whole(kept, "History docked again");
    }

    // How many whole rows the Layers list shows.
    int layer_rows_shown() const
    {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("layerList"));
        if (list == nullptr || list->count() == 0 || !list->isVisible()) {
            return 0;
        }
        return list->viewport()->height() / list->visualItemRect(list->item(0)).height();
    }

    // Opens or closes a section by the arrow of its title, as a person does.
    void set_open(char const* key, bool open) const
    {
        auto* button = window->findChild<QToolButton*>(QString::fromLatin1(key) + "DockCollapseButton");
        ASSERT_NE(button, nullptr) << key;
        ASSERT_NE(button->isChecked(), open) << name << " " << key;
        ASSERT_TRUE(test::click_as_user(button)) << key;
        test::settle_events();
        ASSERT_EQ(button->isChecked(), open) << name << " " << key;
    }
};

// The screens people use, a window filling each (as its window manager
// maximizes it), in both languages: the sections opened one by one, every
// section open, then closed one by one. The window keeps its geometry,
// every open section shows its controls and first row, none lies over
// another, and where the column cannot hold them all the sections opened
// earlier fold to their titles, the one opened last staying open.
TEST(DockColumnOnScreen, EverySectionOpenedFitsTheWindowItsPersonGaveIt)
{
    // The widest first: a whole suite run in one process keeps the screen
    // its first test asks for, and the window tests after this one expect a
    // wide one.
    QSize const screens[] = {{1920, 1200}, {1366, 768}, {1101, 696}, {1024, 768}, {800, 600}};
    for (QSize const screen : screens) {
        if (!test::test_screen_turn(screen) || !test::run_on_test_screen(screen)) {
            continue;
        }
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        test::JapaneseTranslationFolder const translations;
        ASSERT_TRUE(translations.ready());
        for (char const* language : {"en", "ja"}) {
            SectionsWindow const shown(language, area, true);
            QRect const kept = shown.window->geometry();
            shown.expect_whole(kept, "at start");
            char const* const sections[] = {"history", "properties", "info", "palette"};
            for (char const* key : sections) {
                shown.set_open(key, true);
                shown.expect_whole(kept, std::string("opened ") + key);
            }
            // Layers opened again last, wherever it had to fold.
            if (!shown.is_open("layers")) {
                shown.set_open("layers", true);
                shown.expect_whole(kept, "opened layers again");
            }
            shown.window->save_window_geometry();
            EXPECT_EQ(app_settings().value("window/normalGeometry").toRect(), shown.window->normalGeometry())
                << shown.name;
            shown.float_and_dock_history(area, kept);
            for (char const* key : sections) {
                if (shown.is_open(key)) {
                    shown.set_open(key, false);
                    shown.expect_whole(kept, std::string("closed ") + key);
                }
            }
        }
    }
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    test::clear_test_settings();
}

// A maximized window's place under a window manager, whose title bar takes
// the screen's top.
QRect below_a_title_bar(QRect const& area)
{
    return area.adjusted(0, 21, 0, 0);
}

// Every order of opening History, Properties and Info on the screens people
// use: where the column can hold every open section's floor (its controls
// and a row, Info's whole text), the column folds none of the sections the
// person opened, and Layers keeps at least a row. On the smallest screen
// Layers stands beside each of them, with three rows beside History.
TEST(DockColumnOnScreen, NoSectionFoldsWhileTheFloorsOfTheOpenSectionsFit)
{
    struct Screen {
        QSize size;
        int open_together; // how many of the three sections stay open beside Layers
    };
    Screen const screens[] = {{{1366, 768}, 3}, {{1024, 768}, 3}, {{800, 600}, 1}};
    for (Screen const& screen : screens) {
        if (!test::test_screen_turn(screen.size) || !test::run_on_test_screen(screen.size)) {
            continue;
        }
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        test::JapaneseTranslationFolder const translations;
        ASSERT_TRUE(translations.ready());
        std::vector<std::string> order = {"history", "info", "properties"};
        int turn = 0;
        do {
            // Seven layers, as a person's document has; every other order in
            // Japanese, whose labels are wider.
            SectionsWindow const shown(turn++ % 2 == 0 ? "en" : "ja", below_a_title_bar(area), false, 5);
            QRect const kept = shown.window->geometry();
            std::string opened_now;
            std::vector<std::string> opened;
            for (std::string const& key : order) {
                if (static_cast<int>(opened.size()) == screen.open_together) {
                    shown.set_open(opened.front().c_str(), false);
                    opened.erase(opened.begin());
                }
                shown.set_open(key.c_str(), true);
                opened.push_back(key);
                opened_now += " " + key;
                shown.expect_whole(kept, "opened" + opened_now);
                EXPECT_TRUE(shown.is_open("layers")) << shown.name << " opened" << opened_now << ": Layers folded";
                for (std::string const& other : opened) {
                    EXPECT_TRUE(shown.is_open(other.c_str()))
                        << shown.name << " opened" << opened_now << ": " << other << " folded";
                }
                EXPECT_GE(shown.layer_rows_shown(), key == "history" && opened.size() == 1 ? 3 : 1)
                    << shown.name << " opened" << opened_now;
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    test::clear_test_settings();
}

// On the smallest screen, beside History, the Layers controls give way: the
// action row folds into a menu whose entries do what the buttons do, and
// the controls stand as built again in a window tall enough for them.
TEST(DockColumnOnScreen, TheLayersControlsGiveWayOnASmallScreenAndStandAgainWithRoom)
{
    if (!test::run_on_test_screen({800, 600})) {
        return;
    }
    QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
    SectionsWindow const shown("en", area, false, 5);
    auto* menu_button = shown.window->findChild<QToolButton*>(QStringLiteral("layerActionsMenuButton"));
    auto* new_layer = shown.window->findChild<QWidget*>(QStringLiteral("layerNewButton"));
    ASSERT_NE(menu_button, nullptr);
    shown.set_open("history", true);
    ASSERT_TRUE(menu_button->isVisible());
    EXPECT_FALSE(new_layer->isVisible());
    EXPECT_FALSE(shown.window->findChild<QWidget*>(QStringLiteral("layerOpacitySlider"))->isVisible());
    EXPECT_TRUE(shown.window->findChild<QWidget*>(QStringLiteral("layerOpacitySpin"))->isVisible());
    EXPECT_GE(shown.layer_rows_shown(), 3);
    std::size_t const layers = shown.window->active_canvas()->document()->layers().size();
    menu_button->menu()->popup(menu_button->mapToGlobal(QPoint()));
    test::settle_events();
    auto* entry = menu_button->menu()->findChild<QAction*>(QStringLiteral("layerNewButtonMenuAction"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "New Layer");
    entry->trigger();
    menu_button->menu()->hide();
    test::settle_events();
    EXPECT_EQ(shown.window->active_canvas()->document()->layers().size(), layers + 1);
    // Alone, Layers still cannot show three rows with its controls as built;
    // in a taller window it can.
    shown.set_open("history", false);
    EXPECT_TRUE(menu_button->isVisible());
    shown.window->resize(shown.window->width(), 900);
    test::settle_events();
    EXPECT_FALSE(menu_button->isVisible());
    EXPECT_TRUE(new_layer->isVisible());
    EXPECT_TRUE(shown.window->findChild<QWidget*>(QStringLiteral("layerOpacitySlider"))->isVisible());
    shown.expect_whole(shown.window->geometry(), "made taller");
    test::clear_test_settings();
}

// Properties shows whole lines at every height the column gives it and
// wherever it is scrolled to, in both languages: the view ends (and, but at
// its end, starts) on a line of each text it shows.
TEST(DockColumnOnScreen, PropertiesNeverShowsHalfALine)
{
    if (!test::run_on_test_screen({1024, 768})) {
        return;
    }
    QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
    test::JapaneseTranslationFolder const translations;
    ASSERT_TRUE(translations.ready());
    for (char const* language : {"en", "ja"}) {
        SectionsWindow const shown(language, area, true);
        auto* scroll = shown.window->findChild<QScrollArea*>(QStringLiteral("propertiesScrollArea"));
        for (char const* key : {"properties", "history", "info"}) {
            shown.set_open(key, true);
            QScrollBar* bar = scroll->verticalScrollBar();
            for (int wheel = 0; wheel <= 12; ++wheel) {
                QRect const view(QPoint(0, bar->value()), scroll->viewport()->size());
                for (QLabel const* text : scroll->widget()->findChildren<QLabel*>()) {
                    QRect const box(text->mapTo(scroll->widget(), QPoint()), text->size());
                    if (!text->isVisible() || !box.intersects(view)) {
                        continue;
                    }
                    int const pitch = text->fontMetrics().lineSpacing();
                    // A framed label without an indent of its own starts its
                    // text half an "x" below its margin (QLabel::indent).
                    int const indent = text->indent() >= 0 ? text->indent()
                        : text->frameWidth() > 0      ? text->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                                      : 0;
                    int const lines_top = box.top() + text->contentsRect().top() + text->margin() + indent;
                    std::string const where = shown.name + " " + key + " opened, scrolled to "
                        + std::to_string(bar->value()) + ": " + text->objectName().toStdString();
                    if (box.bottom() > view.bottom()) {
                        EXPECT_EQ((view.bottom() + 1 - lines_top) % pitch, 0) << where << " is cut at the bottom";
                    }
                    if (box.top() < view.top() && bar->value() < bar->maximum()) {
                        EXPECT_EQ((view.top() - lines_top) % pitch, 0) << where << " is cut at the top";
                    }
                }
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                test::settle_events();
            }
            bar->setValue(0);
        }
    }
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    test::clear_test_settings();
}

// Where the floors do not fit, the section opened longest ago folds, one at
// a time; and it opens again by itself once the window is tall enough again,
// as the person left it open.
TEST(DockColumnOnScreen, TheColumnFoldsTheEarliestOneAtATimeAndOpensItAgainWhenThereIsRoom)
{
    if (!test::run_on_test_screen({1024, 768})) {
        return;
    }
    QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
    SectionsWindow const shown("en", area, false, 5);
    QRect const tall = shown.window->geometry();
    for (char const* key : {"history", "properties", "info"}) {
        shown.set_open(key, true);
    }
    ASSERT_TRUE(shown.is_open("layers")) << "the floors fit";
    shown.window->resize(tall.width(), tall.height() - 150);
    test::settle_events();
    QRect const shorter = shown.window->geometry();
    shown.expect_whole(shorter, "made shorter");
    EXPECT_FALSE(shown.is_open("layers")) << "Layers was opened first";
    EXPECT_TRUE(shown.is_open("history")) << "one section folds at a time";
    EXPECT_TRUE(shown.is_open("properties"));
    EXPECT_TRUE(shown.is_open("info"));
    shown.window->setGeometry(tall);
    test::settle_events();
    shown.expect_whole(tall, "made tall again");
    EXPECT_TRUE(shown.is_open("layers")) << "the column folded Layers, so it opens it again";
    // A section the person folds stays folded.
    shown.set_open("history", false);
    shown.window->resize(tall.width(), tall.height() - 150);
    test::settle_events();
    shown.window->setGeometry(tall);
    test::settle_events();
    EXPECT_FALSE(shown.is_open("history"));
    test::clear_test_settings();
}

// At the least height the window lets a person give it, at the widths of the
// issue's screens, no section lies over another and the Layers buttons are
// whole: the least height is one the column can hold.
TEST(DockColumnOnScreen, TheWindowsLeastHeightKeepsEverySectionApart)
{
    QSize const screens[] = {{1024, 768}, {800, 600}};
    for (QSize const screen : screens) {
        if (!test::test_screen_turn(screen) || !test::run_on_test_screen(screen)) {
            continue;
        }
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        for (int const width : {screen.width() * 5 / 6, screen.width() / 2 + 100}) {
            SectionsWindow const shown("en", area, false, 5);
            for (char const* key : {"history", "properties"}) {
                shown.set_open(key, true);
            }
            // Made as short as it goes, as a person drags its edge: twice, as
            // the sections folding may lower the least height again.
            for (int round = 0; round < 2; ++round) {
                shown.window->resize(std::max(width, shown.window->minimumWidth()), shown.window->minimumHeight());
                test::settle_events();
            }
            shown.expect_whole(shown.window->geometry(), "at its least height " + std::to_string(width) + " wide");
        }
    }
    test::clear_test_settings();
}

} // namespace
