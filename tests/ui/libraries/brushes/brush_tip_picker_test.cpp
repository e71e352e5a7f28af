/*
 * Drives a real BrushTipPicker over a BrushTipLibrary kept in a temporary folder, and checks the
 * face text, the popup's contents and the signals. A tip goes from the library to the popup's
 * list, and a click on its row makes it the current tip and reports it through tip_selected.
 * Closing the popup posts a deferred delete, so the tests deliver that event by hand before they
 * look at popup() again. The stored popup size and the mouse position outlive a single picker,
 * which is why the fixture resets both before a test.
 */
#include "ui/libraries/brushes/brush_tip_picker.h"

#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/shell/settings/app_settings.h"

#include "tests/support/qt_test_application.h"

#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace velmor;
using namespace velmor::ui;

namespace {

class BrushTipPickerTest : public ::testing::Test {
protected:
    // The application comes first because widgets and QCursor need one. The settings are cleared
    // because the popup size is stored there, and a size left by one test would change what the
    // next one measures.
    void SetUp() override
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // library.
        ASSERT_TRUE(dir.isValid());
        library = std::make_unique<BrushTipLibrary>(dir.path());
        // Away from the picker: a popup closed under the mouse blocks the next
        // click for 300 ms, which the toggle test looks at on purpose.
        QCursor::setPos(4000, 4000);
    }

    // Stores a 10×6 tip of full coverage and returns its id. The size matters to callers: the face
    // test expects "(10×6)" in the tool tip.
    QString add(QString const& name, QString const& folder = {})
    {
        QImage image(10, 6, QImage::Format_Grayscale8);
        image.fill(255);
        return library->add_tip(name, image, 0.25, folder);
    }

    // Reads the ids in row order from the items' Qt::UserRole data. The popup must be open, since
    // neither popup() nor the list found in it is checked for null.
    QStringList list_ids(BrushTipPicker& picker) const
    {
        auto* list = picker.popup()->findChild<QListWidget*>("brushTipPickerList");
        QStringList ids;
        for (int i = 0; i < list->count(); ++i) {
            ids << list->item(i)->data(Qt::UserRole).toString();
        }
        return ids;
    }

    // Closes the popup and proves that it is destroyed, not just hidden. A pointer to the popup or
    // to one of its children must not be used after this. The ASSERT returns from this helper
    // alone; the calling test goes on.
    void close_popup(BrushTipPicker& picker)
    {
        QPointer<QFrame> popup = picker.popup();
        popup->close();
        // No event loop runs here, so the deferred delete would stay queued unless it is sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(popup.isNull());
    }

    QTemporaryDir dir;
    std::unique_ptr<BrushTipLibrary> library;
};

} // namespace

TEST_F(BrushTipPickerTest, FaceShowsRoundUnknownAndLibraryTips)
{
    BrushTipPicker picker(*library);
    EXPECT_EQ(picker.objectName(), "brushTipPicker");
    EXPECT_EQ(picker.text(), "Round");
    EXPECT_EQ(picker.toolTip(), "Brush tip: Round");

    QString const id = add("A tip with a very long name that cannot fit");
    BrushDynamics dynamics;
    ASSERT_TRUE(library->set_tip_dynamics(id, dynamics, 0, 90));
    picker.set_current_tip_id(id);
    // The face is too narrow for this name and ends in an ellipsis (U+2026), while the tool tip
    // still carries the full name.
    EXPECT_NE(picker.text(), library->find_entry(id)->name);
    EXPECT_TRUE(picker.text().endsWith(QChar(0x2026)));
    EXPECT_EQ(picker.toolTip(), "Brush tip: A tip with a very long name that cannot fit (10×6) • dynamics");

    // A tool button reads "&" as a mnemonic mark: the face doubles it so the
    // name shows as typed, and the tool tip keeps it single.
    QString const chalk = add("Ink & Wash");
    picker.set_current_tip_id(chalk);
    EXPECT_EQ(picker.text(), "Ink && Wash");
    EXPECT_TRUE(picker.toolTip().startsWith("Brush tip: Ink & Wash ("));

    // An id the library does not know is kept as the current id although the face shows Round. An
    // empty id is replaced by "builtin.round".
    picker.set_current_tip_id("unknown");
    EXPECT_EQ(picker.current_tip_id(), "unknown");
    EXPECT_EQ(picker.text(), "Round");
    picker.set_current_tip_id("");
    EXPECT_EQ(picker.current_tip_id(), "builtin.round");
}

