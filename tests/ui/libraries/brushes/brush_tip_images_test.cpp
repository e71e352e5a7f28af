/*
 * Checks the brush helpers that work without a tip library: the preset table and its lookup, the
 * conversion between images and coverage bytes, the tile thumbnail and the text shown after an
 * import. The conversion tests use tiny images whose bytes can be worked out by hand, then turn a
 * tip back into an image and read it again to show that no coverage is lost on the way.
 */
#include "ui/libraries/brushes/abr_import_summary.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/brushes/brush_tip_images.h"

#include "tests/support/qt_test_application.h"

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;

TEST(BrushPresets, SixRowsFoundByExactId)
{
    auto const presets = builtin_brush_presets();
    ASSERT_EQ(presets.size(), 6u);
    EXPECT_EQ(presets[0].id, "round");
    EXPECT_EQ(presets[5].id, "airbrush");
    EXPECT_EQ(presets[5].opacity, 12);
    // Comparing addresses shows that the lookup returns a pointer into the same storage that
    // `presets` views, not a copy of the row. The match is exact, so "Round" finds nothing.
    EXPECT_EQ(find_brush_preset("round"), &presets[0]);
    EXPECT_EQ(find_brush_preset("Round"), nullptr);
    EXPECT_EQ(brush_preset_display_name(presets[1]), "Soft Round");
    BrushPreset own{"mine", "My Brush", 10, 50, 0, true};
    EXPECT_EQ(brush_preset_display_name(own), "My Brush");
    EXPECT_EQ(builtin_round_brush_tip_id(), "builtin.round");
}

TEST(BrushTipImages, SpacingIsClampedEvenForEmptyTips)
{
    struct Case {
        double spacing;
        double expected;
    };
    // Spacing is held between 0.01 and 10: 20 drops to 10, while 0.005 and -1 both rise to 0.01.
    for (Case c : {Case{20, 10}, Case{0.005, 0.01}, Case{0.3, 0.3}, Case{-1, 0.01}}) {
        BrushTip const tip = brush_tip_from_coverage_image(QImage(), c.spacing);
        EXPECT_EQ(tip.width, 0);
        EXPECT_TRUE(tip.coverage.empty());
        EXPECT_DOUBLE_EQ(tip.spacing, c.expected);
    }
}

TEST(BrushTipImages, RowsCopyOnlyTheImageWidthBothWays)
{
    // A 3-pixel-wide grey image has padded 4-byte scan lines: the padding never reaches the tip.
    QImage gray(3, 2, QImage::Format_Grayscale8);
    gray.fill(0);
    gray.setPixel(0, 0, qRgb(255, 255, 255));
    gray.setPixel(2, 1, qRgb(128, 128, 128));
    ASSERT_EQ(gray.bytesPerLine(), 4);
    // Marks the padding byte of row 0. Copying whole scan lines would give 8 bytes with 77 in
    // fourth place instead of the 6 expected below.
    gray.scanLine(0)[3] = 77;
    BrushTip const tip = brush_tip_from_coverage_image(gray, 0.25);
    EXPECT_EQ(tip.width, 3);
    EXPECT_EQ(tip.height, 2);
    EXPECT_EQ(tip.coverage, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 128}));

    QImage colour(3, 2, QImage::Format_RGB32);
    colour.fill(Qt::white);
    // RGB32 stores four bytes per pixel, so 6 bytes for 3 x 2 pixels means the image was reduced
    // to one byte per pixel first.
    EXPECT_EQ(brush_tip_from_coverage_image(colour, 0.25).coverage.size(), 6u);

    QImage const back = coverage_image_from_brush_tip(tip);
    ASSERT_EQ(back.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(back.constScanLine(1)[2], 128);
    EXPECT_EQ(brush_tip_from_coverage_image(back, 0.25).coverage, tip.coverage);

    // The size claims 5 x 1 pixels but there are no coverage bytes to copy, so the result must be
    // a null image.
    BrushTip hollow;
    hollow.width = 5;
    hollow.height = 1;
    EXPECT_TRUE(coverage_image_from_brush_tip(hollow).isNull());
}

TEST(BrushTipImages, ThumbnailScalesTheTipIntoTheTileMargin)
{
    velmor::test::test_application();
    QImage const empty = brush_tip_thumbnail(BrushTip{}, 48).toImage();
    ASSERT_EQ(empty.size(), QSize(48, 48));
    EXPECT_EQ(QColor(empty.pixel(24, 24)), QColor(233, 233, 233));

    // A full 100 x 50 tip becomes a 40 x 20 black block at (4, 14).
    BrushTip wide;
    wide.width = 100;
    wide.height = 50;
    wide.coverage.assign(5000, 255);
    QImage const thumb = brush_tip_thumbnail(wide, 48).toImage();
    // The scale is 40 / 100 = 0.4, which makes the height 20 and the top (48 - 20) / 2 = 14. The
    // block covers columns 4 to 43 and rows 14 to 33, and these two samples are opposite corners.
    EXPECT_EQ(qGray(thumb.pixel(4, 14)), 0);
    EXPECT_EQ(qGray(thumb.pixel(43, 33)), 0);
    EXPECT_EQ(QColor(thumb.pixel(24, 12)), QColor(233, 233, 233));
    EXPECT_EQ(QColor(thumb.pixel(24, 35)), QColor(233, 233, 233));
    EXPECT_EQ(QColor(thumb.pixel(3, 24)), QColor(233, 233, 233));
}

TEST(AbrImportSummary, CountsUnreadableAndUnsupportedNotes)
{
    EXPECT_EQ(abr_import_summary(0, {}), "Imported 0 brush tip(s).");
    QString const text = abr_import_summary(
        4, {"Skipped brush 2: no bitmap", "Ignored brush 3", "Brush 4 has unsupported dynamics", "skipped lower"});
    // Four notes give counts of 2 and 1, so at least one note is counted nowhere.
    QStringList const lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Imported 4 brush tip(s).");
    EXPECT_TRUE(lines[1].startsWith("2 brush(es) could not be imported")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("1 brush(es) use Photoshop features")) << lines[2].toStdString();
    EXPECT_EQ(abr_import_summary(1, {"Could not save tip"}), "Imported 1 brush tip(s).");
}
