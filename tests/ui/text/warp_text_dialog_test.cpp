/*
 * Drives the modal warp dialog from inside its own event loop and checks its controls, its live
 * previews and its result. The dialog call blocks, so a test hands over a function that a timer
 * runs while the dialog is open, and looks at the outcome afterwards. Previews are counted
 * exactly: one while the dialog is set up, one for each change, none on closing. OK returns what
 * the controls show, cancel returns nothing.
 */
#include "ui/text/warp_text_dialog.h"

#include "core/warp/warp_styles.h"
#include "tests/support/qt_test_application.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Previews are kept in call order. The result stays empty if the dialog is cancelled.
struct WarpDialogRun {
    std::optional<TextWarp> result;
    std::vector<TextWarp> previews;
};

// Runs the dialog with `drive` acting on it while it is open; `drive` ends it.
WarpDialogRun run_warp_text_dialog(TextWarp const& initial, std::function<void(QDialog&, WarpDialogRun&)> const& drive)
{
    // Timers and widgets need the application, so it comes first.
    test::test_application();
    WarpDialogRun run;
    // Queued before the dialog exists: the timer fires once the dialog's event loop runs. run is
    // captured by reference, which holds because the call below does not return before the dialog
    // closes; drive is copied.
    QTimer::singleShot(0, [&run, drive] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), "warpTextDialog");
        drive(*dialog, run);
        // A failed ASSERT in drive only returns from drive and would leave the dialog open and the
        // test hanging, so the dialog is cancelled here. A drive that merely looks at the controls
        // relies on this too.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    run.result = request_text_warp(nullptr, initial, [&run](TextWarp const& warp) { run.previews.push_back(warp); });
    return run;
}