TEST_F(BrushTipPickerTest, RemovingTheCurrentTipFallsBackToRoundOnce)
{
    QString const current = add("Current");
    QString const other = add("Other");
    BrushTipPicker picker(*library);
    picker.set_current_tip_id(current);
    // Created after set_current_tip_id, so the spy counts just what the removals cause.
    QSignalSpy selected(&picker, &BrushTipPicker::tip_selected);
    ASSERT_TRUE(library->remove_tip(other));
    EXPECT_EQ(selected.count(), 0);
    ASSERT_TRUE(library->remove_tip(current));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toString(), "builtin.round");
    EXPECT_EQ(picker.text(), "Round");
}

TEST_F(BrushTipPickerTest, PopupListsTipsByFolderAndRemembersTheFilter)
{
    QString const loose = add("Loose");
    BrushTipPicker picker(*library);
    picker.show_popup();
    ASSERT_NE(picker.popup(), nullptr);
    EXPECT_EQ(picker.popup()->objectName(), "brushTipPickerPopup");
    // With no tip in a folder there is nothing to filter, so the combo is hidden. isVisibleTo asks
    // about the combo relative to the popup, whether or not the popup itself is on screen.
    EXPECT_FALSE(picker.popup()->findChild<QComboBox*>("brushTipPickerFolderCombo")->isVisibleTo(picker.popup()));
    EXPECT_EQ(list_ids(picker), (QStringList{"builtin.round", loose}));
    close_popup(picker);

    QString const ink = add("Ink tip", "Ink");
    add("Chalk tip", "Chalk");
    picker.show_popup();
    auto* combo = picker.popup()->findChild<QComboBox*>("brushTipPickerFolderCombo");
    EXPECT_TRUE(combo->isVisibleTo(picker.popup()));
    // Three rows: the unfiltered view at index 0, then the folders Chalk and Ink.
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(combo->findData("Ink"));
    EXPECT_EQ(list_ids(picker), QStringList{ink});
    close_popup(picker);

    picker.show_popup();
    // The earlier combo died with its popup, so it has to be looked up again. The chosen folder
    // must therefore survive outside the popup.
    combo = picker.popup()->findChild<QComboBox*>("brushTipPickerFolderCombo");
    EXPECT_EQ(combo->currentData().toString(), "Ink");
    EXPECT_EQ(list_ids(picker), QStringList{ink});
    combo->setCurrentIndex(0);
    EXPECT_EQ(list_ids(picker).first(), "builtin.round");
    close_popup(picker);
}

TEST_F(BrushTipPickerTest, ClickingATipOrAButtonClosesThePopupAndReports)
{
    QString const id = add("Pick me");
    BrushTipPicker picker(*library);
    QSignalSpy selected(&picker, &BrushTipPicker::tip_selected);
    picker.show_popup();
    auto* list = picker.popup()->findChild<QListWidget*>("brushTipPickerList");
    // Row 0 is the built-in round tip, so the one added tip sits in row 1.
    QListWidgetItem* item = list->item(1);
    emit list->itemClicked(item);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toString(), id);
    EXPECT_EQ(picker.current_tip_id(), id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.popup(), nullptr);

    struct Case {
        char const* button;
        // A pointer to the signal lets one loop spy on a different signal for each button.
        void (BrushTipPicker::*signal)();
    };
    for (Case c : {Case{"brushTipImportButton", &BrushTipPicker::import_requested},
             Case{"brushTipDefineButton", &BrushTipPicker::define_requested},
             Case{"brushTipManageButton", &BrushTipPicker::manage_requested}}) {
        QSignalSpy spy(&picker, c.signal);
        picker.show_popup();
        ASSERT_NE(picker.popup(), nullptr) << c.button;
        QTest::mouseClick(picker.popup()->findChild<QPushButton*>(c.button), Qt::LeftButton);
        EXPECT_EQ(spy.count(), 1) << c.button;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(picker.popup(), nullptr) << c.button;
    }
}

