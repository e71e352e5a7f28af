/*
 * Checks the free functions behind the canvas tools, which turn tool settings and the current
 * selection into EditOptions, compute mask values, build regions and masks and feather them.
 * Further cases go through the widget itself, to see how its colour setters and gradient stops
 * treat transparent colours, palettes and short lists. Many inputs sit at the limits where values
 * are clamped, rounded or empty. Where a canvas is built, the application object is created first
 * because a QWidget can't exist without one.
 */
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"

#include "tests/support/qt_test_application.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(EditOptions, OpacityBecomesAlphaAndRoundnessIsClampedWithoutSelection)
{
    test::test_application();
    CanvasWidget canvas;
    struct Case {
        int opacity;
        int roundness;
        int alpha;
        int kept_roundness;
    };
    // Opacity is in percent: 50 gives 127.5, rounded to 128, and 150 is clamped to 255. Opacity 0
    // still gives alpha 1 rather than 0. Roundness is held between 1 and 100, so 0 becomes 1 and
    // 500 becomes 100.
    for (Case const c : {Case{0, 0, 1, 1}, Case{50, 500, 128, 100}, Case{150, 40, 255, 40}, Case{100, 100, 255, 100}}) {
        EditOptions const options
            = edit_options(QColor(10, 20, 30), QColor(200, 210, 220, 90), 7, c.opacity, 33, true, true, canvas, c.roundness, 15.0);
        EXPECT_EQ(options.color, (EditColor{10, 20, 30, static_cast<std::uint8_t>(c.alpha)})) << c.opacity;
        // The opacity applies to the first colour alone; the second keeps its own alpha of 90.
        EXPECT_EQ(options.secondary_color, (EditColor{200, 210, 220, 90}));
        EXPECT_EQ(options.roundness, c.kept_roundness);
        EXPECT_EQ(options.size, 7);
        EXPECT_EQ(options.softness, 33);
        EXPECT_TRUE(options.fill);
        EXPECT_TRUE(options.lock_transparent);
        EXPECT_DOUBLE_EQ(options.angle, 15.0);
        EXPECT_FALSE(options.selection_bounds.has_value());
        EXPECT_TRUE(options.selection_rects.empty());
        EXPECT_FALSE(options.selection_contains);
        EXPECT_FALSE(options.selection_coverage);
        ASSERT_TRUE(options.progress_tick); // ticks the canvas's processing operation
        options.progress_tick();
    }
}

// Rectangles are cleared and filled at full strength: only a selection
// without partly selected pixels hands them over.
TEST(EditOptions, ASoftSelectionGivesBoundsAndCoverageButNoRectangles)
{
    test::test_application();
    Document document(40, 30, PixelFormat::rgba8());
    CanvasWidget canvas;
    canvas.set_document(&document);
    QImage half(10, 6, QImage::Format_Grayscale8);
    half.fill(128);
    QImage full(10, 6, QImage::Format_Grayscale8);
    full.fill(255);
    QRect const area(4, 5, 10, 6);
    struct Case {
        char const* selection;
        std::function<void()> select;
        std::vector<Rect> rects;
        float coverage;
    };
    // The cases run on one canvas, each selection replacing the one before. All cover the same
    // area and differ in strength: at 128 the rectangle list is empty and the coverage is 128 /
    // 255, about 0.5.
    Case const cases[] = {
        {"mask at 128", [&] { canvas.set_selection_from_mask(QRegion(area), area, half); }, {}, 128.0f / 255.0f},
        {"binary mask", [&] { canvas.set_selection_from_mask(QRegion(area), area, full); }, {Rect{4, 5, 10, 6}}, 1.0f},
        {"rectangle", [&] { canvas.set_selection_from_region(QRegion(area)); }, {Rect{4, 5, 10, 6}}, 1.0f},
    };
    for (Case const& c : cases) {
        c.select();
        EditOptions const options = edit_options(Qt::black, Qt::white, 5, 100, 0, false, false, canvas, 100, 0.0);
        ASSERT_TRUE(options.selection_bounds.has_value()) << c.selection;
        EXPECT_EQ(*options.selection_bounds, (Rect{4, 5, 10, 6})) << c.selection;
        EXPECT_EQ(options.selection_rects, c.rects) << c.selection;
        ASSERT_TRUE(options.selection_contains && options.selection_coverage) << c.selection;
        EXPECT_TRUE(options.selection_contains(6, 7)) << c.selection;
        EXPECT_FALSE(options.selection_contains(20, 7)) << c.selection;
        EXPECT_FLOAT_EQ(options.selection_coverage(6, 7), c.coverage) << c.selection;
        EXPECT_FLOAT_EQ(options.selection_coverage(2, 2), 0.0f) << c.selection;
    }
}

