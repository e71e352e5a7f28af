/*
 * Tests the panel that edits brush dynamics and the button that opens it in a popup for the bound
 * tip. Values go in through set_values, are fitted to whole-number controls, and come back through
 * dynamics(), so reading returns what is shown rather than what was loaded. User edits emit edited
 * on the panel; the button collects them behind a 200 ms timer and reports them with the tip's id.
 * Controls are found by object name, which makes those names part of what the tests rely on.
 */
#include "ui/libraries/brushes/brush_dynamics_button.h"
#include "ui/libraries/brushes/brush_dynamics_panel.h"

#include "ui/libraries/brushes/brush_dynamics_json.h"
#include "ui/libraries/brushes/brush_tip_entry.h"

#include "tests/support/qt_test_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;

namespace {

// Uses EXPECT because the ASSERT macros work only in functions that return void; a wrong name is
// reported with the name itself.
template <typename T>
T* child(QWidget& parent, char const* name)
{
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

int spin(QWidget& panel, char const* name)
{
    return child<QSpinBox>(panel, name)->value();
}

class BrushDynamicsPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        // The pointer is shared by all cases, so each begins with it in the same place.
        QCursor::setPos(4000, 4000);
    }
};

} // namespace

TEST_F(BrushDynamicsPanelTest, LoadingClampsWhatTheControlsCannotShow)
{
    struct AngleCase {
        double angle;
        int shown;
    };
    // Angles are turned by 360 into the range that ends at 180: 270 becomes -90, and 540 becomes
    // 180, not -180. Halves round away from zero, so 179.5 shows 180 and -0.5 shows -1.
    for (AngleCase c : {AngleCase{270, -90}, AngleCase{540, 180}, AngleCase{-190, 170}, AngleCase{179.5, 180},
             AngleCase{-0.5, -1}}) {
        BrushDynamicsPanel panel;
        panel.set_values(BrushDynamics{}, c.angle, 100);
        EXPECT_EQ(spin(panel, "dynamicsBaseAngleSpin"), c.shown) << c.angle;
    }
    struct RoundnessCase {
        double roundness;
        int shown;
    };
    // Roundness does not wrap but is clamped to 1 to 100, and 42.5 rounds up to 43.
    for (RoundnessCase c : {RoundnessCase{0, 1}, RoundnessCase{-5, 1}, RoundnessCase{150, 100}, RoundnessCase{42.5, 43}}) {
        BrushDynamicsPanel panel;
        panel.set_values(BrushDynamics{}, 0, c.roundness);
        EXPECT_EQ(spin(panel, "dynamicsBaseRoundnessSpin"), c.shown) << c.roundness;
    }

    // Each value is one the controls cannot show as it is. Jitter and scatter appear as
    // percentages: 0.125 is 12.5 and rounds to 13, scatter 12 is clamped to 10 and shows 1000, and
    // -0.3 becomes 0.
    BrushDynamics d;
    d.size_jitter = 0.125;
    d.scatter = 12.0;
    d.opacity_jitter = -0.3;
    d.size_control = BrushDynamicsControl::direction;
    d.scatter_control = BrushDynamicsControl::global;
    d.count_control = BrushDynamicsControl::global;
    d.angle_control = BrushDynamicsControl(12);
    d.size_fade_steps = 0;
    d.opacity_fade_steps = 20000;
    d.count = 40;
    BrushDynamicsPanel panel;
    // Connected before loading, so it would catch a signal from set_values. Loading is not an edit
    // and must stay silent, or binding a tip would look like a change to it.
    QSignalSpy edited(&panel, &BrushDynamicsPanel::edited);
    panel.set_values(d, 0, 100);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(spin(panel, "dynamicsSizeJitterSpin"), 13);
    // Each slider carries its spin box's name with "Slider" added and must show the same value.
    EXPECT_EQ(child<QSlider>(panel, "dynamicsSizeJitterSpinSlider")->value(), 13);
    EXPECT_EQ(spin(panel, "dynamicsScatterSpin"), 1000);
    EXPECT_EQ(spin(panel, "dynamicsOpacityJitterSpin"), 0);
    // Controls the channel does not accept show its default: the global setting for size, off for
    // scatter and angle.
    EXPECT_EQ(child<QComboBox>(panel, "dynamicsSizeControlCombo")->currentText(), "Use Global Pen Setting");
    EXPECT_EQ(child<QComboBox>(panel, "dynamicsScatterControlCombo")->currentText(), "Off");
    EXPECT_EQ(child<QComboBox>(panel, "dynamicsAngleControlCombo")->currentText(), "Off");
    EXPECT_EQ(spin(panel, "dynamicsSizeFadeStepsSpin"), 1);
    EXPECT_EQ(spin(panel, "dynamicsOpacityFadeStepsSpin"), 9999);
    EXPECT_EQ(spin(panel, "dynamicsCountSpin"), 16);

    // Loading and reading is not exact: 0.125 comes back as 0.13, and scatter 12 as 10.
    BrushDynamics const read = panel.dynamics();
    EXPECT_EQ(read.size_control, BrushDynamicsControl::global);
    EXPECT_EQ(read.scatter_control, BrushDynamicsControl::off);
    EXPECT_EQ(read.count_control, BrushDynamicsControl::off);
    EXPECT_EQ(read.size_jitter, 0.13);
    EXPECT_EQ(read.scatter, 10.0);
}

