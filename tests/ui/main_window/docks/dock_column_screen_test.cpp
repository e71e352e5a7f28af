#include "ui/main_window/main_window.h"

#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/settings/app_settings.h"

#include <QDockWidget>
#include <QLabel>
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

// A person opens the dock sections one after the other (History,
// Properties, Info, Palette) and closes them again, on a window of the usual
// size and on one as tall as its screen, with a full palette, in English and
// in Japanese (whose longer texts leave the column less room). The window
// never grows: it stays inside its screen at the height it had, and every
// open section shows its own controls whole, the Layers section's button row
// among them.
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
        QRect const left_at = run.left_at;
        test::clear_test_settings();
        ASSERT_TRUE(LocalizationManager::instance().set_language(QString::fromLatin1(run.language), false));
        app_settings().setValue("window/normalGeometry", left_at);
        auto window = std::make_unique<MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->reset_document(600, 400, Qt::white, "Sections", 72);
        // A full palette: its swatches alone are taller than the column can
        // spare for them.
        std::vector<RgbColor> colors;
        for (int i = 0; i < 256; ++i) {
            colors.push_back(RgbColor{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 9});
        }
        window->set_document_palette(std::move(colors), "Set palette", "Palette set");
        auto settle = [] {
            for (int i = 0; i < 4; ++i) {
                QTest::qWait(0);
                QCoreApplication::processEvents();
            }
        };
        settle();
        int const height = window->height();
        std::string const name = std::string(run.language) + " " + std::to_string(left_at.width()) + "x"
            + std::to_string(left_at.height());
        ASSERT_TRUE(area.contains(window->frameGeometry())) << name;

        auto expect_whole = [&](std::string const& when) {
            std::string const what = name + " " + when;
            EXPECT_EQ(window->height(), height) << what;
            EXPECT_TRUE(area.contains(window->frameGeometry())) << what;
            for (QWidget* button : window->findChildren<QWidget*>()) {
                if (!button->property("layerActionButton").toBool()) {
                    continue;
                }
                EXPECT_EQ(button->visibleRegion(), QRegion(button->rect()))
                    << what << ": " << button->objectName().toStdString() << " is cut";
                // A section laid over the Layers section (its title over
                // the button row) is not subtracted from the visible region.
                QRect const at(button->mapTo(window.get(), QPoint()), button->size());
                for (QDockWidget* dock : window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (dock->isVisible() && !dock->isAncestorOf(button)) {
                        EXPECT_FALSE(dock->geometry().intersects(at))
                            << what << ": " << dock->objectName().toStdString() << " covers "
                            << button->objectName().toStdString();
                    }
                }
            }
            for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
                QWidget* content = dock->widget();
                if (content == nullptr || !content->isVisible() || dock->visibleRegion().isEmpty()) {
                    continue;
                }
                int const needed = std::max(content->minimumHeight(), content->minimumSizeHint().height());
                EXPECT_GE(content->height(), needed) << what << ": " << dock->objectName().toStdString();
            }
            auto* info = window->findChild<QLabel*>(QStringLiteral("canvasInfoLabel"));
            if (info->isVisible()) {
                EXPECT_EQ(info->visibleRegion(), QRegion(info->rect())) << what << ": the Info text is cut";
            }
        };
        auto set_open = [&](char const* key, bool open) {
            auto* button = window->findChild<QToolButton*>(QString::fromLatin1(key) + "DockCollapseButton");
            ASSERT_NE(button, nullptr) << key;
            ASSERT_NE(button->isChecked(), open) << key;
            ASSERT_TRUE(test::click_as_user(button)) << key;
            settle();
            ASSERT_EQ(button->isChecked(), open) << key;
            expect_whole(std::string(open ? "opened " : "closed ") + key);
        };
        for (char const* key : run.opened) {
            set_open(key, true);
        }
        if (run.opened.size() == every_section.size()) {
            // The Palette dock closed by its title's close and shown again
            // (as the palette chip of the status bar does) takes its share too.
            auto* palette = window->findChild<QDockWidget*>(QStringLiteral("paletteDock"));
            palette->close();
            settle();
            palette->show();
            settle();
            expect_whole("the Palette shown again");
        }
        for (char const* key : run.opened) {
            set_open(key, false);
        }
        // History, Info and Palette open together, then each closed.
        for (char const* key : {"history", "info", "palette"}) {
            set_open(key, true);
        }
        for (char const* key : {"palette", "info", "history"}) {
            set_open(key, false);
        }
    }
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    test::clear_test_settings();
}

} // namespace