// An indexed document keeps only palette colours, the foreground and the
// background among them; a one-channel target takes any colour.
TEST(CanvasColors, AnIndexedDocumentStoresThePalettesColourWithTheAlphaKept)
{
    test::test_application();
    Document document(8, 8, PixelFormat::rgba8());
    Layer& layer = document.add_pixel_layer("Paint", PixelBuffer(8, 8, PixelFormat::rgba8()));
    LayerMask mask;
    mask.bounds = Rect{0, 0, 8, 8};
    mask.pixels = PixelBuffer(8, 8, PixelFormat::gray8());
    layer.set_mask(std::move(mask));
    document.set_active_layer(layer.id());
    CanvasWidget canvas;
    canvas.set_document(&document);
    struct Case {
        QColor given;
        QColor rgb_stored;
        QColor indexed_stored;
    };
    QColor const red(200, 40, 40);
    QColor const green(40, 160, 40);
    QColor const blue(40, 40, 180);
    // For opaque black the squared RGB distance is 28800 to green, 35600 to blue and 43200 to red,
    // so green is the nearest.
    Case const cases[] = {
        {QColor(230, 20, 20), QColor(230, 20, 20), red},
        {QColor(30, 150, 50, 90), QColor(30, 150, 50, 90), QColor(40, 160, 40, 90)},
        {QColor(40, 40, 180, 200), QColor(40, 40, 180, 200), QColor(40, 40, 180, 200)},
        {QColor(0, 0, 0, 0), QColor(0, 0, 0), green}, // transparent is made opaque first
        {QColor(20, 20, 170), QColor(20, 20, 170), blue},
    };
    auto argb = [](QColor color) { return color.name(QColor::HexArgb).toStdString(); };
    // Both colours follow the same rule.
    auto stored = [&](QColor given) {
        canvas.set_primary_color(given);
        canvas.set_secondary_color(given);
        EXPECT_EQ(argb(canvas.primary_color()), argb(canvas.secondary_color())) << argb(given);
        return argb(canvas.primary_color());
    };
    for (Case const& c : cases) {
        EXPECT_EQ(stored(c.given), argb(c.rgb_stored)) << "RGB document, " << argb(c.given);
    }
    // The palette is set while the canvas is already bound, so the setters must look it up at the
    // call and not when the document is bound.
    document.palette_editing() = PaletteEditing{{RgbColor{200, 40, 40}, RgbColor{40, 160, 40}, RgbColor{40, 40, 180}}, 128, 1};
    for (Case const& c : cases) {
        EXPECT_EQ(stored(c.given), argb(c.indexed_stored)) << "indexed, " << argb(c.given);
    }
    // The document is still indexed here: the switch of edit target alone lifts the palette rule.
    canvas.set_layer_edit_target(LayerEditTarget::LayerMask);
    ASSERT_TRUE(canvas.editing_layer_mask());
    for (Case const& c : cases) {
        EXPECT_EQ(stored(c.given), argb(c.rgb_stored)) << "layer mask, " << argb(c.given);
    }
}

