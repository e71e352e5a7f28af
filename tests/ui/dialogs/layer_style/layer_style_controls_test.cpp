/*
 * Checks the small building blocks of the layer style dialog one at a time: object names, percent
 * scaling, stepping spin boxes, preview icons, the pattern picker and the adding of effect
 * instances. Tests that make widgets or icons call test_application() first, because QWidget and
 * QPixmap need an application object. Widgets hang on a local parent or live on the stack, so they
 * go when the test ends.
 */
#include "ui/dialogs/layer_style/layer_style_controls.h"

#include "tests/support/qt_test_application.h"
#include "ui/dialogs/layer_style/blend_if_range_editor_widget.h"
#include "ui/dialogs/layer_style/gradient_editor_form.h"
#include "ui/dialogs/layer_style/layer_style_effect_kind.h"
#include "ui/shell/localization/text_origins.h"

#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A trailing "Spin" is swapped for "Slider"; otherwise "Slider" is appended. "Spinner" holds the
// word but does not end in it, so the whole name is kept.
TEST(LayerStyleControls, SliderNamesFollowTheirSpinBoxes)
{
    EXPECT_EQ(slider_object_name_for_spin("layerStyleDropShadowAngleSpin"), "layerStyleDropShadowAngleSlider");
    EXPECT_EQ(slider_object_name_for_spin("layerStyleOpacity"), "layerStyleOpacitySlider");
    EXPECT_EQ(slider_object_name_for_spin("layerStyleSpinner"), "layerStyleSpinnerSlider");
}

// The scale has 4096 at 100 percent: 33 percent is 1351.68 and gives 1351, 1 percent is 40.96 and
// gives 40, where rounding would give 1352 and 41.
TEST(LayerStyleControls, SmoothnessPercentTruncatesLikeTheStoredScale)
{
    EXPECT_EQ(smoothness_from_percent(33), 1351);
    EXPECT_EQ(smoothness_from_percent(1), 40);
    EXPECT_EQ(smoothness_from_percent(100), 4096);
    EXPECT_EQ(smoothness_percent(4096), 100);
}

TEST(LayerStyleControls, StepButtonsStepAndDisableAtTheEnds)
{
    test::test_application();
    QWidget parent;
    ThresholdStepSpin const step = add_threshold_step_spin(&parent, "layerStyleBlendIfThisBlackLowSpin",
        literal_origin(QStringLiteral("This Layer black transition start")), {}, {});
    EXPECT_EQ(step.decrease->objectName(), "layerStyleBlendIfThisBlackLowSpinDecreaseButton");
    EXPECT_EQ(step.increase->objectName(), "layerStyleBlendIfThisBlackLowSpinIncreaseButton");
    EXPECT_EQ(step.increase->accessibleName(), "Increase This Layer black transition start");
    EXPECT_FALSE(step.decrease->isEnabled());
    EXPECT_TRUE(step.increase->isEnabled());
    step.increase->click();
    EXPECT_EQ(step.spin->value(), 1);
    EXPECT_TRUE(step.decrease->isEnabled());
    // Setting the value directly must update the buttons too, not just a click on them.
    step.spin->setValue(255);
    EXPECT_FALSE(step.increase->isEnabled());
}

TEST(LayerStyleControls, ALoadedBlendIfRowChainsItsBoxes)
{
    test::test_application();
    QWidget parent;
    BlendIfRowWidgets row;
    row.ramp = new BlendIfRangeEditorWidget(&parent);
    row.black_low = add_threshold_step_spin(&parent, "a", literal_origin(QStringLiteral("a")), {}, {});
    row.black_high = add_threshold_step_spin(&parent, "b", literal_origin(QStringLiteral("b")), {}, {});
    row.white_low = add_threshold_step_spin(&parent, "c", literal_origin(QStringLiteral("c")), {}, {});
    row.white_high = add_threshold_step_spin(&parent, "d", literal_origin(QStringLiteral("d")), {}, {});
    int changes = 0;
    // New boxes start at 0, so loading 10 here does change the value; the count stays 0 because
    // loading holds the signal back.
    QObject::connect(row.black_high.spin, &QSpinBox::valueChanged, [&] { ++changes; });
    load_blend_if_row(row, {10, 10, 200, 255});
    EXPECT_EQ(changes, 0) << "loading is not an edit";
    // A box is bounded by its neighbours: black high may run from black low, 10, to white low,
    // 200.
    EXPECT_EQ(row.black_high.spin->minimum(), 10);
    EXPECT_EQ(row.black_high.spin->maximum(), 200);
    EXPECT_EQ(row.white_high.spin->minimum(), 200);
    EXPECT_FALSE(row.white_high.increase->isEnabled());
    EXPECT_FALSE(row.black_low.increase->isEnabled()) << "black low may not pass black high";
    EXPECT_EQ(row.ramp->value(), (BlendIfThresholds{10, 10, 200, 255}));
    // Black high is 10, so QSpinBox clamps 50 back to 10.
    row.black_low.spin->setValue(50);
    EXPECT_EQ(row.black_low.spin->value(), 10);
}

