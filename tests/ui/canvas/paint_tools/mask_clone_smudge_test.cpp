/*
 * Drives the brush, eraser, clone stamp and smudge tools with simulated mouse strokes, then reads
 * back bytes, status texts and undo labels. Mask cases first call edit_layer_mask, which gives the
 * layer a uniform mask and makes it the edit target, so later strokes land there and mask_at reads
 * the result. Clone cases need an Alt-click to set a source before a plain stroke can copy. Brush
 * coverage and clone blending are also checked as plain functions, without a canvas.
 */
#include "ui/canvas/paint_tools/brush_footprint.h"

#include "tests/ui/canvas/paint_tools/paint_canvas_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A layer with a whole-document mask of one value, edited on the canvas.
void edit_layer_mask(test::PaintCanvas& f, std::uint8_t value)
{
    // The mask starts at (0, 0) and is as large as the document, so document and mask coordinates
    // are the same and mask_at needs no offset.
    PixelBuffer mask(f.document.width(), f.document.height(), PixelFormat::gray8());
    mask.clear(value);
    f.layer().set_mask(LayerMask{Rect::from_size(f.document.width(), f.document.height()), mask});
    f.canvas.set_layer_edit_target(CanvasWidget::LayerEditTarget::LayerMask);
}

std::uint8_t mask_at(test::PaintCanvas& f, int x, int y)
{
    // Dereferences the mask pointer unchecked, so edit_layer_mask must have run on this canvas
    // first.
    return *f.layer().mask()->pixels.pixel(x, y);
}

TEST(MaskBrush, EraseWritesZeroAndPaintWritesThePrimarysGrey)
{
    for (bool const erase : {false, true}) {
        test::PaintCanvas f;
        edit_layer_mask(f, 200);
        f.canvas.set_primary_color(QColor(255, 0, 0));
        f.canvas.set_brush_softness(0);
        f.canvas.set_tool(erase ? CanvasTool::Eraser : CanvasTool::Brush);
        f.stroke({{30, 30}, {50, 30}});
        // Pure red turns into grey 76 because red weighs about 0.299 in luma: 0.299 * 255 = 76.2.
        // The eraser ignores the primary and writes 0.
        EXPECT_EQ(mask_at(f, 40, 30), erase ? 0 : 76) << erase;
        EXPECT_EQ(mask_at(f, 40, 50), 200);
        EXPECT_EQ(f.layer().pixels().pixel(40, 30)[3], 0); // the layer's pixels stay as they were
    }
}

TEST(MaskBrush, AStrokeMovesAPixelAtMostItsOpacityOfTheWay)
{
    test::PaintCanvas f;
    edit_layer_mask(f, 0);
    f.canvas.set_primary_color(QColor(255, 255, 255));
    f.canvas.set_brush_opacity(40);
    f.canvas.set_brush_softness(0);
    f.canvas.set_brush_size(10);
    // Three passes cross x = 40 within one press and release, so a stroke that built up on itself
    // would end above 102.
    f.stroke({{20, 40}, {60, 40}, {20, 40.5}, {60, 41}});
    EXPECT_EQ(mask_at(f, 40, 40), 102); // 40 % of 255
    // A second stroke goes on from there.
    f.stroke({{20, 40}, {60, 40}});
    // The second stroke covers 40 % of what is left: 102 + 0.4 * (255 - 102) = 163.2.
    EXPECT_EQ(mask_at(f, 40, 40), 163);
}

TEST(MaskBrush, FootprintRoundnessAndSoftness)
{
    // Roundness above 98 is round whatever the angle.
    EXPECT_EQ(brush_footprint_coverage(10, 0, 99, 9.5, 0, 30), 1.0f);
    EXPECT_EQ(brush_footprint_coverage(10, 0, 99, 0, 9.5, 30), 1.0f);
    // Roundness 50 at 90 degrees: the long axis is vertical.
    EXPECT_EQ(brush_footprint_coverage(10, 0, 50, 0, 9, 90), 1.0f);
    // The short half-axis is 10 * 0.5 = 5 and lies horizontally here, so a point 9 to the side is
    // outside while 9 along the vertical axis is inside.
    EXPECT_EQ(brush_footprint_coverage(10, 0, 50, 9, 0, 90), 0.0f);
    // Hard disc of radius size / 2; full softness falls off from the centre.
    EXPECT_EQ(brush_footprint_coverage(10, 0, 100, 10, 0, 0), 1.0f);
    // The first argument acts as the radius: distance 10 still counts as inside, 10.1 does not.
    EXPECT_EQ(brush_footprint_coverage(10, 0, 100, 10.1, 0, 0), 0.0f);
    EXPECT_EQ(brush_footprint_coverage(10, 100, 100, 0, 0, 0), 1.0f);
    // Halfway out, full softness leaves 1 - 5 / 10 = 0.5.
    EXPECT_NEAR(brush_footprint_coverage(10, 100, 100, 5, 0, 0), 0.5f, 1e-6);
    EXPECT_LT(brush_footprint_coverage(10, 100, 100, 1, 0, 0), 1.0f);
}

