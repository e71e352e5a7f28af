/*
 * Drives the hue/saturation, color balance and smart filter blending dialogs through their request
 * functions and checks clamping, previews and the returned settings. A test first registers a
 * callback with when_adjustment_dialog_shown, then calls the request function, which returns after
 * the callback has clicked a dialog button. Checks inside the callback see the live widgets, while
 * those after the call see the result and the previews collected by reference.
 */
#include "ui/dialogs/adjustments/adjustment_settings_dialogs.h"
#include "ui/dialogs/adjustments/smart_filter_blending_dialog.h"

#include "tests/ui/dialogs/adjustments/adjustment_dialog_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::click_dialog_button;
using velmor::test::when_adjustment_dialog_shown;

// The name must belong to a QSpinBox in the dialog, because findChild returns null for anything
// else and the result is dereferenced at once.
int settings_spin_value(QDialog& dialog, char const* name)
{
    return dialog.findChild<QSpinBox*>(QLatin1String(name))->value();
}

TEST(HueSaturationDialog, OpensClampedAndKeepsBothTriosAcrossColorize)
{
    velmor::test::test_application();
    QWidget parent;
    // The first three numbers are the normal trio and the last three the colorize trio. Hue 200
    // lies above the normal limit and must open as 180, while the colorize hue 360 wraps to 0.
    HueSaturationSettings const initial{200, -40, 30, false, 360, 70, -20};
    std::vector<std::pair<bool, HueSaturationSettings>> previews;
    when_adjustment_dialog_shown("velmorHueSaturationDialog", [&](QDialog& dialog) {
        // Lets the events queued by opening the dialog run, so that the preview count taken below
        // starts from a settled number.
        QTest::qWait(10);
        EXPECT_EQ(settings_spin_value(dialog, "hueSaturationHueSpin"), 180);
        EXPECT_EQ(dialog.findChild<QSlider*>("hueSaturationHueSlider")->value(), 180);
        std::size_t const before = previews.size();
        auto* colorize = dialog.findChild<QCheckBox*>("hueSaturationColorizeCheck");
        colorize->setChecked(true);
        // Counted without running the event loop, so the switch must send its preview immediately
        // instead of through the delay.
        EXPECT_EQ(previews.size(), before + 1);
        EXPECT_EQ(settings_spin_value(dialog, "hueSaturationHueSpin"), 0); // 360 is 0
        EXPECT_EQ(settings_spin_value(dialog, "hueSaturationSaturationSpin"), 70);
        // The slider's range changes with the mode: hue ends at 180 normally and at 360 while
        // colorizing.
        EXPECT_EQ(dialog.findChild<QSlider*>("hueSaturationHueSlider")->maximum(), 360);
        // Switching back must bring out the normal trio again, with its saturation of -40 and the
        // clamped hue of 180, not the colorize values.
        colorize->setChecked(false);
        EXPECT_EQ(previews.size(), before + 2);
        EXPECT_EQ(settings_spin_value(dialog, "hueSaturationSaturationSpin"), -40);
        EXPECT_EQ(dialog.findChild<QSlider*>("hueSaturationHueSlider")->value(), 180);
        QTest::qWait(60);
        EXPECT_EQ(previews.size(), before + 2); // the switches schedule nothing more
        dialog.findChild<QCheckBox*>("hueSaturationPreviewCheck")->setChecked(false);
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    std::optional<HueSaturationSettings> const result = request_hue_saturation_settings(
        &parent, [&](bool on, HueSaturationSettings const& s) { previews.emplace_back(on, s); }, initial);
    ASSERT_TRUE(result);
    // The result carries both trios, including the one not on display when the dialog was
    // accepted, and both hues in their corrected form: 200 became 180 and 360 became 0.
    EXPECT_EQ(*result, (HueSaturationSettings{180, -40, 30, false, 0, 70, -20}));
    // Unchecking the preview box has to tell the receiver, so the last recorded call carries
    // false.
    EXPECT_FALSE(previews.back().first);
}

TEST(ColorBalanceDialog, OpensClampedAndCancelReturnsNothing)
{
    velmor::test::test_application();
    QWidget parent;
    // Both rounds make the same change and expect the same last preview; the closing button
    // decides whether settings are returned.
    for (bool accept : {true, false}) {
        std::vector<ColorBalanceSettings> previews;
        when_adjustment_dialog_shown("velmorColorBalanceDialog", [&](QDialog& dialog) {
            EXPECT_EQ(settings_spin_value(dialog, "colorBalanceCyanRedSpin"), 100);
            EXPECT_EQ(settings_spin_value(dialog, "colorBalanceMagentaGreenSpin"), -100);
            EXPECT_EQ(settings_spin_value(dialog, "colorBalanceYellowBlueSpin"), 0);
            dialog.findChild<QSlider*>("colorBalanceYellowBlueSlider")->setValue(25);
            // Gives the slider's preview time to arrive before the dialog closes, since the last
            // recorded preview must contain the 25.
            QTest::qWait(80);
            click_dialog_button(dialog, accept ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
        });
        std::optional<ColorBalanceSettings> const result = request_color_balance_settings(
            &parent, [&](bool, ColorBalanceSettings const& s) { previews.push_back(s); }, ColorBalanceSettings{150, -150, 0});
        ASSERT_FALSE(previews.empty());
        EXPECT_EQ(previews.back(), (ColorBalanceSettings{100, -100, 25}));
        EXPECT_EQ(result.has_value(), accept);
        if (result) {
            EXPECT_EQ(*result, (ColorBalanceSettings{100, -100, 25}));
        }
    }
}

TEST(SmartFilterBlendingDialog, ListsTheLayerModesAndClampsTheOpacity)
{
    velmor::test::test_application();
    QWidget parent;
    // The expected values serve twice, for what the widgets show and for what is returned; the
    // percentage is divided by 100 to get the returned opacity.
    struct Case {
        SmartFilterBlendingSettings initial;
        BlendMode shown_mode;
        double shown_percent;
    };
    // pass_through and the value 99 both fall back to normal. Opacity is a fraction held to 0
    // through 1, so 1.5 shows as 100 percent, -0.2 as 0 and 0.25 as 25.
    for (Case const& c : {Case{{BlendMode::pass_through, 1.5}, BlendMode::normal, 100.0},
             Case{{BlendMode(99), -0.2}, BlendMode::normal, 0.0},
             Case{{BlendMode::screen, 0.25}, BlendMode::screen, 25.0}}) {
        when_adjustment_dialog_shown("smartFilterBlendingDialog", [&](QDialog& dialog) {
            auto* combo = dialog.findChild<QComboBox*>("smartFilterBlendModeCombo");
            EXPECT_EQ(combo->count(), 21);
            EXPECT_EQ(combo->itemData(0).toInt(), int(BlendMode::normal));
            EXPECT_EQ(combo->currentData().toInt(), int(c.shown_mode));
            EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("smartFilterOpacitySpin")->value(), c.shown_percent);
            click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
        });
        // The empty preview callback also shows that the dialog works with no receiver.
        std::optional<SmartFilterBlendingSettings> const result =
            request_smart_filter_blending_settings(&parent, {}, c.initial);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->blend_mode, c.shown_mode);
        EXPECT_DOUBLE_EQ(result->opacity, c.shown_percent / 100.0);
    }
}

TEST(SmartFilterBlendingDialog, ASliderStepSendsOneDelayedPreview)
{
    velmor::test::test_application();
    QWidget parent;
    std::vector<std::pair<qint64, double>> previews;
    QElapsedTimer clock;
    clock.start();
    qint64 moved_at = 0;
    when_adjustment_dialog_shown("smartFilterBlendingDialog", [&](QDialog& dialog) {
        QTest::qWait(20);
        previews.clear(); // the first preview on show
        moved_at = clock.elapsed();
        dialog.findChild<QSlider*>("smartFilterOpacitySlider")->setValue(41);
        // Nothing may arrive inside setValue() itself, because a slider step goes through the
        // delay.
        EXPECT_TRUE(previews.empty());
        QTest::qWait(100);
        click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
    std::optional<SmartFilterBlendingSettings> const result = request_smart_filter_blending_settings(
        &parent, [&](bool, SmartFilterBlendingSettings const& s) { previews.emplace_back(clock.elapsed(), s.opacity); },
        SmartFilterBlendingSettings{BlendMode::normal, 0.4});
    EXPECT_FALSE(result);
    // The slider and the spin box show the same opacity, yet one step from 40 to 41 must give one
    // preview, not one per widget. Cancelling afterwards does not take back a preview already
    // sent.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_GE(previews[0].first - moved_at, 33);
    EXPECT_DOUBLE_EQ(previews[0].second, 0.41);
}

} // namespace
