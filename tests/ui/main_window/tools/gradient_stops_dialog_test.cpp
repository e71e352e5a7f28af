/*
 * Checks the gradient stops dialog by itself, the functions that turn stops and presets into a
 * preview, and the way a whole window hands the dialog's answer to its canvas. Opening the dialog
 * does not return until it is closed, so a test first queues a script, by a zero timer or a
 * watcher for the dialog's name, then opens the dialog and reads the outcome afterwards. In the
 * table column 0 holds the location in percent, column 1 the colour and column 2 the opacity in
 * percent. The application object has to exist and the test settings be cleared before a dialog or
 * window is made.
 */
#include "ui/main_window/tools/gradient_stops_dialog.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/layer_style/gradient_stops_editor_widget.h"
#include "ui/main_window/main_window.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "tests/ui/main_window/support/dialog_driver.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Passed as the dialog's foreground and background colours; the fg_bg stops in the tests below
// repeat them, so pair and stops agree.
QColor const red(255, 0, 0);
QColor const blue(0, 0, 255);

class GradientStopsDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
    }

    // Runs the dialog; `script` gets it once it is shown and ends it (OK by
    // default when the script leaves it open).
    std::optional<GradientStopsDialogResult> run(std::vector<GradientStop> const& stops, bool foreground_background,
        std::function<void(QDialog&, QTableWidget&)> script, bool accept = true)
    {
        // Queued before the dialog opens and fired by the dialog's own event loop. Capturing by
        // reference holds because run() is still waiting in the call below while the script works.
        QTimer::singleShot(0, [&] {
            QDialog* dialog = velmor::test::shown_dialog(QStringLiteral("gradientStopsDialog"));
            ASSERT_TRUE(dialog);
            auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("gradientStopsTable"));
            ASSERT_TRUE(table);
            script(*dialog, *table);
            // A script may have closed the dialog itself; it is then not ended a second time.
            if (dialog->isVisible()) {
                accept ? dialog->accept() : dialog->reject();
            }
        });
        // No parent and a null last argument: in this setup the Preset button is disabled, as the
        // first test checks.
        return request_gradient_stops_dialog(nullptr, stops, foreground_background, red, blue, nullptr);
    }

    static void click(QDialog& dialog, char const* name)
    {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(GradientStopsDialog, UntouchedOkKeepsTheToolsChoiceAndItsExactStops)
{
    std::vector<GradientStop> const fg_bg = {{0.0f, {255, 0, 0, 255}}, {1.0f, {0, 0, 255, 255}}};
    std::optional<GradientStopsDialogResult> result = run(fg_bg, true, [](QDialog& dialog, QTableWidget& table) {
        EXPECT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.item(0, 1)->text(), QStringLiteral("#FF0000"));
        EXPECT_EQ(table.item(1, 1)->text(), QStringLiteral("#0000FF"));
        // Two stops are the fewest a gradient keeps, so Remove is disabled as long as there are
        // just two rows.
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("gradientRemoveStopButton"))->isEnabled());
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("gradientPresetButton"))->isEnabled());
        // Dragging a stop off the bar with two rows left does nothing.
        auto* editor = dialog.findChild<GradientStopsEditorWidget*>(QStringLiteral("gradientStopsPreview"));
        ASSERT_TRUE(editor);
        // Calling the editor's signal stands for the drag, without any mouse movement.
        editor->stop_remove_requested(0);
        EXPECT_EQ(table.rowCount(), 2);
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->use_foreground_background);

    // Custom stops that whole percent cannot show come back unchanged.
    std::vector<GradientStop> const custom = {
        {0.0f, {10, 20, 30, 128}}, {0.333f, {200, 100, 50, 77}}, {1.0f, {0, 0, 255, 255}}};
    // 128 of 255 is 50.2 %, shown as 50, and 0.333 is shown as 33. Read back from the cell, the
    // location would be 0.33, so the equality below holds only if untouched stops are returned as
    // they came in.
    result = run(custom, false, [](QDialog&, QTableWidget& table) {
        EXPECT_EQ(table.item(0, 2)->text(), QStringLiteral("50"));
        EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("33"));
    });
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->use_foreground_background);
    EXPECT_EQ(result->stops, custom);

    // A rejected dialog gives an empty result, not the stops it was opened with.
    EXPECT_FALSE(run(custom, false, [](QDialog&, QTableWidget&) {}, false));
}

