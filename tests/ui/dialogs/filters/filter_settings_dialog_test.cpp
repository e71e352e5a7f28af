/*
 * Follows filter settings from a filter's definition to the dialog's row descriptions, and from
 * those through a live dialog to the invocation it returns. The dialog tests first register a
 * callback with when_adjustment_dialog_shown and then call request_filter_settings, which returns
 * once the callback has closed the dialog; registered later, the callback would come too late.
 * Callback and test share local variables by reference, such as the list of previews. Widgets are
 * found by the row's object name plus a suffix such as "Spin" or "Slider", and results by the
 * row's key.
 */
#include "ui/dialogs/filters/filter_dialog_rows.h"
#include "ui/dialogs/filters/filter_display_names.h"
#include "ui/dialogs/filters/filter_settings_dialog.h"

#include "tests/ui/dialogs/adjustments/adjustment_dialog_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::click_dialog_button;
using velmor::test::when_adjustment_dialog_shown;

FilterParameterSpec filter_spec_row(std::string key, std::string object_name, FilterParameterType type,
    FilterValue value, std::optional<double> minimum, std::optional<double> maximum, std::optional<double> step)
{
    FilterParameterSpec row;
    row.key = std::move(key);
    row.label = "Row";
    row.object_name = std::move(object_name);
    row.type = type;
    row.default_value = std::move(value);
    row.minimum = minimum;
    row.maximum = maximum;
    row.step = step;
    return row;
}

TEST(FilterTexts, NamesCategoriesStagesAndSpecRanges)
{
    velmor::test::test_application();
    // The id's dots become underscores after the prefix, so the object name holds no dots.
    EXPECT_EQ(filter_action_object_name(QStringLiteral("velmor.filters.gaussian_blur")),
        QStringLiteral("filterAction_velmor_filters_gaussian_blur"));
    // A number without a name of its own must still give a readable text; the progress stage below
    // falls back in the same way, to the filtering text.
    EXPECT_EQ(filter_category_display_name(static_cast<FilterCategory>(12)), QStringLiteral("Other"));
    EXPECT_EQ(filter_progress_stage_text(FilterProgressStage::filtering), QStringLiteral("Filtering pixels"));
    EXPECT_EQ(filter_progress_stage_text(FilterProgressStage::twisting), QStringLiteral("Twisting pixels"));
    EXPECT_EQ(filter_progress_stage_text(FilterProgressStage::applying_vignette), QStringLiteral("Applying vignette"));
    EXPECT_EQ(filter_progress_stage_text(static_cast<FilterProgressStage>(12)), QStringLiteral("Filtering pixels"));

    FilterDefinition definition;
    definition.id = "test.ranges";
    definition.display_name = "Untranslated Name";
    definition.catalog.version = 3;
    definition.catalog.adjustment_only = true;
    definition.catalog.parameters = {
        filter_spec_row("amount", "filterAmount", FilterParameterType::real, 2.5, 0.1, 10.0, 0.1),
        filter_spec_row("open", "filterOpen", FilterParameterType::integer, std::int64_t{-3}, -7.5, std::nullopt, {}),
        filter_spec_row("flag", "filterFlag", FilterParameterType::boolean, true, {}, {}, {}),
        filter_spec_row("mode", "filterMode", FilterParameterType::choice, std::string("b"), {}, {}, {}),
    };
    // The slider's own maximum, below the real maximum of 10: it is the one that decides the row's
    // integer maximum below.
    definition.catalog.parameters[0].slider_maximum = 4.5;
    definition.catalog.parameters[0].unit = FilterParameterUnit::pixels;
    definition.catalog.parameters[1].unit = FilterParameterUnit::degrees;
    EXPECT_TRUE(is_adjustment_only_filter(definition));
    FilterDialogSpec const spec = filter_dialog_spec_for(definition);
    EXPECT_EQ(spec.id, QStringLiteral("test.ranges"));
    EXPECT_EQ(spec.title, QStringLiteral("Untranslated Name"));
    EXPECT_EQ(spec.version, 3);
    ASSERT_EQ(spec.parameters.size(), 4u);
    struct Expected {
        int minimum, maximum, default_value;
        char const* suffix;
    };
    // Row 0 shows 0.1 as 0, the slider maximum 4.5 as 5 and the default 2.5 as 3. Row 1 shows -7.5
    // as -8 and takes 100 for its absent maximum. The flag and the choice have no number to show,
    // so they get 0 to 100 at 0 and keep their real default in `value`.
    Expected const expected[] = {{0, 5, 3, " px"}, {-8, 100, -3, " deg"}, {0, 100, 0, ""}, {0, 100, 0, ""}};
    for (std::size_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(spec.parameters[index].minimum, expected[index].minimum);
        EXPECT_EQ(spec.parameters[index].maximum, expected[index].maximum);
        EXPECT_EQ(spec.parameters[index].default_value, expected[index].default_value);
        EXPECT_EQ(spec.parameters[index].suffix, QString::fromLatin1(expected[index].suffix));
    }
    // The unrounded bound survives beside the integer 0, so a real row can still refuse values
    // below 0.1.
    EXPECT_EQ(spec.parameters[0].exact_minimum, 0.1);
    EXPECT_EQ(spec.parameters[0].type, 1);
    EXPECT_EQ(std::get<std::string>(spec.parameters[3].value), "b");
}