TEST_F(BrushTipPickerTest, PopupSizeIsStoredAtCloseAndGrownToTheMinimum)
{
    BrushTipPicker picker(*library);
    // Near the screen's top, as on the options bar: the popup has room
    // below (one with no room is shortened to the screen).
    picker.setGeometry(20, 20, 160, 28);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    picker.show_popup();
    QFrame* popup = picker.popup();
    QSize const opened = popup->size();
    // The size hint is read from the live popup, so the expected size follows its contents: a hint
    // of 200×100 would open at 340×256.
    EXPECT_EQ(opened, popup->sizeHint() + QSize(140, 156)) << "no stored size: roomier than its contents";
    close_popup(picker);
    EXPECT_EQ(app_settings().value("ui/brushTipPickerPopupSize").toSize(), opened);

    app_settings().setValue("ui/brushTipPickerPopupSize", QSize(10, 10));
    picker.show_popup();
    // The stored 10×10 is widened in each dimension to the minimum size hint, so a stale tiny size
    // cannot make the popup unusable.
    EXPECT_EQ(picker.popup()->size(), picker.popup()->minimumSizeHint().expandedTo(QSize(10, 10)));
    // Unequal steps of 33 and 7 would reveal a swapped width and height in the stored size.
    picker.popup()->resize(picker.popup()->width() + 33, picker.popup()->height() + 7);
    QSize const resized = picker.popup()->size();
    close_popup(picker);
    EXPECT_EQ(app_settings().value("ui/brushTipPickerPopupSize").toSize(), resized);
}

TEST_F(BrushTipPickerTest, AClickOnThePickerTogglesThePopup)
{
    BrushTipPicker picker(*library);
    picker.show_popup();
    ASSERT_NE(picker.popup(), nullptr);
    // Calling show_popup while the popup is open closes it.
    picker.show_popup();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker.popup(), nullptr) << "a second click closes it";
    picker.show_popup();
    EXPECT_NE(picker.popup(), nullptr) << "the mouse was not over the picker: the next click opens it";

    // Closed under the mouse (a click outside the popup that lands on the
    // picker): the click's own press must not reopen it at once.
    picker.resize(150, 20);
    QCursor::setPos(picker.mapToGlobal(QPoint(10, 10)));
    // If the platform does not really move the cursor, the check below would say nothing about the
    // reopen guard, so the test stops here.
    ASSERT_EQ(QCursor::pos(), picker.mapToGlobal(QPoint(10, 10)));
    close_popup(picker);
    picker.show_popup();
    EXPECT_EQ(picker.popup(), nullptr);
    // 320 ms is just past the 300 ms for which the guard blocks a click.
    QTest::qWait(320);
    picker.show_popup();
    EXPECT_NE(picker.popup(), nullptr);
    // Moved off the picker before closing, so that this close does not happen under the mouse.
    QCursor::setPos(4000, 4000);
    close_popup(picker);
}

// A picker destroyed with its popup open (its window closes) ends the popup
// only after its own members, the reopen guard among them: the popup's end
// must not reach the guard then.
TEST_F(BrushTipPickerTest, APickerDestroyedWithItsPopupOpenTakesThePopupAlong)
{
    auto picker = std::make_unique<BrushTipPicker>(*library);
    picker->resize(150, 20);
    picker->show_popup();
    QPointer<QFrame> popup = picker->popup();
    ASSERT_FALSE(popup.isNull());
    // The mouse is put over the picker so that the popup's end meets the condition under which the
    // guard would be started.
    QCursor::setPos(picker->mapToGlobal(QPoint(10, 10)));
    picker.reset();
    // No posted events are sent in between: the popup must be gone as soon as the picker's
    // destructor returns.
    EXPECT_TRUE(popup.isNull());
    QCursor::setPos(4000, 4000);
}