TEST_F(GradientStopsDialog, EditsClearTheForegroundBackgroundPairAndResetRestoresIt)
{
    std::vector<GradientStop> const fg_bg = {{0.0f, {255, 0, 0, 255}}, {1.0f, {0, 0, 255, 255}}};
    std::optional<GradientStopsDialogResult> result = run(fg_bg, true, [](QDialog& dialog, QTableWidget& table) {
        // The edit makes the rows 95 and 100. Add then leaves three rows, with 100 in the last one
        // and the current row moved from 0 to it.
        table.setCurrentCell(0, 0);
        table.item(0, 0)->setText(QStringLiteral("95"));
        click(dialog, "gradientAddStopButton");
        ASSERT_EQ(table.rowCount(), 3);
        EXPECT_EQ(table.item(2, 0)->text(), QStringLiteral("100"));
        EXPECT_EQ(table.currentRow(), 2);
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("gradientRemoveStopButton"))->isEnabled());
        // Colour names are accepted, with blanks around them; the cell is then rewritten as hex
        // and its background takes the colour.
        table.item(1, 1)->setText(QStringLiteral(" orange "));
        table.item(2, 1)->setText(QStringLiteral("red"));
        EXPECT_EQ(table.item(2, 1)->text(), QStringLiteral("#FF0000"));
        EXPECT_EQ(table.item(2, 1)->background().color(), red);
        // Text that is no number still yields 1.0, the location this row had before, and an
        // opacity of 250 ends as full alpha, 255.
        table.item(1, 0)->setText(QStringLiteral("abc"));
        table.item(1, 2)->setText(QStringLiteral("250"));
    });
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->use_foreground_background);
    // Rows were 95 % red, "abc" (100 %) orange, 100 % red: sorted by location.
    std::vector<GradientStop> const expected = {
        {0.95f, {255, 0, 0, 255}}, {1.0f, {255, 165, 0, 255}}, {1.0f, {255, 0, 0, 255}}};
    // The two stops at 1.0 stay in row order, orange before red: sorting by location must not swap
    // equal ones.
    EXPECT_EQ(result->stops, expected);

    // Reset has to undo more than the cells: the edit to 40 cleared the foreground and background
    // pair, and OK must report it again.
    result = run(fg_bg, true, [](QDialog& dialog, QTableWidget& table) {
        table.item(0, 0)->setText(QStringLiteral("40"));
        click(dialog, "gradientResetStopsButton");
        EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("0"));
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->use_foreground_background);
}

TEST(GradientStopsPreview, ButtonStyleScalesAlphaAndMirrorsWhenReversed)
{
    // Given last stop first, yet the style lists them by location. At 50 % an alpha of 255 becomes
    // 127.5, written as 128.
    std::vector<GradientStop> const stops = {{1.0f, {0, 0, 255, 255}}, {0.0f, {255, 0, 0, 255}}};
    QString const style = gradient_preview_button_style(stops, 50, false);
    EXPECT_TRUE(style.contains(QStringLiteral(
        "x2:1, y2:0, stop:0.000 rgba(255, 0, 0, 128), stop:1.000 rgba(0, 0, 255, 128));")))
        << style.toStdString();
    // Reversing turns each location into 1 minus itself and leaves the order of writing: red is
    // still first, now at 1.000.
    EXPECT_TRUE(gradient_preview_button_style(stops, 50, true)
                    .contains(QStringLiteral("stop:1.000 rgba(255, 0, 0, 128), stop:0.000 rgba(0, 0, 255, 128)")));
    // An opacity above 100 is held at 100, so alpha stays 255.
    EXPECT_TRUE(gradient_preview_button_style(stops, 400, false).contains(QStringLiteral("rgba(255, 0, 0, 255)")));
}