TEST_F(BrushDynamicsPanelTest, ValuesThePanelCanShowReadBackUnchanged)
{
    // The fractions are whole percentages, such as 0.4 for 40 and 2.5 for 250, and the controls
    // are accepted by their channels, so nothing is rounded or replaced.
    BrushDynamics d;
    d.size_jitter = 0.4;
    d.minimum_diameter = 0.3;
    d.angle_control = BrushDynamicsControl::initial_direction;
    d.angle_fade_steps = 77;
    d.roundness_control = BrushDynamicsControl::pen_tilt;
    d.flip_y_jitter = true;
    d.scatter = 2.5;
    d.scatter_both_axes = true;
    d.count = 3;
    d.count_control = BrushDynamicsControl::stylus_wheel;
    d.opacity_control = BrushDynamicsControl::fade;
    d.opacity_fade_steps = 12;
    d.minimum_opacity = 0.2;
    BrushDynamicsPanel panel;
    panel.set_values(d, -45, 60);
    EXPECT_TRUE(brush_dynamics_settings_equal(panel.dynamics(), d));
    EXPECT_EQ(panel.base_angle_degrees(), -45);
    EXPECT_EQ(panel.base_roundness(), 60);
}

TEST_F(BrushDynamicsPanelTest, FadeStepsShowOnlyForFadeAndMinimumOpacityNeedsAScalingControl)
{
    BrushDynamicsPanel panel;
    // isVisible is false while a parent is hidden, so the fade step checks need the panel on
    // screen.
    panel.show();
    auto* opacity = child<QComboBox>(panel, "dynamicsOpacityControlCombo");
    auto* minimum = child<QSpinBox>(panel, "dynamicsMinimumOpacitySpin");
    auto* slider = child<QSlider>(panel, "dynamicsMinimumOpacitySpinSlider");
    EXPECT_FALSE(minimum->isEnabled()) << "a new panel uses the global pen setting";
    struct Case {
        int control;
        bool enabled;
    };
    // The numbers are the data stored with the combo's items. With 0 and 8 nothing scales the
    // opacity, so a minimum would have no effect. Only 1, fade, shows the steps.
    for (Case c : {Case{8, false}, Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, true},
             Case{7, true}}) {
        // Looks the item up by its stored number, so the check does not depend on the order of the
        // rows.
        opacity->setCurrentIndex(opacity->findData(c.control));
        EXPECT_EQ(minimum->isEnabled(), c.enabled) << c.control;
        EXPECT_EQ(slider->isEnabled(), c.enabled) << c.control;
        EXPECT_EQ(child<QSpinBox>(panel, "dynamicsOpacityFadeStepsSpin")->isVisible(), c.control == 1) << c.control;
    }
    auto* angle = child<QComboBox>(panel, "dynamicsAngleControlCombo");
    // Here the number is a row of the list, not stored data: row 1 shows the steps and row 6 hides
    // them again.
    angle->setCurrentIndex(1);
    EXPECT_TRUE(child<QSpinBox>(panel, "dynamicsFadeStepsSpin")->isVisible());
    angle->setCurrentIndex(6);
    EXPECT_FALSE(child<QSpinBox>(panel, "dynamicsFadeStepsSpin")->isVisible());
    // The size control was not touched and is still the global setting, yet its minimum stays
    // enabled, unlike the one for opacity.
    EXPECT_TRUE(child<QSpinBox>(panel, "dynamicsMinimumDiameterSpin")->isEnabled());
}