FilterDialogParameter real_dialog_row(QString object_name, double lo, double hi, int display_lo, int display_hi,
    double step, double value)
{
    FilterDialogParameter row;
    // Copied before the next line moves object_name away; in the other order the label would be
    // empty. The key is read from the row for the same reason.
    row.label = object_name;
    row.object_name = std::move(object_name);
    row.minimum = display_lo;
    row.maximum = display_hi;
    row.type = 1;
    row.key = row.object_name.toStdString();
    row.value = value;
    // The exact bounds limit what can be typed, while the integer display bounds above limit the
    // slider's travel.
    row.exact_minimum = lo;
    row.exact_maximum = hi;
    row.step = step;
    return row;
}

TEST(FilterSettingsDialog, RealRowsMapSliderStepsAndDecimals)
{
    velmor::test::test_application();
    QWidget parent;
    FilterDialogSpec spec;
    spec.id = QStringLiteral("test.real");
    spec.version = 2;
    // Typed values may run from 0.5 to 50 but the slider covers 1 to 20. The other three rows
    // differ in their step, which decides the number of decimals.
    spec.parameters = {real_dialog_row(QStringLiteral("filterRadius"), 0.5, 50, 1, 20, 0.1, 5),
        real_dialog_row(QStringLiteral("filterQuarter"), 0, 10, 0, 10, 0.25, 1),
        real_dialog_row(QStringLiteral("filterWhole"), 0, 10, 0, 10, 1, 1),
        real_dialog_row(QStringLiteral("filterTiny"), 0, 1, 0, 1, 0.0000003, 0.5)};
    std::vector<FilterPreviewSettings> previews;
    when_adjustment_dialog_shown("velmorFilterDialog", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.property("velmor.filterIdentifier").toString(), QStringLiteral("test.real"));
        auto* spin = dialog.findChild<QDoubleSpinBox*>("filterRadiusSpin");
        auto* slider = dialog.findChild<QSlider*>("filterRadiusSlider");
        ASSERT_TRUE(spin && slider);
        EXPECT_DOUBLE_EQ(spin->minimum(), 0.5);
        EXPECT_DOUBLE_EQ(spin->maximum(), 50);
        EXPECT_EQ(spin->decimals(), 1);
        // The slider counts steps from its display minimum: (20 - 1) / 0.1 = 190 positions, and
        // the value 5 sits at (5 - 1) / 0.1 = 40.
        EXPECT_EQ(slider->maximum(), 190);
        EXPECT_EQ(slider->value(), 40);
        // Decimals are as many as the step needs: 2 for 0.25 and 0 for 1. They end at 6, so the
        // tiny step is raised to 0.000001; shown with 6 decimals, 0.0000003 would be a step of
        // zero.
        EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("filterQuarterSpin")->decimals(), 2);
        EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("filterWholeSpin")->decimals(), 0);
        EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("filterTinySpin")->decimals(), 6);
        EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("filterTinySpin")->singleStep(), 0.000001);
        // 40 lies past the slider's 20, so the slider stops at its end, and the spin box must not
        // be pulled back to 20 by that. Position 10 then means 1 + 10 * 0.1 = 2.
        spin->setValue(40);
        EXPECT_EQ(slider->value(), 190);
        slider->setValue(10);
        EXPECT_DOUBLE_EQ(spin->value(), 2);
        // Accepts with the slider at its end again, so the result shows that the typed 40 is
        // returned and not the slider's 20.
        spin->setValue(40);
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    FilterInvocation initial;
    // No row has this key; the result must carry it through unchanged, since the invocation may
    // hold parameters the dialog does not show.
    initial.parameters["kept"] = std::string("untouched");
    std::optional<FilterInvocation> const result = request_filter_settings(
        &parent, spec, [&](FilterPreviewSettings settings) { previews.push_back(std::move(settings)); }, initial);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->filter_id, "test.real");
    EXPECT_EQ(result->schema_version, 2);
    EXPECT_DOUBLE_EQ(std::get<double>(result->parameters.at("filterRadius")), 40);
    EXPECT_EQ(std::get<std::string>(result->parameters.at("kept")), "untouched");
}