TEST(CanvasPixelHelpers, MaskValuesAndBlends)
{
    struct Case {
        QColor colour;
        int value;
    };
    // The values fit weights of 30, 59 and 11 percent with the fraction dropped: 76.5, 150.45 and
    // 28.05 become 76, 150 and 28.
    for (Case const c : {Case{Qt::red, 76}, Case{Qt::green, 150}, Case{Qt::blue, 28}, Case{Qt::white, 255}, Case{Qt::black, 0}}) {
        EXPECT_EQ(mask_value_from_color(c.colour), c.value) << c.colour.name().toStdString();
    }
    // Half of 255 is 127.5 and rounds up to 128. Amounts outside 0 to 1 are clamped, so -1 gives
    // the first value and 7 the second.
    EXPECT_EQ(blend_mask_value(0, 255, 0.5f), 128);
    EXPECT_EQ(blend_mask_value(100, 200, -1.0f), 100);
    EXPECT_EQ(blend_mask_value(100, 200, 7.0f), 200);
    // Y fills the upper 32 bits and x the lower 32 as an unsigned number. The sign of -1 must not
    // spread into the y half, or different pixels would share a key.
    EXPECT_EQ(stroke_pixel_key(-1, 2), (std::uint64_t{2} << 32) | 0xffffffffu);
    // Both corners belong to the rectangle, so equal points make 1 x 1 and (9, 1) to (2, 4) makes
    // 8 x 4.
    EXPECT_EQ(normalized_rect(QPoint(5, 5), QPoint(5, 5)), QRect(5, 5, 1, 1));
    EXPECT_EQ(normalized_rect(QPoint(9, 1), QPoint(2, 4)), QRect(QPoint(2, 1), QPoint(9, 4)));
}

TEST(CanvasPixelHelpers, RegionFromMaskKeepsRunsInsideTheBox)
{
    std::vector<std::uint8_t> const row = {0, 1, 1, 0, 1};
    // After width and height come left, top, right and bottom, all inclusive. The set pixels 1, 2
    // and 4 become one run of 2 and one of 1.
    QRegion const region = region_from_mask(row, 5, 1, 0, 0, 4, 0);
    EXPECT_EQ(region, QRegion(QRect(1, 0, 2, 1)) + QRegion(QRect(4, 0, 1, 1)));
    // The box limits the scan and is clamped into the mask.
    EXPECT_EQ(region_from_mask(row, 5, 1, 2, -3, 99, 9), QRegion(QRect(2, 0, 1, 1)) + QRegion(QRect(4, 0, 1, 1)));
    // Left 3 past right 2 makes an empty box. A mask without data and a width of 0 give an empty
    // region as well.
    EXPECT_TRUE(region_from_mask(row, 5, 1, 3, 0, 2, 0).isEmpty());
    EXPECT_TRUE(region_from_mask({}, 5, 1, 0, 0, 4, 0).isEmpty());
    EXPECT_TRUE(region_from_mask(row, 0, 1, 0, 0, 4, 0).isEmpty());
}