TEST_F(BrushDynamicsPanelTest, UserEditsSignalOncePerStepAndResetOnce)
{
    BrushDynamicsPanel panel;
    QSignalSpy edited(&panel, &BrushDynamicsPanel::edited);
    auto* slider = child<QSlider>(panel, "dynamicsScatterSpinSlider");
    // Slider and spin box follow each other, so a step changes two widgets but may signal once:
    // two steps, two signals.
    slider->setValue(3);
    slider->setValue(4);
    EXPECT_EQ(edited.count(), 2);
    child<QCheckBox>(panel, "dynamicsFlipXCheck")->setChecked(true);
    EXPECT_EQ(edited.count(), 3);
    // The reset changes both the scatter and the flip box, but adds a single signal, from 3 to 4.
    panel.reset_to_defaults();
    EXPECT_EQ(edited.count(), 4);
    EXPECT_TRUE(brush_dynamics_is_default(panel.dynamics()));
    EXPECT_EQ(panel.base_roundness(), 100);
}

TEST_F(BrushDynamicsPanelTest, ButtonBindsTipsAndShowsWhetherDynamicsAreActive)
{
    BrushDynamicsButton button;
    EXPECT_EQ(button.objectName(), "brushDynamicsButton");
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.text(), "Dynamics");
    // Without a bound tip there is nothing to edit, so the call must leave popup() null.
    button.show_popup();
    EXPECT_EQ(button.popup(), nullptr) << "nothing bound, no popup";

    BrushTipEntry entry;
    entry.id = "tip";
    // A base roundness below 100 marks the button as active even though the entry's dynamics are
    // untouched; at 100 the mark goes away.
    entry.base_roundness = 90;
    button.set_active_entry(&entry);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(button.property("dynamicsActive").toBool());
    entry.base_roundness = 100;
    entry.id = "plain";
    button.set_active_entry(&entry);
    EXPECT_FALSE(button.property("dynamicsActive").toBool());

    // The round brush has no entry, so its id and values are passed directly. Binding null
    // afterwards ends this session too, as the tool tip shows.
    button.set_round_session("builtin.round", BrushDynamics{}, 0, 100);
    EXPECT_TRUE(button.toolTip().contains("Round brush"));
    button.set_active_entry(nullptr);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(button.toolTip().contains("Round brush"));
}

TEST_F(BrushDynamicsPanelTest, EditsAreReportedOnce200MsAfterTheLast)
{
    BrushDynamicsButton button;
    BrushTipEntry entry;
    entry.id = "tip";
    button.set_active_entry(&entry);
    QSignalSpy reported(&button, &BrushDynamicsButton::dynamics_edited);
    button.show_popup();
    ASSERT_NE(button.popup(), nullptr);
    EXPECT_NE(button.popup()->findChild<QScrollArea*>("brushDynamicsPopupScroll"), nullptr);
    auto* jitter = button.popup()->findChild<QSpinBox*>("dynamicsSizeJitterSpin");
    jitter->setValue(20);
    // The button offers its timer as a dynamic property; a missing one would read as null.
    // Checking the interval here avoids measuring time.
    auto* timer = button.property("velmorEmitTimer").value<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 200);
    // The earlier value, 0.2, is never reported: the wait starts again and only the last state
    // goes out.
    jitter->setValue(30);
    EXPECT_TRUE(timer->isActive()) << "each edit restarts the wait";
    EXPECT_EQ(reported.count(), 0);
    EXPECT_TRUE(button.property("dynamicsActive").toBool()) << "the border follows every edit at once";

    // Rebinding the same tip while the popup is open keeps the edit.
    button.set_active_entry(&entry);
    // The entry still holds the old dynamics, so loading it again would have put the spin box back
    // from 30 to 0.
    EXPECT_EQ(jitter->value(), 30);

    // An edit followed by closing the popup is still reported.
    button.popup()->close();
    // Returns as soon as the report arrives; the 1000 ms are an upper limit well above the timer's
    // 200.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reported.count() == 1; }, 1000));
    EXPECT_EQ(reported[0][0].toString(), "tip");
    EXPECT_EQ(reported[0][1].value<BrushDynamics>().size_jitter, 0.3);
    // Longer than the 200 ms wait, so a second report from closing the popup would have arrived by
    // now.
    QTest::qWait(250);
    EXPECT_EQ(reported.count(), 1);
}