TEST(FilterSettingsDialog, ChoicesIntegersAndKeysStartFromTheInitialInvocation)
{
    velmor::test::test_application();
    QWidget parent;
    FilterDialogParameter choice;
    choice.object_name = QStringLiteral("filterShape");
    choice.key = "shape";
    choice.type = 3;
    choice.value = std::string("round");
    choice.choices = {{"round", "Round"}, {"square", "Square"}};
    // Has no key, so its parameter name is derived from the object name: "filter" is dropped and
    // the rest is put in lower case with underscores.
    FilterDialogParameter integer;
    integer.object_name = QStringLiteral("filterFocusHalfWidth");
    integer.minimum = 0;
    integer.maximum = 30;
    integer.default_value = 12;
    // Takes over the range 0 to 30 and the default 12, then gets a name and key of its own so that
    // the two rows do not write to the same parameter.
    FilterDialogParameter clamped = integer;
    clamped.object_name = QStringLiteral("filterAmount");
    clamped.key = "amount";
    EXPECT_EQ(filter_binding_key(integer), "focus_half_width");
    FilterDialogSpec spec;
    spec.id = QStringLiteral("test.mixed");
    spec.parameters = {choice, integer, clamped};
    when_adjustment_dialog_shown("velmorFilterDialog", [&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>("filterShapeCombo")->currentIndex(), 0); // "oval" is not listed
        EXPECT_EQ(dialog.findChild<QSpinBox*>("filterFocusHalfWidthSpin")->value(), 12); // absent: the default
        EXPECT_EQ(dialog.findChild<QSpinBox*>("filterAmountSpin")->value(), 30);         // 99 clamped
        dialog.findChild<QComboBox*>("filterShapeCombo")->setCurrentIndex(1);
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    FilterInvocation initial;
    initial.parameters["shape"] = std::string("oval");
    initial.parameters["amount"] = std::int64_t{99};
    // There is no preview callback here, so changing the combo box must work with nobody to tell.
    std::optional<FilterInvocation> const result = request_filter_settings(&parent, spec, {}, initial);
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<std::string>(result->parameters.at("shape")), "square");
    EXPECT_EQ(std::get<std::int64_t>(result->parameters.at("focus_half_width")), 12);
    EXPECT_EQ(std::get<std::int64_t>(result->parameters.at("amount")), 30);

    // A filter without rows still opens a dialog that can be accepted, and returns its id and
    // version with no parameters.
    FilterDialogSpec empty;
    empty.id = QStringLiteral("test.empty");
    empty.version = 4;
    when_adjustment_dialog_shown("velmorFilterDialog",
        [&](QDialog& dialog) { click_dialog_button(dialog, QDialogButtonBox::AcceptRole); });
    std::optional<FilterInvocation> const bare = request_filter_settings(&parent, empty, {}, FilterInvocation{});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->filter_id, "test.empty");
    EXPECT_EQ(bare->schema_version, 4);
    EXPECT_TRUE(bare->parameters.empty());
}

