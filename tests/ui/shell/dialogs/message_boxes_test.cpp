#include "ui/shell/dialogs/message_boxes.h"

#include "tests/support/qt_test_application.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace velmor::ui;

// Presses a key in the first message box that opens.
void press_in_next_box(Qt::Key key, Qt::KeyboardModifiers modifiers, bool then_escape)
{
    QTimer::singleShot(0, [key, modifiers, then_escape] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, key, modifiers);
        if (then_escape && box->isVisible()) {
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
}

TEST(MessageBoxes, YAndNAnswerYesAndNo)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton expected;
    };
    Case const cases[] = {
        {Qt::Key_Y, Qt::NoModifier, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {Qt::Key_N, Qt::NoModifier, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        // Shift+Y is not an answer; Escape then takes the box's escape button.
        {Qt::Key_Y, Qt::ShiftModifier, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        // Without a No button, N does nothing.
        {Qt::Key_N, Qt::NoModifier, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel},
    };
    for (Case const& c : cases) {
        press_in_next_box(c.key, c.modifiers, true);
        EXPECT_EQ(show_warning_message(nullptr, "Discard", "Discard the changes?", c.buttons, QMessageBox::NoButton,
                      "discardBox"),
            c.expected);
    }
}

// An unattended run: no box opens (a box would wait for ever), each one's
// text is collected, and the answer saves or discards nothing.
TEST(MessageBoxes, UnattendedBoxesAreCollectedAndAnswerSafely)
{
    velmor::test::test_application();
    QStringList seen;
    {
        UnattendedMessageScope const scope([&seen](QString const& title, QString const& text) { seen << title + ": " + text; });
        // A box that did open would make this fail at once instead of waiting.
        QTimer::singleShot(0, [] { EXPECT_EQ(QApplication::activeModalWidget(), nullptr); });
        EXPECT_EQ(show_warning_message(nullptr, "Save changes", "Save the document?",
                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save),
            QMessageBox::Cancel);
        EXPECT_EQ(show_warning_message(nullptr, "Replace", "Replace the file?", QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::Yes),
            QMessageBox::No);
        EXPECT_EQ(show_warning_message(nullptr, "Notice", "Done.", QMessageBox::Ok), QMessageBox::Ok);
        show_critical_message(nullptr, "Save failed", "The disk is full.");
        QApplication::processEvents();
    }
    EXPECT_EQ(seen, (QStringList{"Save changes: Save the document?", "Replace: Replace the file?", "Notice: Done.",
                        "Save failed: The disk is full."}));
}

// A question asks with the question icon, takes Y and N as the warning box
// does, and opens centred over the window that asks.
TEST(MessageBoxes, AQuestionOpensCentredOverItsWindowAndTakesY)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    QWidget asking;
    asking.setGeometry(120, 90, 520, 380);
    asking.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&asking));
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QPoint offset(1000, 1000);
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        parent = box->parentWidget();
        offset = box->frameGeometry().center() - asking.frameGeometry().center();
        QTest::keyClick(box, Qt::Key_Y);
    });
    EXPECT_EQ(show_question_message(&asking, "Delete", "Delete 2 patterns?"), QMessageBox::Yes);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(parent, &asking);
    EXPECT_LE(std::abs(offset.x()), 2);
    EXPECT_LE(std::abs(offset.y()), 2);
}

} // namespace
