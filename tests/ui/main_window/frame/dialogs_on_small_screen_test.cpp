// On a small screen every dialog the menus open lies inside the screen's
// available area, in English and in Japanese, and its OK and Cancel buttons
// (and the dark chrome's close button) are whole and in view: a dialog
// larger than the screen shrinks and scrolls its content instead. The font
// picker's list opens where it can be used.
#include "ui/main_window/main_window.h"

#include "tests/support/language_for_test.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/menu_entries.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/text/font_picker_combo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace velmor;
using namespace velmor::ui;

QSize const small_screen(800, 600);

// The buttons that must stay in reach: those that accept or dismiss.
QList<QAbstractButton*> answering_buttons(QWidget& dialog)
{
    QList<QAbstractButton*> buttons;
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            QDialogButtonBox::ButtonRole const role = box->buttonRole(button);
            if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole
                || role == QDialogButtonBox::YesRole || role == QDialogButtonBox::NoRole) {
                buttons << button;
            }
        }
    }
    if (auto* close = dialog.findChild<QAbstractButton*>(QStringLiteral("dialogChromeCloseButton"))) {
        buttons << close;
    }
    return buttons;
}

// What is wrong with how the window lies on the screen, if anything.
QStringList faults(QWidget& shown, QRect const& area)
{
    QStringList found;
    QRect const frame = shown.frameGeometry();
    if (!area.contains(frame)) {
        found << QStringLiteral("its frame %1,%2 %3 x %4 leaves the screen")
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height());
    }
    for (QAbstractButton* button : answering_buttons(shown)) {
        if (!button->isVisibleTo(&shown)) {
            continue; // a button the dialog does not offer now
        }
        QRect const global(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (button->visibleRegion() != QRegion(button->rect()) || !area.contains(global)) {
            found << QStringLiteral("its button \"%1\" (%2) is not whole on the screen")
                         .arg(button->text(), button->objectName());
        }
    }
    return found;
}

// The window on the small screen, in the language the test is given. The
// screen can be set only before the application is made: a process that
// made it for another screen runs the test in a child process instead.
class DialogsOnASmallScreen : public ::testing::TestWithParam<char const*> {
protected:
    // False when the test ran elsewhere or could not start.
    bool open_window(std::optional<QRect> geometry = std::nullopt)
    {
        if (!test::run_on_test_screen(small_screen)) {
            return false;
        }
        test::clear_test_settings();
        language_ = std::make_unique<test::LanguageForTest>(QString::fromLatin1(GetParam()));
        EXPECT_TRUE(language_->chosen());
        area = QGuiApplication::primaryScreen()->availableGeometry();
        window = std::make_unique<MainWindow>();
        if (geometry) {
            window->setGeometry(*geometry);
        }
        window->show();
        return language_->chosen() && QTest::qWaitForWindowExposed(window.get());
    }
    void TearDown() override
    {
        window.reset();
        language_.reset();
    }

    QRect area;
    std::unique_ptr<MainWindow> window;

private:
    std::unique_ptr<test::LanguageForTest> language_;
};

TEST_P(DialogsOnASmallScreen, LieInsideItWithTheirButtonsInReach)
{
    if (!open_window()) {
        return;
    }
    QStringList found;
    QStringList const opened = test::look_at_every_dialog(*window, [&](QWidget& shown, QString const& entry) {
        QPointer<QWidget> const guarded(&shown);
        QTest::qWait(60); // the fit after the first layout
        if (guarded) {
            for (QString const& fault : faults(shown, area)) {
                found << QStringLiteral("%1 (%2): %3").arg(entry, shown.objectName(), fault);
            }
        }
    });
    for (char const* name : {"velmorLayerStyleDialog", "velmorCurvesDialog", "filterGalleryDialog",
             "velmorPreferencesDialog", "velmorNewDocumentDialog"}) {
        EXPECT_TRUE(opened.contains(QString::fromLatin1(name))) << name;
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.size() << " faults:\n" << found.join(QLatin1Char('\n')).toStdString();
}

// The Type tool's font list, opened from the options bar of a short screen:
// it opens below its combo, shortened to the screen, with rows to choose
// from.
TEST_P(DialogsOnASmallScreen, TheFontListOpensBelowItsComboWhole)
{
    // Lower on the screen, as under a window manager's title bar and a
    // panel: the list has room neither above nor below its combo.
    QRect const screen(QPoint(0, 0), small_screen);
    if (!open_window(screen.adjusted(0, 70, 0, 0))) {
        return;
    }
    window->activate_tool(CanvasTool::Type);
    QTest::qWait(200);
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("textFontCombo"));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible());
    // The box is editable: its arrow opens the list.
    QPoint const arrow(combo->width() - 8, combo->height() / 2);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, combo->mapTo(window.get(), arrow));
    auto* picker = qobject_cast<FontPickerCombo*>(combo);
    ASSERT_NE(picker, nullptr);
    QWidget* popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        popup = picker->open_popup();
        return popup != nullptr && popup->isVisible();
    }, 2000));
    QRect const frame = popup->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << " x "
                                      << frame.height();
    EXPECT_GE(frame.top(), combo->mapToGlobal(QPoint(0, combo->height())).y()) << "below its combo";
    auto* list = popup->findChild<QListView*>(QStringLiteral("textFontPickerList"));
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->viewport()->height(), 120);
    popup->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogsOnASmallScreen, ::testing::Values("en", "ja"));

} // namespace