TEST(GradientStopsPreview, PresetsSampleThirtyThreeStopsOrSixtyFiveForNoise)
{
    GradientDefinition definition;
    // The foreground stop's own colour is black; the sample must show the red passed in instead.
    // The user colour stop keeps its white.
    definition.color_stops = {{0.0f, {0, 0, 0}, 0.5f, StyleGradientStopKind::foreground},
        {1.0f, {255, 255, 255}, 0.5f, StyleGradientStopKind::user_color}};
    definition.opacity_stops = {{0.0f, 1.0f, 0.5f}, {1.0f, 0.5f, 0.5f}};
    std::vector<GradientStop> const stops = gradient_preset_stops(definition, red, blue);
    // 33 samples are 32 equal steps plus the end point, so both 0 and 1 are hit exactly.
    ASSERT_EQ(stops.size(), 33u);
    EXPECT_EQ(stops.front().location, 0.0f);
    EXPECT_EQ(stops.back().location, 1.0f);
    EXPECT_EQ(stops.front().color, (EditColor{255, 0, 0, 255})) << "the foreground stop takes the dialog's colour";
    // The opacity stop of 0.5 at the end gives 127.5, rounded to 128.
    EXPECT_EQ(stops.back().color, (EditColor{255, 255, 255, 128}));
    definition.form = LayerStyleGradientForm::noise;
    EXPECT_EQ(gradient_preset_stops(definition, red, blue).size(), 65u);
}

TEST(GradientStopsWindow, OkHandsTheCanvasItsStopsAndResetGoesBackToTheColours)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    MainWindow window;
    CanvasWidget* canvas = window.active_canvas();
    ASSERT_TRUE(canvas);
    auto answer = [](std::function<void(QDialog&, QTableWidget&)> script) {
        // The script is captured by value, since this function has returned by the time the timer
        // fires.
        QTimer::singleShot(0, [script] {
            QDialog* dialog = velmor::test::shown_dialog(QStringLiteral("gradientStopsDialog"));
            if (dialog == nullptr) {
                ADD_FAILURE() << "no gradient stops dialog";
                return;
            }
            script(*dialog, *dialog->findChild<QTableWidget*>(QStringLiteral("gradientStopsTable")));
            dialog->accept();
        });
    };
    // Row 1 is the last of the two default stops, so its 60 % must arrive as the location of the
    // canvas's last stop.
    answer([](QDialog&, QTableWidget& table) { table.item(1, 0)->setText(QStringLiteral("60")); });
    window.edit_gradient_stops();
    ASSERT_TRUE(canvas->gradient_stops().has_value());
    EXPECT_FLOAT_EQ(canvas->gradient_stops()->back().location, 0.6f);
    // Resetting leaves the canvas with no stops of its own rather than with a copy of the two
    // colours.
    answer([](QDialog& dialog, QTableWidget&) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("gradientResetStopsButton")), Qt::LeftButton);
    });
    window.edit_gradient_stops();
    EXPECT_FALSE(canvas->gradient_stops().has_value());
}

// Preset... offers the window's own gradient library, the one the layer
// style dialog and the gradient manager use, with its built-in gradients:
// never a second, empty library over the same folder.
TEST(GradientStopsWindow, PresetsComeFromTheWindowsGradientLibrary)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    MainWindow window;
    window.show();
    window.activate_tool(CanvasTool::Gradient);
    QApplication::processEvents();
    auto* edit_stops = window.findChild<QPushButton*>(QStringLiteral("gradientEditStopsButton"));
    ASSERT_TRUE(edit_stops);
    // Stays at -1 if the manager never opens or has no tree, which keeps that apart from an empty
    // list, 0.
    int listed = -1;
    // Both watchers are set before the first click. The manager opens from within the stops
    // dialog, so it is rejected first; then the click on Preset returns and the stops dialog is
    // rejected in turn.
    auto const manager = velmor::test::when_dialog_shown(QStringLiteral("gradientManagerDialog"), [&](QDialog& dialog) {
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("gradientManagerTree"));
        listed = tree != nullptr ? tree->topLevelItemCount() : -1;
        dialog.reject();
    });
    auto const stops = velmor::test::when_dialog_shown(QStringLiteral("gradientStopsDialog"), [](QDialog& dialog) {
        auto* preset = dialog.findChild<QPushButton*>(QStringLiteral("gradientPresetButton"));
        EXPECT_TRUE(preset != nullptr && preset->isEnabled());
        if (preset != nullptr) {
            EXPECT_TRUE(velmor::test::click_as_user(preset));
        }
        dialog.reject();
    });
    ASSERT_TRUE(velmor::test::click_as_user(edit_stops));
    QTRY_VERIFY(velmor::test::shown_dialog(QStringLiteral("gradientStopsDialog")) == nullptr);
    EXPECT_GT(listed, 0);
    GradientLibrary* library = window.gradient_library();
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->entries().empty());
    // A second library made for the dialog under this window would be counted here.
    EXPECT_EQ(window.findChildren<GradientLibrary*>().size(), 1);
}

} // namespace