TEST(CloneStamp, SourceMessagesAndRefusals)
{
    test::PaintCanvas f;
    f.canvas.set_tool(CanvasTool::CloneStamp);
    f.stroke({{30, 30}, {30, 30}});
    EXPECT_EQ(f.statuses.last(), "Alt-click to set a clone source");
    // A refused stroke must not announce an edit, or the undo history would get a step that
    // changed nothing.
    EXPECT_TRUE(f.labels.isEmpty());
    f.stroke({{150, 30}, {150, 30}}, Qt::AltModifier); // outside the document: unchanged
    EXPECT_FALSE(f.canvas.clone_source().has_value());
    f.stroke({{40, 60}, {40, 60}}, Qt::AltModifier);
    EXPECT_EQ(f.canvas.clone_source(), QPoint(40, 60));
    EXPECT_EQ(f.statuses.last(), "Clone source set at 40, 60");
    // Grey targets refuse smudge and clone with their sentences.
    edit_layer_mask(f, 255);
    // The source at (40, 60) is still set, so this refusal can only come from the mask being the
    // edit target.
    f.stroke({{30, 30}, {30, 30}});
    EXPECT_EQ(f.statuses.last(), "Clone is unavailable while editing a grayscale channel");
    f.canvas.set_tool(CanvasTool::Smudge);
    f.stroke({{30, 30}, {35, 30}});
    EXPECT_EQ(f.statuses.last(), "Smudge is unavailable while editing a grayscale channel");
    EXPECT_TRUE(f.labels.isEmpty());
}

TEST(CloneStamp, AlignedAndNonAlignedOffsets)
{
    // A horizontal ramp: red = x, so a copied pixel tells where it came from.
    PixelBuffer ramp(200, 160, PixelFormat::rgba8());
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 200; ++x) {
            std::uint8_t* p = ramp.pixel(x, y);
            // Both ramp axes stay below 256 (200 columns, 160 rows), so the casts lose nothing and
            // each red and green pair names one source position.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 0;
            p[3] = 255;
        }
    }
    for (bool const aligned : {false, true}) {
        test::PaintCanvas f(ramp, "Layer 1", 200, 160);
        f.canvas.set_tool(CanvasTool::CloneStamp);
        f.canvas.set_clone_aligned(aligned);
        f.canvas.set_brush_size(1);
        f.stroke({{40, 60}, {40, 60}}, Qt::AltModifier);
        f.stroke({{100, 100}, {100, 100}});
        // The offset is source minus press point: (40, 60) - (100, 100) = (-60, -40). Adding it to
        // a painted position gives the position copied from.
        EXPECT_EQ(f.canvas.clone_offset(), QPoint(-60, -40));
        EXPECT_EQ(f.labels.last(), "Clone stamp");
        std::uint8_t const* copied = f.pixel(100, 100);
        EXPECT_EQ(copied[0], 40);
        EXPECT_EQ(copied[1], 60);
        f.stroke({{10, 10}, {10, 10}});
        if (aligned) {
            // (10, 10) would copy from (-50, -30): outside, so skipped.
            EXPECT_EQ(f.canvas.clone_offset(), QPoint(-60, -40));
            EXPECT_EQ(f.pixel(10, 10)[0], 10);
        } else {
            // Without alignment each stroke starts again at the source, so the offset is worked
            // out anew: (40, 60) - (10, 10) = (30, 50).
            EXPECT_EQ(f.canvas.clone_offset(), QPoint(30, 50));
            EXPECT_EQ(f.pixel(10, 10)[0], 40);
            EXPECT_EQ(f.pixel(10, 10)[1], 60);
        }
    }
}

TEST(CloneStamp, BlendWeightsColoursByAlpha)
{
    std::uint8_t destination[4] = {0, 0, 255, 255};
    std::uint8_t const source[4] = {255, 0, 0, 255};
    blend_clone_pixel(destination, source, 0.5f);
    // Both pixels are opaque, so this is a plain mean: 255 * 0.5 = 127.5, rounded up to 128.
    EXPECT_EQ(destination[0], 128);
    EXPECT_EQ(destination[2], 128);
    EXPECT_EQ(destination[3], 255);
    std::uint8_t clear[4] = {9, 9, 9, 0};
    std::uint8_t const transparent[4] = {50, 60, 70, 0};
    blend_clone_pixel(clear, transparent, 0.5f);
    // With both alphas 0 there is no alpha to weight the colours by; the colour then comes from
    // the source and the pixel stays transparent.
    EXPECT_EQ(clear[0], 50);
    EXPECT_EQ(clear[3], 0);
}

TEST(Smudge, AStrokeDragsColourAlong)
{
    PixelBuffer half = test::filled_rgba8(100, 80, 255, 255, 255, 255);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = half.pixel(x, y);
            p[0] = p[1] = p[2] = 0;
        }
    }
    // Black fills x < 40 and white the rest, so the stroke starts in black and drags it over the
    // edge.
    test::PaintCanvas f(half);
    f.canvas.set_tool(CanvasTool::Smudge);
    f.canvas.set_brush_size(10);
    f.stroke({{35, 40}, {42, 40}, {50, 40}});
    // Two moves belong to one stroke and must give one undo label.
    EXPECT_EQ(f.labels, QStringList{"Smudge"});
    // (45, 40) began as white 255, so a clearly lower value shows that black was carried across.
    EXPECT_LT(f.pixel(45, 40)[0], 250);
}

} // namespace