// One integer row, "radius" 1..10 at 3.
FilterDialogSpec radius_spec(QString const& id)
{
    FilterDialogParameter integer;
    integer.object_name = QStringLiteral("filterRadius");
    integer.key = "radius";
    integer.minimum = 1;
    integer.maximum = 10;
    // Default and current value agree, so the row opens at 3 and goes back to 3 on Reset.
    integer.default_value = 3;
    integer.value = 3LL;
    FilterDialogSpec spec;
    spec.id = id;
    spec.parameters = {integer};
    return spec;
}

TEST(FilterSettingsDialog, PreviewSwitchAndResetSendAtOnceAndCancelReturnsNothing)
{
    velmor::test::test_application();
    QWidget parent;
    FilterDialogSpec const spec = radius_spec(QStringLiteral("test.preview"));
    std::vector<FilterPreviewSettings> previews;
    when_adjustment_dialog_shown("velmorFilterDialog", [&](QDialog& dialog) {
        // Lets the event loop run, so that the preview sent on first showing can arrive.
        QTest::qWait(10);
        ASSERT_EQ(previews.size(), 1u) << "the first showing sends one preview";
        auto* preview = dialog.findChild<QCheckBox*>("filterPreviewCheck");
        preview->setChecked(false);
        ASSERT_EQ(previews.size(), 2u);
        EXPECT_FALSE(previews.back().preview);
        // Both changes happen without returning to the event loop, so no timer can fire between
        // them. After the pause one request goes out with the last value, 9, even though Preview
        // is off.
        dialog.findChild<QSpinBox*>("filterRadiusSpin")->setValue(8);
        dialog.findChild<QSpinBox*>("filterRadiusSpin")->setValue(9);
        EXPECT_EQ(previews.size(), 2u) << "changes wait for the pause";
        QTest::qWait(80);
        ASSERT_EQ(previews.size(), 3u) << "a burst is one request";
        EXPECT_EQ(std::get<std::int64_t>(previews.back().invocation.parameters.at("radius")), 9);
        velmor::test::dialog_button(dialog, QDialogButtonBox::ResetRole)->click();
        ASSERT_EQ(previews.size(), 5u) << "Reset with Preview off: the switch and the button";
        // The first of the two requests already carries 3, so the rows must be reset before the
        // Preview switch is turned back on.
        for (std::size_t index : {3u, 4u}) {
            EXPECT_TRUE(previews[index].preview);
            EXPECT_EQ(std::get<std::int64_t>(previews[index].invocation.parameters.at("radius")), 3);
        }
        // Going from 9 to 3 is a change too; the wait shows that Reset leaves no delayed request
        // behind to arrive as a sixth.
        QTest::qWait(80);
        EXPECT_EQ(previews.size(), 5u);
        click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
    EXPECT_FALSE(request_filter_settings(
        &parent, spec, [&](FilterPreviewSettings settings) { previews.push_back(std::move(settings)); }, {}));
}

// A render that takes seconds shows in the dialog as being computed; a
// moment's render, and the time after it, do not.
TEST(FilterSettingsDialog, APreviewStillBeingComputedShowsSo)
{
    velmor::test::test_application();
    QWidget parent;
    FilterDialogSpec const spec = radius_spec(QStringLiteral("test.slow"));
    // The dialog learns of this flag only through the callback passed last to
    // request_filter_settings. Nothing announces a change, so the dialog has to keep asking.
    bool rendering = false;
    when_adjustment_dialog_shown("velmorFilterDialog", [&](QDialog& dialog) {
        auto* notice = dialog.findChild<QWidget*>("filterPreviewRenderingNotice");
        ASSERT_NE(notice, nullptr);
        QTest::qWait(400);
        EXPECT_FALSE(notice->isVisible()) << "nothing is being computed";
        rendering = true;
        // Shorter than the delay before the notice may appear; the wait after it allows up to 2000
        // ms but ends as soon as the notice shows.
        QTest::qWait(60);
        EXPECT_FALSE(notice->isVisible()) << "a quick render does not flicker the notice";
        EXPECT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 2000)) << "a slow render shows";
        // Taken while the notice is visible and compared once it is hidden, so the notice must
        // hold its room in the layout either way.
        QSize const shown = dialog.size();
        rendering = false;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, 2000)) << "the result came";
        EXPECT_EQ(dialog.size(), shown) << "the rows keep their places";
        click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
    EXPECT_FALSE(request_filter_settings(&parent, spec, {}, {}, [&] { return rendering; }));
}

} // namespace
