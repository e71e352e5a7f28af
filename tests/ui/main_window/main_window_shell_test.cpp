// The shell services as the main window uses them: the language actions with
// live retranslation, and the status bar's zoom field.
#include "ui/main_window/main_window.h"

#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/shell/status/zoom_status_bar.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor::ui;

// The text of a top-level menu is held by its action in the menu bar, so the tests read the title
// through that action; index 0 is the File menu.
QAction* menu_bar_action(MainWindow& window, int index)
{
    return window.menuBar()->actions().value(index);
}

// The action pointers are fetched once and read again after each switch, so the checks also show
// that the texts change in place, without the actions being rebuilt. Ending in English matters
// because the localization manager is one instance shared by the whole process.
TEST(MainWindowShell, TheLanguageActionsRetranslateTheWindowLive)
{
    velmor::test::test_application();
    // A language stored by an earlier test would otherwise decide which action starts out checked.
    velmor::test::clear_test_settings();
    auto files = std::make_unique<velmor::test::JapaneseTranslationFolder>();
    ASSERT_TRUE(files->ready());

    MainWindow window;
    QAction* japanese = window.findChild<QAction*>("preferencesLanguageJapaneseAction");
    QAction* english = window.findChild<QAction*>("preferencesLanguageEnglishAction");
    ASSERT_NE(japanese, nullptr);
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(menu_bar_action(window, 0)->text(), "&File");
    QAction* open = window.hotkey_registry().find_command("file.open")->action;
    EXPECT_EQ(open->toolTip(), "Open... (Ctrl+O)");

    japanese->trigger();
    QTest::qWait(0); // the window hears of the change through its event queue
    EXPECT_EQ(LocalizationManager::instance().current_language(), "ja");
    EXPECT_TRUE(japanese->isChecked());
    EXPECT_EQ(menu_bar_action(window, 0)->text(), QString::fromUtf8("ファイル(&F)"));
    EXPECT_EQ(open->text(), QString::fromUtf8("開く(&O)..."));
    // Only the access-key marker leaves the tip; the letter stays.
    EXPECT_EQ(open->toolTip(), QString::fromUtf8("開く(O)... (Ctrl+O)"));
    EXPECT_EQ(window.hotkey_registry().find_command("view.zoom_in")->action->text(), QString::fromUtf8("ズームイン(&I)"));
    // The zoom field is a plain widget with no menu action behind it, so its tip has to be
    // retranslated separately.
    EXPECT_EQ(window.findChild<ZoomPercentEdit*>("statusZoomEdit")->toolTip(),
        QString::fromUtf8("ズーム率。新しい値を入力して Enter を押します。"));

    english->trigger();
    QTest::qWait(0);
    EXPECT_EQ(menu_bar_action(window, 0)->text(), "&File");
    EXPECT_EQ(open->toolTip(), "Open... (Ctrl+O)");
    files.reset();
}

// The Preferences choice switches while the dialog is open and stays when the
// dialog is cancelled: it is no staged setting.
TEST(MainWindowShell, PreferencesSwitchTheLanguageAtOnce)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    auto files = std::make_unique<velmor::test::JapaneseTranslationFolder>();
    ASSERT_TRUE(files->ready());

    MainWindow window;
    QString combo_before;
    // show_preferences() returns only once the dialog is closed, so the steps are queued first and
    // run inside the dialog's own event loop.
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<QDialog*>("velmorPreferencesDialog");
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>("preferencesLanguageCombo");
        ASSERT_NE(combo, nullptr);
        // Read before the switch: this is the language the dialog opened with.
        combo_before = combo->currentData().toString();
        combo->setCurrentIndex(combo->findData("ja"));
        dialog->reject();
    });
    window.show_preferences();
    EXPECT_EQ(combo_before, "en");
    EXPECT_EQ(LocalizationManager::instance().current_language(), "ja");
    EXPECT_TRUE(window.findChild<QAction*>("preferencesLanguageJapaneseAction")->isChecked());
    EXPECT_EQ(velmor::ui::app_settings().value("preferences/language").toString(), "ja");
    // English has to be current again before the files go, so that the second half starts from it.
    LocalizationManager::instance().set_language("en", false);
    files.reset();

    // Without the files the choice falls back, and the combo says so.
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<QDialog*>("velmorPreferencesDialog");
        auto* combo = dialog->findChild<QComboBox*>("preferencesLanguageCombo");
        combo->setCurrentIndex(combo->findData("ja"));
        // Read after the choice this time. A combo left without a selection would give an empty
        // string, so "en" means it moved back to the English entry.
        combo_before = combo->currentData().toString();
        dialog->reject();
    });
    window.show_preferences();
    EXPECT_EQ(combo_before, "en");
    EXPECT_EQ(LocalizationManager::instance().current_language(), "en");
}

TEST(MainWindowShell, TheZoomFieldShowsAndSetsTheCanvasZoom)
{
    velmor::test::test_application();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* field = window.findChild<ZoomPercentEdit*>("statusZoomEdit");
    ASSERT_NE(field, nullptr);
    CanvasWidget* canvas = window.current_canvas();
    ASSERT_NE(canvas, nullptr);
    // The field shows the factor times 100 and keeps the fraction: 0.125 becomes 12.5%.
    canvas->set_zoom_centered(0.125);
    EXPECT_EQ(field->text(), "12.5%");

    QTest::mouseClick(field, Qt::LeftButton);
    // Without the selection the digits would be typed into the old "12.5%" instead of replacing
    // it.
    field->selectAll();
    QTest::keyClicks(field, "200");
    // Return applies the text. The percent sign may be left out: "200" sets the factor 2.0, and
    // the field then writes itself anew as "200%".
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 2.0);
    EXPECT_EQ(field->text(), "200%");
}

} // namespace