// findChild needs both the type and the object name to match, so asking for QWidget accepts any
// kind of control with that name. A miss is reported with the name.
template <typename Widget>
Widget* warp_control(QDialog& dialog, char const* name)
{
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The style combo is left out: choosing a style there is what turns these on again after None.
char const* const warp_amount_controls[] = {"warpTextBendSlider", "warpTextBendSpin",
    "warpTextHorizontalDistortionSlider", "warpTextHorizontalDistortionSpin", "warpTextVerticalDistortionSlider",
    "warpTextVerticalDistortionSpin", "warpTextHorizontalRadio", "warpTextVerticalRadio"};

bool warp_controls_enabled(QDialog& dialog)
{
    // all and any agree only if the controls share one state: with seven enabled and one disabled,
    // all is false and any is true, which fails the check below.
    bool all = true;
    bool any = false;
    for (char const* name : warp_amount_controls) {
        bool const enabled = warp_control<QWidget>(dialog, name)->isEnabled();
        all = all && enabled;
        any = any || enabled;
    }
    EXPECT_EQ(all, any) << "the controls are enabled together";
    return all;
}

TEST(WarpTextDialog, ListsTheSixteenStylesInFourGroups)
{
    // This function does not close the dialog; run_warp_text_dialog rejects it.
    run_warp_text_dialog({}, [](QDialog& dialog, WarpDialogRun&) {
        EXPECT_EQ(dialog.windowTitle(), "Warp Text");
        auto* combo = warp_control<QComboBox>(dialog, "warpTextStyleCombo");
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        ASSERT_NE(model, nullptr);
        QStringList shown;
        QStringList styles;
        std::vector<int> separators;
        for (int row = 0; row < combo->count(); ++row) {
            // QComboBox marks a separator row through this role. Separators count as rows, so
            // sixteen styles and three separators make 19: None is row 0, the seven styles from
            // Arc are 2 to 8, the four from Flag 10 to 13 and the last four 15 to 18.
            if (combo->itemData(row, Qt::AccessibleDescriptionRole).toString() == "separator") {
                separators.push_back(row);
                continue;
            }
            shown << combo->itemText(row);
            styles << combo->itemData(row).toString();
        }
        EXPECT_EQ(shown, (QStringList{"None", "Arc", "Arc Lower", "Arc Upper", "Arch", "Bulge", "Shell Lower",
                             "Shell Upper", "Flag", "Wave", "Fish", "Rise", "Fisheye", "Inflate", "Squeeze", "Twist"}));
        // After None, after Shell Upper and after Rise.
        EXPECT_EQ(separators, (std::vector<int>{1, 9, 14}));
        // Fatal, because front and the loop below index the list.
        ASSERT_EQ(styles.size(), 16);
        EXPECT_EQ(styles.front(), "warpNone");
        // Skips None, the entry for no warp, and checks that the key stored with each other entry
        // is one the mesh generator accepts.
        for (qsizetype i = 1; i < styles.size(); ++i) {
            EXPECT_TRUE(can_generate_style_warp_mesh(styles[i].toStdString())) << styles[i].toStdString();
        }
    });
}

TEST(WarpTextDialog, OpensOnTheInitialWarpRoundedAndClamped)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        TextWarp initial;
        char const* style;
        bool vertical;
        // What the whole-number controls must show for the amounts in initial.
        int bend, horizontal, vertical_amount;
        bool enabled;
    };
    // Amounts are rounded half away from zero and held to -100..100: 12.5 gives 13, -0.5 gives -1,
    // 150 gives 100, and a NaN gives 0. Names are matched exactly, so vrtc counts as horizontal
    // and warparc as no style. An unknown style shows None with the controls disabled, but its
    // bend of 40 and its orientation are still shown.
    Case const cases[] = {
        {{"warpArc", "Hrzn", 150, 12.5, -12.5}, "warpArc", false, 100, 13, -13, true},
        {{"warpFlag", "Vrtc", -150, 12.4, -0.5}, "warpFlag", true, -100, 12, -1, true},
        {{"warpTwist", "vrtc", nan, 1e300, -1e300}, "warpTwist", false, 0, 100, -100, true},
        {{"warpBogus", "Vrtc", 40, 0, 0}, "warpNone", true, 40, 0, 0, false},
        {{"warparc", "Hrzn", 5, 0, 0}, "warpNone", false, 5, 0, 0, false},
        {{"", "", 0, 0, 0}, "warpNone", false, 0, 0, 0, false},
    };
    for (Case const& c : cases) {
        WarpDialogRun const run = run_warp_text_dialog(c.initial, [&c](QDialog& dialog, WarpDialogRun&) {
            EXPECT_EQ(warp_control<QComboBox>(dialog, "warpTextStyleCombo")->currentData().toString(), c.style);
            EXPECT_EQ(warp_control<QRadioButton>(dialog, "warpTextVerticalRadio")->isChecked(), c.vertical);
            EXPECT_EQ(warp_control<QRadioButton>(dialog, "warpTextHorizontalRadio")->isChecked(), !c.vertical);
            EXPECT_EQ(warp_control<QSpinBox>(dialog, "warpTextBendSpin")->value(), c.bend);
            EXPECT_EQ(warp_control<QSlider>(dialog, "warpTextBendSlider")->value(), c.bend);
            // One distortion is read from its spin box and the other from its slider; the bend has
            // both checked.
            EXPECT_EQ(warp_control<QSpinBox>(dialog, "warpTextHorizontalDistortionSpin")->value(), c.horizontal);
            EXPECT_EQ(warp_control<QSlider>(dialog, "warpTextVerticalDistortionSlider")->value(), c.vertical_amount);
            EXPECT_EQ(warp_controls_enabled(dialog), c.enabled);
            dialog.accept();
        });
        SCOPED_TRACE(c.initial.style);
        // The one set-up call carries what the controls show.
        ASSERT_EQ(run.previews.size(), 1u);
        ASSERT_TRUE(run.result.has_value());
        EXPECT_EQ(*run.result, run.previews.front());
        // Only the five values the dialog edits are set; the box keeps its defaults.
        TextWarp expected;
        expected.style = c.style;
        expected.orientation = c.vertical ? "Vrtc" : "Hrzn";
        expected.bend = c.bend;
        expected.horizontal_distortion = c.horizontal;
        expected.vertical_distortion = c.vertical_amount;
        EXPECT_EQ(*run.result, expected);
    }
}