TEST(LayerStyleControls, TheLinearContourIconIsTheDiagonal)
{
    test::test_application();
    QImage const image = contour_preview_icon(StyleContour{}).pixmap(32, 24).toImage();
    ASSERT_EQ(image.size(), QSize(32, 24));
    // Each column's brightest pixel lies on the line from (1, 23) to (30, 3).
    for (int x : {4, 15, 26}) {
        int brightest = 1;
        for (int y = 1; y < 22; ++y) {
            if (qGray(image.pixel(x, y)) > qGray(image.pixel(x, brightest))) {
                brightest = y;
            }
        }
        // At x = 15 the line is expected at 23 - 20 * 14 / 29, about 13.3, so rows 12 to 14 pass.
        double const expected = 23.0 - 20.0 * (x - 1) / 29.0;
        EXPECT_LE(std::abs(brightest - expected), 1.5) << x; // antialiased across two rows
        // A column of plain background would also have a brightest row, so the pixel must stand
        // out by more than 30 grey levels.
        EXPECT_GT(qGray(image.pixel(x, brightest)), qGray(0xff2b2b2b) + 30) << x;
    }
    EXPECT_EQ(image.pixelColor(26, 20), QColor(0x2b, 0x2b, 0x2b)) << "below the line is the background";
}

TEST(LayerStyleControls, PatternIconsNeedFourChannels)
{
    test::test_application();
    PixelBuffer small(16, 64, PixelFormat::rgba8());
    EXPECT_FALSE(pattern_tile_icon(small).isNull());
    EXPECT_TRUE(pattern_tile_icon(PixelBuffer(8, 8, PixelFormat::gray8())).isNull());
    EXPECT_TRUE(pattern_tile_icon(PixelBuffer()).isNull());
}

TEST(LayerStyleControls, AnUnknownPatternIsListedAsMissingAndSelected)
{
    test::test_application();
    PatternStore store;
    store.adopt({"p-own", "Own", PixelBuffer(2, 2, PixelFormat::rgba8()), 1});
    PatternSources const sources{&store, nullptr};
    PatternPickerCombo picker;
    fill_pattern_picker(sources, &picker, "p-own", "Own");
    EXPECT_EQ(picker.current_pattern_id(), "p-own");
    int const listed = picker.count();
    // The picker is refilled, not appended to: the earlier number of entries comes back plus one
    // for the unknown id. The name is empty, so the id is shown in its place.
    fill_pattern_picker(sources, &picker, "p-gone", "");
    EXPECT_EQ(picker.count(), listed + 1);
    EXPECT_EQ(picker.currentText(), "p-gone (missing)");
    EXPECT_EQ(picker.current_pattern_id(), "p-gone");
    EXPECT_TRUE(pattern_id_is_available(sources, "p-own"));
    EXPECT_FALSE(pattern_id_is_available(sources, "p-gone"));
    EXPECT_FALSE(pattern_id_is_available(sources, ""));
    EXPECT_TRUE(pattern_id_is_available(sources, default_overlay_pattern_id)) << "built-in patterns resolve";

    PatternPickerCombo empty;
    fill_pattern_picker(PatternSources{}, &empty, "", "");
    EXPECT_GT(empty.count(), 0) << "without a library the built-in patterns are listed";
}

TEST(LayerStyleControls, AddingAnInstanceDuplicatesBelowTheGivenOne)
{
    struct Case {
        int count;
        int after;
        int position;
    };
    // The new effect copies the one at the given index, clamped to the list, and goes in right
    // behind it: with three effects, 1 copies index 1 into position 2, and 7 copies the last into
    // position 3. A negative index copies the first effect and inserts at 0.
    for (Case const c : {Case{0, 5, 0}, Case{3, 1, 2}, Case{3, 7, 3}, Case{3, -1, 0}, Case{3, -4, 0}}) {
        LayerStyle style;
        for (int i = 0; i < c.count; ++i) {
            DropShadowEffect shadow;
            // The distance marks which effect was copied, and the disabled source shows that the
            // copy is switched on.
            shadow.distance = static_cast<float>(i);
            shadow.enabled = false;
            style.drop_shadows.push_back(shadow);
        }
        int const position = add_effect_instance(style, LayerStyleEffectKind::DropShadow, c.after);
        EXPECT_EQ(position, c.position) << c.count << " after " << c.after;
        ASSERT_EQ(style.drop_shadows.size(), static_cast<std::size_t>(c.count + 1));
        EXPECT_TRUE(style.drop_shadows[static_cast<std::size_t>(position)].enabled);
        // An empty list has nothing to copy, and clamp must not get an upper bound of -1 under its
        // lower bound of 0.
        if (c.count > 0) {
            EXPECT_EQ(style.drop_shadows[static_cast<std::size_t>(position)].distance,
                static_cast<float>(std::clamp(c.after, 0, c.count - 1)));
        }
    }
    LayerStyle style;
    EXPECT_EQ(add_effect_instance(style, LayerStyleEffectKind::BevelEmboss, 0), 0);
    EXPECT_TRUE(style.bevels.empty()) << "the bevel takes no instances";
}

} // namespace
