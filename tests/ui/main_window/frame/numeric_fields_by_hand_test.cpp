// Values typed into the window's numeric fields and its dialogs', as a person
// types them: a click into the field (or a Tab to it), the keys, then Enter,
// all through the field's shown window.
#include "ui/main_window/main_window.h"

#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/helpers/numeric_field_typing.h"
#include "ui/text/warp_text_dialog.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The tests share one static window, shown once for the suite. Before each test SetUp resets the
// document and picks the Brush. Input goes to the field's QWindow and not to the field itself, so
// a field has to be visible and hold the focus before its keys are sent.
class NumericFieldsByHand : public test::WindowSuite<NumericFieldsByHand> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<NumericFieldsByHand>::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        // Keys sent to the window reach its focus widget, and shortcuts need an active window. The
        // result is dropped here; a test that depends on activation waits for it again and asserts
        // it.
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    void SetUp() override
    {
        window->reset_document(200, 150, Qt::white, "Typed values", 72);
        window->activate_tool(CanvasTool::Brush);
    }

    // A click into the field through its window; a triple click when asked.
    static void click_into(QAbstractSpinBox* field, bool triple)
    {
        // The event goes to the top-level window, so the centre of the line edit inside the spin
        // box is mapped to that window's coordinates.
        QWidget* top = field->window();
        QLineEdit* edit = field->findChild<QLineEdit*>();
        QPoint const at = edit->mapTo(top, edit->rect().center());
        if (triple) {
            // QLineEdit takes a press that soon follows a double click as a triple click and
            // selects the whole text. The double click here and the single click below make up
            // that sequence, so nothing slow may come between them.
            QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
        }
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // The characters, then Enter, as key presses on the field's window.
    static void type_and_enter(QAbstractSpinBox* field, QString const& text)
    {
        // The field is used just to find its window. The keys land wherever the focus is, so
        // click_into or a Tab has to come first.
        QWindow* handle = field->window()->windowHandle();
        for (QChar const c : text) {
            QTest::keyClick(handle, c.toLatin1());
        }
        QTest::keyClick(handle, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The characters as fast as keys go, no pause between them.
    static void type_fast(QAbstractSpinBox* field, QString const& text)
    {
        // Unlike type_and_enter, this sends no Enter and leaves the edit open. The caller ends it
        // with Tab or Enter, or waits for the typing pause.
        QWindow* handle = field->window()->windowHandle();
        for (QChar const c : text) {
            QTest::keyClick(handle, c.toLatin1());
        }
    }
    static float active_layer_opacity()
    {
        Document const& document = window->document();
        // Needs an active layer, since both the id and the found layer are dereferenced unchecked.
        // The result runs from 0 to 1 while the opacity field counts percent, so 40 in the field
        // is 0.4 here.
        return document.find_layer(*document.active_layer_id())->opacity();
    }
    static double value_of(QAbstractSpinBox const* field)
    {
        // Lets a test treat whole-number and decimal fields alike. The field has to be one of
        // these two types, as the second cast is used without a null check.
        if (auto const* spin = qobject_cast<QSpinBox const*>(field)) {
            return spin->value();
        }
        return qobject_cast<QDoubleSpinBox const*>(field)->value();
    }
};

TEST_F(NumericFieldsByHand, AValueTypedBeyondTheRangeBecomesItsEnd)
{
    struct Case {
        char const* field;
        char const* typed;
        double value;
    };
    // Both ends of a range are covered: 1500 settles at the brush size's upper end, 1024, and 0 at
    // its lower end, 1.
    Case const cases[] = {
        {"layerOpacitySpin", "150", 100},
        {"brushSizeSpin", "1500", 1024},
        {"brushSizeSpin", "0", 1},
        {"brushOpacitySpin", "250", 100},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = window->findChild<QAbstractSpinBox*>(QLatin1String(c.field));
        ASSERT_TRUE(field != nullptr && field->isVisible());
        click_into(field, false);
        // A single click merely places the cursor, so Ctrl+A has to select the old value. Without
        // it the digits would be inserted into the old text.
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        type_and_enter(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(value_of(field), c.value) << c.typed;
    }

    // The same in a filter's dialog: Gaussian Blur's radius.
    double radius = 0;
    // Starts different from radius, so the equality at the end fails if the dialog never appears
    // and neither variable is filled in.
    double maximum = -1;
    {
        // The driver has to exist before apply_filter opens the dialog. The results are read right
        // after that call, so the callback stores them in outer variables and closes the dialog
        // itself.
        auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"), [&](QDialog& dialog) {
            auto* field = dialog.findChild<QAbstractSpinBox*>();
            ASSERT_NE(field, nullptr);
            QApplication::setActiveWindow(&dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            maximum = qobject_cast<QDoubleSpinBox*>(field) != nullptr ? qobject_cast<QDoubleSpinBox*>(field)->maximum()
                                                                       : qobject_cast<QSpinBox*>(field)->maximum();
            click_into(field, true);
            for (QChar const c : QStringLiteral("30")) {
                QTest::keyClick(dialog.windowHandle(), c.toLatin1());
            }
            // Tab ends the edit by moving the focus on and leaves the dialog open, so the settled
            // value can still be read from the field.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
            radius = value_of(field);
            dialog.reject();
        });
        window->apply_filter(QStringLiteral("velmor.filters.gaussian_blur"));
    }
    // Guards the test's own premise: if the range reached 30, the typed value would be an ordinary
    // one and the next check would say nothing about clamping.
    EXPECT_LT(maximum, 30);
    EXPECT_EQ(radius, maximum);
}

TEST_F(NumericFieldsByHand, ADecimalTypedOverTheWholeValueIsTakenAsTyped)
{
    // The gamma field holds whole percents but takes a decimal factor: 2.5 typed is 250 and 0.5 is
    // 50. 25 would be 2500, so it ends at 999.
    struct Case {
        char const* how;
        std::function<void(QAbstractSpinBox*)> select;
        char const* typed;
        int percent;
    };
    Case const cases[] = {
        {"triple click", [](QAbstractSpinBox* field) { click_into(field, true); }, "2.5", 250},
        {"Tab", [](QAbstractSpinBox* field) {
             // The focus is put on the black input field first, so that one Tab moves on to gamma.
             // This relies on the dialog's tab order, and a change there shows up as focused being
             // false.
             auto* before = field->window()->findChild<QSpinBox*>(QStringLiteral("levelsBlackInputSpin"));
             before->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(field->window()->windowHandle(), Qt::Key_Tab);
         },
            "0.5", 50},
        {"triple click, beyond", [](QAbstractSpinBox* field) { click_into(field, true); }, "25", 999},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.how);
        int gamma = 0;
        bool focused = false;
        auto driver = test::when_dialog_shown(QStringLiteral("velmorLevelsDialog"), [&](QDialog& dialog) {
            auto* field = dialog.findChild<QSpinBox*>(QStringLiteral("levelsGammaSpin"));
            ASSERT_NE(field, nullptr);
            QApplication::setActiveWindow(&dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            c.select(field);
            focused = field->hasFocus();
            // Compared with the field's full text, any suffix included. If part of the old value
            // stayed unselected, the typed characters would mix with it.
            EXPECT_EQ(field->findChild<QLineEdit*>()->selectedText(), field->text()) << "the whole value";
            type_and_enter(field, QString::fromLatin1(c.typed));
            gamma = field->value();
            dialog.reject();
        });
        window->levels_dialog();
        EXPECT_TRUE(focused);
        EXPECT_EQ(gamma, c.percent) << c.typed;
    }
}

// A value typed into the layer opacity, at any speed, is applied once, at
// Enter: one History row, and one undo goes back to the value before it.
TEST_F(NumericFieldsByHand, ATypedOpacityIsAppliedOnceAsOneStep)
{
    // The dialogs of the tests before may have left the window inactive,
    // where Ctrl+Z would reach nothing.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* field = window->findChild<QSpinBox*>(QStringLiteral("layerOpacitySpin"));
    ASSERT_TRUE(field != nullptr && field->isVisible());
    click_into(field, true);
    // Sets a known starting value that differs from each case below. QSpinBox emits valueChanged
    // just for a real change, so typing the value already there would give a count of 0 instead of
    // 1.
    type_and_enter(field, QStringLiteral("40"));
    ASSERT_FLOAT_EQ(active_layer_opacity(), 0.4f);

    struct Case {
        char const* typed;
        int percent;
    };
    for (Case const& c : {Case{"150", 100}, Case{"-5", 0}, Case{"75", 75}}) {
        SCOPED_TRACE(c.typed);
        // Counted anew in each round, because the rounds before have already added and undone
        // steps.
        int const rows = window->history_list()->count();
        QSignalSpy applied(field, &QSpinBox::valueChanged);
        click_into(field, true);
        type_and_enter(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->value(), c.percent);
        // Typing 150 could pass through 1 and 15, which would give three signals. This is an
        // assertion that stops the test because the next line reads the first signal's arguments,
        // and an empty spy has none.
        ASSERT_EQ(applied.count(), 1) << "no partial value is applied on the way";
        EXPECT_EQ(applied.front().front().toInt(), c.percent);
        EXPECT_FLOAT_EQ(active_layer_opacity(), c.percent / 100.0f);
        EXPECT_EQ(window->history_list()->count(), rows + 1);
        EXPECT_EQ(window->history_list()->item(0)->text(), QStringLiteral("Opacity"));
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        // Polls for up to two seconds for the undo to take effect. The exact comparison with 0.4f
        // expects undo to bring back the very value stored before, not one computed again.
        EXPECT_TRUE(QTest::qWaitFor([] { return active_layer_opacity() == 0.4f; }, 2000))
            << "one undo goes back to what was there, not to " << active_layer_opacity();
        // The field has to follow the undo as well; the next round starts from this 40.
        EXPECT_EQ(field->value(), 40);
    }

    // A pause in the typing applies the value as it stands, once, without
    // rewriting what is being typed.
    int const rows = window->history_list()->count();
    // A fresh spy, so the signals of the rounds above are not counted.
    QSignalSpy applied(field, &QSpinBox::valueChanged);
    click_into(field, true);
    type_fast(field, QStringLiteral("65"));
    // No Enter is sent yet, so the signal awaited here can come just from the pause. Four pause
    // lengths leave room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return applied.count() == 1; }, numeric_typing_pause_ms * 4));
    // The digits replaced the selected text, suffix included, so the percent sign shows that the
    // field still presents its value in full after the pause.
    EXPECT_EQ(field->findChild<QLineEdit*>()->text(), QStringLiteral("65%"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    // Gives a second, late application time to arrive before the count is checked again. Enter on
    // a value the pause has already applied must add neither a signal nor a History row.
    QTest::qWait(300);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_FLOAT_EQ(active_layer_opacity(), 0.65f);
    EXPECT_EQ(window->history_list()->count(), rows + 1);
}

// Beyond either end of a dialog's field, after a triple click and typed
// fast: the nearest end, a minus sign included where the range cannot go
// negative; an angle of one full turn goes round instead.
TEST_F(NumericFieldsByHand, ATypedValueBeyondADialogsRangeSettlesAtItsEndOrGoesRound)
{
    struct Case {
        char const* dialog;
        char const* filter; // empty: Levels
        char const* field;
        char const* typed;
        // A function of the field rather than a number, since some cases expect whatever minimum
        // the open dialog has given its field.
        std::function<double(QAbstractSpinBox const*)> expected;
    };
    auto minimum = [](QAbstractSpinBox const* field) {
        auto const* spin = qobject_cast<QSpinBox const*>(field);
        return spin != nullptr ? spin->minimum() : qobject_cast<QDoubleSpinBox const*>(field)->minimum();
    };
    auto exactly = [](double value) { return [value](QAbstractSpinBox const*) { return value; }; };
    // Motion blur's angle spans one turn, so 270 becomes 270 - 360 = -90, -450 becomes -450 + 360
    // = -90, and 180 stays as the end itself. Twirl's range is wider than a turn, so 900 is held
    // at 720.
    Case const cases[] = {
        {"velmorFilterDialog", "velmor.filters.gaussian_blur", "filterRadiusSpin", "-5", minimum},
        {"velmorFilterDialog", "velmor.filters.motion_blur", "filterAngleSpin", "270", exactly(-90)},
        {"velmorFilterDialog", "velmor.filters.motion_blur", "filterAngleSpin", "-450", exactly(-90)},
        {"velmorFilterDialog", "velmor.filters.motion_blur", "filterAngleSpin", "180", exactly(180)},
        {"velmorFilterDialog", "velmor.filters.twirl", "filterAngleSpin", "900", exactly(720)},
        {"velmorLevelsDialog", "", "levelsWhiteInputSpin", "-5", minimum},
        {"velmorLevelsDialog", "", "levelsBlackInputSpin", "-5", exactly(0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.field + " " + c.typed);
        // The two start far apart, so a case whose dialog never opened, or whose field was not
        // found, fails instead of comparing equal.
        double value = -1000;
        double expected = 1000;
        {
            auto driver = test::when_dialog_shown(QString::fromLatin1(c.dialog), [&](QDialog& dialog) {
                auto* field = dialog.findChild<QAbstractSpinBox*>(QString::fromLatin1(c.field));
                ASSERT_NE(field, nullptr);
                QApplication::setActiveWindow(&dialog);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                // Has to be read while the dialog is open, because the field goes away with it.
                expected = c.expected(field);
                click_into(field, true);
                type_fast(field, QString::fromLatin1(c.typed));
                QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
                value = value_of(field);
                dialog.reject();
            });
            if (*c.filter != 0) {
                window->apply_filter(QString::fromLatin1(c.filter));
            } else {
                window->levels_dialog();
            }
        }
        EXPECT_EQ(value, expected);
    }
}

// Warp Text's Bend with a slow live preview: the triple click selects the
// value, the keys typed over it are what the field ends with, and no
// partial value reaches the preview, whatever the speed of the typing.
TEST_F(NumericFieldsByHand, TheBendTakesWhatIsTypedOverASlowPreview)
{
    TextWarp initial;
    initial.style = "warpArc";
    initial.bend = 50;
    std::vector<double> previewed;
    // Sleeps on the thread that handles the keys, so each preview holds up the typing by 120 ms.
    // It also records each bend it is given, which would expose partial values such as 3 or 10.
    auto slow_preview = [&](TextWarp const& warp) {
        previewed.push_back(warp.bend);
        QThread::msleep(120);
    };
    std::vector<double> ended;
    QString selected;
    auto driver = test::when_dialog_shown(QStringLiteral("warpTextDialog"), [&](QDialog& dialog) {
        auto* bend = dialog.findChild<QSpinBox*>(QStringLiteral("warpTextBendSpin"));
        ASSERT_NE(bend, nullptr);
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        click_into(bend, true);
        selected = bend->findChild<QLineEdit*>()->selectedText();
        type_fast(bend, QStringLiteral("30"));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        ended.push_back(bend->value());
        // The second value is selected in the other way, with a single click and Ctrl+A, so both
        // ways are tried against the slow preview.
        click_into(bend, false);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        type_fast(bend, QStringLiteral("100"));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        ended.push_back(bend->value());
        // Waits longer than the typing pause, so that a delayed application left over from the
        // typing would change the value before it is read a third time.
        QTest::qWait(numeric_typing_pause_ms * 2);
        ended.push_back(bend->value());
        dialog.accept();
    });
    std::optional<TextWarp> const result = request_text_warp(window, initial, slow_preview);
    EXPECT_TRUE(selected.startsWith(QStringLiteral("50"))) << selected.toStdString();
    EXPECT_EQ(ended, (std::vector<double>{30, 100, 100}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->bend, 100);
    // 50 comes from the initial warp, 30 and 100 from the two edits. Accepting the dialog must not
    // preview 100 again.
    EXPECT_EQ(previewed, (std::vector<double>{50, 30, 100})) << "the first showing, then each value once";
}

// "150" typed slowly: a pause after 1 and after 15 applies each, and Enter
// applies 150. Where each applied value is a step of its own, the typing is
// still one step, and one undo goes back to the value before it.
TEST_F(NumericFieldsByHand, AValueTypedSlowlyIsOneStep)
{
    auto type_slowly_and_enter = [](QAbstractSpinBox* field) {
        click_into(field, true);
        for (Qt::Key const digit : {Qt::Key_1, Qt::Key_5, Qt::Key_0}) {
            QTest::keyClick(field->window()->windowHandle(), digit);
            // The wait outlasts the typing pause after each digit, the last one included, so 1, 15
            // and 150 each stand long enough to be applied.
            QTest::qWait(numeric_typing_pause_ms + 150);
        }
        QTest::keyClick(field->window()->windowHandle(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // The size of an open text edit: each value is a step of the edit.
    window->activate_tool(CanvasTool::Type);
    CanvasWidget* canvas = window->active_canvas();
    // The document point is turned into a canvas position and then into window coordinates, since
    // the click is sent to the window. It opens the inline text editor looked up below.
    QPoint const at = canvas->mapTo(window, canvas->widget_position_for_document_point(QPoint(40, 60)));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    auto* editor = canvas->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Size"));
    auto* size = window->findChild<QDoubleSpinBox*>(QStringLiteral("textSizeSpin"));
    ASSERT_TRUE(size != nullptr && size->isVisible());
    double const size_before = size->value();
    // If the size were 150 already, neither the typing nor the undo would change anything that the
    // checks could see.
    ASSERT_NE(size_before, 150);
    int const pixels_before = editor->property("velmor.documentTextSize").toInt();
    type_slowly_and_enter(size);
    EXPECT_EQ(size->value(), 150);
    EXPECT_EQ(editor->property("velmor.documentTextSize").toInt(), 150);
    window->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->property("velmor.documentTextSize").toInt(), pixels_before)
        << "one undo takes the whole typing back, not to 15";
    // The undo takes back the size and leaves the characters typed before it in place.
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Size"));
    // The open text edit is ended before the second half, which counts document steps in the
    // History list.
    window->cancel_active_text_editor();
    window->activate_tool(CanvasTool::Brush);

    // A field whose every value is a document step of its own.
    QSpinBox field;
    field.setRange(0, 1000);
    // Set before the connection below is made, so this starting value pushes no snapshot.
    field.setValue(20);
    // Placing the field in the status bar makes the main window its window, which is where
    // type_slowly_and_enter sends the clicks and keys.
    window->statusBar()->addPermanentWidget(&field);
    field.show();
    QObject::connect(&field, &QSpinBox::valueChanged, [](int value) {
        // The snapshot is taken before the opacity changes, so undo has the earlier state to
        // return to. Typing 150 slowly runs this for 1, 15 and 150, setting 0.001, 0.015 and 0.15.
        window->push_undo_snapshot(QStringLiteral("Typed value"));
        Document& document = window->document();
        document.find_layer(*document.active_layer_id())->set_opacity(static_cast<float>(value) / 1000.0f);
    });
    int const rows = window->history_list()->count();
    type_slowly_and_enter(&field);
    EXPECT_EQ(field.value(), 150);
    // Several snapshots are pushed during the typing, yet they must add up to a single History
    // row.
    EXPECT_EQ(window->history_list()->count(), rows + 1);
    window->undo();
    EXPECT_FLOAT_EQ(active_layer_opacity(), 1.0f) << "one undo goes back to before the typing";
    // The field is a local object while the window outlives the test, so it is taken out of the
    // status bar before it is destroyed.
    window->statusBar()->removeWidget(&field);
}

TEST(WrappedAngle, OneFullTurnGoesRoundOtherRangesClamp)
{
    struct Case {
        double typed, minimum, maximum, expected;
    };
    // A value already in range stays, both ends included. In a range of 360 a value outside moves
    // by whole turns to the lower end or above it but below the upper: 370 gives 10, and 540 gives
    // -180 rather than 180. Ranges of another width clamp, narrower as with -95 in -90..90 or
    // wider as with 900 in -720..720.
    Case const cases[] = {
        {270, -180, 180, -90}, {-190, -180, 180, 170}, {180, -180, 180, 180}, {-180, -180, 180, -180},
        {540, -180, 180, -180}, {370, 0, 360, 10}, {-90, 0, 360, 270}, {900, -720, 720, 720}, {-95, -90, 90, -90},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(wrapped_angle(c.typed, c.minimum, c.maximum), c.expected)
            << c.typed << " in " << c.minimum << ".." << c.maximum;
    }
}

} // namespace