TEST(CanvasPixelHelpers, HardMasksAndFeathering)
{
    // The box comes with its corners reversed and is put in order, to x and y from 1 to 3. Mask
    // pixels count from the box's corner, so region pixels (2, 2) and (3, 2) appear at (1, 1) and
    // (2, 1).
    QImage const mask = hard_mask_from_region(QRegion(QRect(2, 2, 2, 1)), QRect(QPoint(3, 1), QPoint(1, 3)));
    ASSERT_EQ(mask.size(), QSize(3, 3));
    EXPECT_EQ(mask.pixelColor(1, 1).red(), 255);
    EXPECT_EQ(mask.pixelColor(2, 1).red(), 255);
    EXPECT_EQ(mask.pixelColor(0, 1).red(), 0);
    EXPECT_TRUE(hard_mask_from_region(QRegion(), QRect(0, 0, 4, 4)).isNull());

    struct Padding {
        int radius;
        int padding;
    };
    // The values fit 3 x max(1, radius / 2) + 1 with whole division: 1 gives 4, 10 gives 16 and
    // 250 gives 376. A radius of 1000 gives no more than 250 does, and 0 or less gives no padding.
    for (Padding const p : {Padding{-5, 0}, Padding{0, 0}, Padding{1, 4}, Padding{10, 16}, Padding{250, 376}, Padding{1000, 376}}) {
        EXPECT_EQ(feather_mask_padding(p.radius), p.padding) << p.radius;
    }
    // 255, 85, 28, 9, 3, 1, 0 after each box filter: the border counts as black.
    QImage white(1, 1, QImage::Format_Grayscale8);
    white.fill(255);
    EXPECT_EQ(feather_blur_mask(white, 1).constScanLine(0)[0], 0);
    EXPECT_EQ(feather_blur_mask(white, 0).constScanLine(0)[0], 255);
    // A large white field keeps its middle and fades at the edge.
    QImage field(60, 60, QImage::Format_Grayscale8);
    field.fill(255);
    // The middle is 30 pixels from the border, beyond the blur's reach. The corner has black on
    // two sides, so it drops below 64, about a quarter of 255.
    QImage const blurred = feather_blur_mask(field, 6);
    EXPECT_EQ(blurred.constScanLine(30)[30], 255);
    EXPECT_LT(blurred.constScanLine(0)[0], 64);
}

TEST(CanvasPixelHelpers, ToolPredicatesAndClampedPoints)
{
    EXPECT_TRUE(tool_uses_alt_left_for_color_pick(CanvasTool::Fill));
    EXPECT_FALSE(tool_uses_alt_left_for_color_pick(CanvasTool::CloneStamp));
    EXPECT_TRUE(tool_supports_brush_adjust_drag(CanvasTool::Ellipse));
    EXPECT_FALSE(tool_supports_brush_adjust_drag(CanvasTool::Fill));
    Document const document(10, 1, PixelFormat::rgba8());
    // A 10 x 1 document has x from 0 to 9 and the single row 0, and each coordinate is clamped on
    // its own.
    EXPECT_EQ(clamped_document_point(document, QPoint(-4, 7)), QPoint(0, 0));
    EXPECT_EQ(clamped_document_point(document, QPoint(40, -7)), QPoint(9, 0));
}

} // namespace

namespace {

TEST(CanvasColours, TransparentColoursTurnOpaqueAndShortStopListsKeepTheGradient)
{
    using namespace velmor;
    using namespace velmor::ui;
    test::test_application();
    CanvasWidget canvas;
    canvas.set_primary_color(QColor(10, 20, 30, 0));
    EXPECT_EQ(canvas.primary_color(), QColor(10, 20, 30, 255));
    canvas.set_secondary_color(QColor(200, 100, 0));
    std::vector<GradientStop> const pair = canvas.effective_gradient_stops();
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].color, (EditColor{10, 20, 30, 255}));
    EXPECT_EQ(pair[1].color, (EditColor{200, 100, 0, 255}));

    // The stop at -1 moves to 0 and sorts before the one at 0.9, so the colour listed second comes
    // out in front.
    std::vector<GradientStop> const custom = {GradientStop{0.9f, EditColor{1, 1, 1, 255}}, GradientStop{-1.0f, EditColor{2, 2, 2, 255}}};
    canvas.set_gradient_stops(custom);
    EXPECT_EQ(canvas.effective_gradient_stops().front().color, (EditColor{2, 2, 2, 255})); // sorted and clamped
    canvas.set_gradient_stops(std::vector<GradientStop>{GradientStop{0.5f, EditColor{9, 9, 9, 255}}});
    EXPECT_EQ(canvas.effective_gradient_stops().front().color, (EditColor{2, 2, 2, 255})); // one stop keeps the list
    // Passing no list drops the custom stops, and the gradient again starts from the primary
    // colour.
    canvas.set_gradient_stops(std::nullopt);
    EXPECT_EQ(canvas.effective_gradient_stops().front().color, (EditColor{10, 20, 30, 255}));
}

} // namespace
