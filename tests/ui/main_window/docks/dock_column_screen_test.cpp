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

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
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

} // namespace