TEST(WarpTextDialog, EachUserChangeReportsOnceAndOkReturnsTheControls)
{
    TextWarp initial;
    initial.style = "warpArc";
    initial.bend = 0;
    initial.left = 3; // the box is the caller's: never handed back
    initial.right = 90;
    initial.baseline = 12;
    // The inner run is the helper's record, still being filled; the outer one has no value until
    // the dialog has closed.
    WarpDialogRun const run = run_warp_text_dialog(initial, [](QDialog& dialog, WarpDialogRun& run) {
        ASSERT_EQ(run.previews.size(), 1u);
        auto* slider = warp_control<QSlider>(dialog, "warpTextBendSlider");
        auto* spin = warp_control<QSpinBox>(dialog, "warpTextBendSpin");
        // Each step moves the spin box along with the slider, yet counts once: 1 from set-up and
        // 10 steps make 11. If the two controls echoed each other's changes as reports, there
        // would be more.
        for (int v = 1; v <= 10; ++v) {
            slider->setValue(v); // a drag, one step at a time
        }
        EXPECT_EQ(run.previews.size(), 11u);
        EXPECT_EQ(spin->value(), 10);
        EXPECT_EQ(run.previews.back().bend, 10);

        warp_control<QSpinBox>(dialog, "warpTextVerticalDistortionSpin")->setValue(-30);
        EXPECT_EQ(warp_control<QSlider>(dialog, "warpTextVerticalDistortionSlider")->value(), -30);
        EXPECT_EQ(run.previews.size(), 12u);
        EXPECT_EQ(run.previews.back().vertical_distortion, -30);

        // A click checks one radio button and unchecks the other, two state changes that must come
        // out as one preview.
        warp_control<QRadioButton>(dialog, "warpTextVerticalRadio")->click();
        EXPECT_EQ(run.previews.size(), 13u);
        EXPECT_EQ(run.previews.back().orientation, "Vrtc");
        warp_control<QRadioButton>(dialog, "warpTextHorizontalRadio")->click();
        EXPECT_EQ(run.previews.size(), 14u);
        EXPECT_EQ(run.previews.back().orientation, "Hrzn");
        // Preview 15, and the reason the result below is vertical.
        warp_control<QRadioButton>(dialog, "warpTextVerticalRadio")->click();

        // None disables the amounts but keeps them; a style brings them back.
        auto* style = warp_control<QComboBox>(dialog, "warpTextStyleCombo");
        // findData finds the row by style key, so neither the separators nor the order of the list
        // matter here.
        style->setCurrentIndex(style->findData("warpNone"));
        EXPECT_EQ(run.previews.size(), 16u);
        EXPECT_EQ(run.previews.back().style, "warpNone");
        EXPECT_FALSE(warp_controls_enabled(dialog));
        EXPECT_EQ(spin->value(), 10);
        // Preview 17: one change, although eight controls are enabled with it.
        style->setCurrentIndex(style->findData("warpWave"));
        EXPECT_TRUE(warp_controls_enabled(dialog));
        EXPECT_EQ(run.previews.size(), 17u);
        dialog.accept();
    });
    EXPECT_EQ(run.previews.size(), 17u) << "accepting reports nothing";
    ASSERT_TRUE(run.result.has_value());
    // left, right and baseline stay at their defaults here, although the initial warp had 3, 90
    // and 12.
    TextWarp expected;
    expected.style = "warpWave";
    expected.orientation = "Vrtc";
    expected.bend = 10;
    expected.vertical_distortion = -30;
    EXPECT_EQ(*run.result, expected);
}

TEST(WarpTextDialog, CancelReturnsNothingAfterPreviews)
{
    TextWarp initial;
    initial.style = "warpFish";
    initial.bend = 25;
    WarpDialogRun const run = run_warp_text_dialog(initial, [](QDialog& dialog, WarpDialogRun&) {
        warp_control<QSlider>(dialog, "warpTextHorizontalDistortionSlider")->setValue(60);
        warp_control<QSpinBox>(dialog, "warpTextBendSpin")->setValue(-5);
        dialog.reject();
    });
    // Set-up, slider and spin box make three previews. They have gone out before the cancel, so a
    // caller that showed them has to undo them when it gets no result.
    EXPECT_EQ(run.previews.size(), 3u);
    EXPECT_FALSE(run.result.has_value());

    // Without a live callback the dialog works the same.
    test::test_application();
    // run_warp_text_dialog would pass a recording callback, so the timer is set up by hand here.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QSlider*>("warpTextBendSlider")->setValue(7);
        dialog->accept();
    });
    // Calling an empty std::function throws, so the dialog has to test the callback before it
    // reports a change.
    std::optional<TextWarp> const quiet = request_text_warp(nullptr, initial, {});
    ASSERT_TRUE(quiet.has_value());
    EXPECT_EQ(quiet->bend, 7);
}

} // namespace