// Setting controls to Fade shows their steps beside them: the open popup
// grows to show the whole panel, Reset included, or scrolls to it.
TEST_F(BrushDynamicsPanelTest, ThePopupGrowsWithItsPanel)
{
    BrushDynamicsButton button;
    BrushTipEntry entry;
    entry.id = "tip";
    button.set_active_entry(&entry);
    button.show();
    button.show_popup();
    QFrame* popup = button.popup();
    ASSERT_NE(popup, nullptr);
    auto* scroll = popup->findChild<QScrollArea*>("brushDynamicsPopupScroll");
    ASSERT_NE(scroll, nullptr);
    QWidget* panel = scroll->widget();
    // Taken before any fade steps are shown, as the lower bound for the grown popup.
    int const width = popup->width();
    for (char const* name : {"dynamicsSizeControlCombo", "dynamicsRoundnessControlCombo", "dynamicsOpacityControlCombo"}) {
        auto* combo = popup->findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(combo->findData(int(BrushDynamicsControl::fade)));
    }
    // Either outcome counts, since a small screen may leave no room to grow. It is a function
    // because layouts settle only as events are processed, so it has to be asked again until it
    // holds.
    auto whole_panel_in_reach = [&] {
        bool const wide = scroll->viewport()->width() >= panel->sizeHint().width();
        return wide || scroll->horizontalScrollBar()->isVisible();
    };
    EXPECT_TRUE(QTest::qWaitFor(whole_panel_in_reach, 1000));
    EXPECT_GE(popup->width(), width);
    QWidget* fade = popup->findChild<QSpinBox*>("dynamicsSizeFadeStepsSpin");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->isVisible());
    popup->close();
}

TEST_F(BrushDynamicsPanelTest, SwitchingTipsReportsThePendingEditForTheOldTipAndUnbindingDropsIt)
{
    BrushDynamicsButton button;
    BrushTipEntry first;
    first.id = "first";
    BrushTipEntry second;
    second.id = "second";
    button.set_active_entry(&first);
    QSignalSpy reported(&button, &BrushDynamicsButton::dynamics_edited);
    button.show_popup();
    button.popup()->findChild<QSpinBox*>("dynamicsCountSpin")->setValue(4);
    // Closing does not report at once, so the edit is still waiting when the tip changes.
    button.popup()->close();
    button.set_active_entry(&second);
    // No waiting before this check: the switch itself must send the report, with the old tip's id
    // and values.
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported[0][0].toString(), "first");
    EXPECT_EQ(reported[0][1].value<BrushDynamics>().count, 4);
    // Long enough for a timer left running by the switch to fire, which would report a second time
    // under the new id.
    QTest::qWait(250);
    EXPECT_EQ(reported.count(), 1) << "nothing more, and nothing for the new tip";

    button.show_popup();
    button.popup()->findChild<QSpinBox*>("dynamicsCountSpin")->setValue(6);
    // This time the popup is still open and the edit pending. With no tip bound both go away, and
    // no report follows.
    button.set_active_entry(nullptr);
    // Carries out deletions put off with deleteLater right now, so the check of popup() need not
    // wait for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(button.popup(), nullptr);
    QTest::qWait(250);
    EXPECT_EQ(reported.count(), 1) << "unbinding drops the pending report";
}
