#include "ui/dialogs/adjustments/curves_presets.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(CurvesPresets, TableLookupsAndNames)
{
    auto const presets = builtin_curves_presets();
    ASSERT_EQ(presets.size(), 8u);
    QStringList ids;
    for (CurvesPreset const& preset : presets) {
        ids << preset.id;
        EXPECT_EQ(curves_preset_display_name(preset), preset.name);
        EXPECT_EQ(find_curves_preset(preset.id), &preset);
    }
    EXPECT_EQ(ids, (QStringList{"curves.default", "curves.medium_contrast", "curves.strong_contrast",
                       "curves.lift_shadows", "curves.recover_highlights", "curves.matte", "curves.warm", "curves.cool"}));
    EXPECT_EQ(find_curves_preset(CurvesAdjustment{}), &presets[0]);
    CurvesAdjustment other;
    other.green = {{0, 0}, {100, 90}, {255, 255}};
    EXPECT_EQ(find_curves_preset(other), nullptr);
    EXPECT_EQ(find_curves_preset(QString()), nullptr);
    EXPECT_EQ(find_curves_preset(QStringLiteral("curves.Warm")), nullptr);
    CurvesPreset const own{QStringLiteral("user.mine"), QStringLiteral("Mine"), {}};
    EXPECT_EQ(curves_preset_display_name(own), QStringLiteral("Mine"));
}

TEST(CurvesPresets, ThumbnailsShowTheRampsThroughTheCurves)
{
    QImage const tiny = curves_adjustment_thumbnail(CurvesAdjustment{}, QSize(3, 3));
    ASSERT_EQ(tiny.size(), QSize(3, 3));
    EXPECT_EQ(tiny.pixelColor(0, 0), QColor(31, 35, 42));
    EXPECT_EQ(tiny.pixelColor(2, 1), QColor(31, 35, 42));
    // ramp 128 in the cool band, checker cell 0 darkens by 11
    EXPECT_EQ(tiny.pixelColor(1, 1), QColor(18 + 96 - 11, 62 + 96 - 11, 118 + 64 - 11));
    EXPECT_TRUE(curves_adjustment_thumbnail(CurvesAdjustment{}, QSize(2, 10)).isNull());
    EXPECT_TRUE(curves_adjustment_thumbnail(CurvesAdjustment{}, QSize(-4, 10)).isNull());

    QImage const plain = curves_adjustment_thumbnail(CurvesAdjustment{}, QSize(72, 48));
    QImage const warm = curves_adjustment_thumbnail(find_curves_preset(QStringLiteral("curves.warm"))->adjustment, QSize(72, 48));
    QColor const grey = plain.pixelColor(36, 44); // grey band
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    QColor const warmed = warm.pixelColor(36, 44);
    EXPECT_GT(warmed.red(), warmed.blue());
}

TEST(LevelsSettingsClamp, BringsEveryRecordIntoRange)
{
    LevelsAdjustment adjustment;
    adjustment.master = LevelsRecord{300, 10, 5, -4, 400};
    adjustment.blue = LevelsRecord{10, 10, 1200, 200, 100};
    adjustment.channel = LevelsChannel::green;
    LevelsAdjustment const clamped = clamp_levels_settings(adjustment);
    EXPECT_EQ(clamped.master, (LevelsRecord{254, 255, 10, 0, 255}));
    EXPECT_EQ(clamped.blue, (LevelsRecord{10, 11, 999, 200, 200}));
    EXPECT_EQ(clamped.channel, LevelsChannel::green);
}

} // namespace
