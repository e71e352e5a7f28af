/*
 * Checks the geometry worked out from a text layer's metadata strings and its pixels: parsed
 * rectangles, visible ink, box growth, the alignment of imported transforms and the cropped
 * raster. Most tests build a layer by hand, with ink at known coordinates or metadata with round
 * numbers, so the expected results can be computed on paper. Transforms are six numbers a b c d e
 * f, mapping (x, y) to (a*x + c*y + e, b*x + d*y + f). The last test renders real text and
 * compares the cropped result with an uncropped rendering.
 */
#include "ui/text/text_layer_geometry.h"

#include "tests/ui/text/text_test_support.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_rasterizer.h"
#include "ui/text/text_run_strings.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// An RGBA8 buffer with one opaque rectangle.
PixelBuffer geometry_ink(int width, int height, Rect ink)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    // The alpha outside the rectangle has to be zero, because the visible bounds are found from
    // alpha. The loops do not clip, so the ink must lie inside the buffer.
    pixels.clear(0);
    for (int y = ink.y; y < ink.y + ink.height; ++y) {
        for (int x = ink.x; x < ink.x + ink.width; ++x) {
            pixels.pixel(x, y)[3] = 255;
        }
    }
    return pixels;
}

TEST(TextLayerGeometry, NumbersAndRectanglesFromMetadata)
{
    // Parsing stops at the first word that is no number and keeps what came before, so the 4 is
    // lost too.
    EXPECT_EQ(parse_number_list("1 2 word 4"), (std::vector<double>{1, 2}));
    EXPECT_EQ(parse_number_list(" -1.5e1\t3 "), (std::vector<double>{-15, 3}));
    EXPECT_TRUE(parse_number_list("").empty());
    struct Case {
        char const* value;
        std::optional<QRectF> rect;
    };
    // The four numbers are left, top, right, bottom: 110 - 10 gives width 100 and 70 - 20 gives
    // height 50. A fifth number is ignored. An empty or reversed rectangle is refused, not turned
    // round.
    Case const cases[] = {
        {"10 20 110 70", QRectF(10, 20, 100, 50)},
        {"10 20 110 70 99", QRectF(10, 20, 100, 50)},
        {"10 20 10 70", std::nullopt},
        {"110 20 10 70", std::nullopt},
        {"10 20 110", std::nullopt},
        {"a b c d", std::nullopt},
    };
    for (Case const& c : cases) {
        Layer const layer = text_test::text_layer_with({{"velmor.psd.text.bounding_box", c.value}});
        EXPECT_EQ(psd_text_rect_from_metadata(layer, "velmor.psd.text.bounding_box"), c.rect) << c.value;
    }
    // Here a negative extent is turned round: x 10 with width -4 becomes x 6 with width 4. A zero
    // or infinite extent gives no rectangle.
    EXPECT_EQ(normalized_finite_rect(10, 10, -4, 5), QRectF(6, 10, 4, 5));
    EXPECT_FALSE(normalized_finite_rect(0, 0, 0, 5));
    EXPECT_FALSE(normalized_finite_rect(0, 0, INFINITY, 5));

    // This transform maps (x, y) to (100 - y, 50 + x), so the 20 x 10 box becomes 10 wide and 20
    // high with its left edge at 90.
    Layer const rotated = text_test::text_layer_with(
        {{"velmor.psd.text.transform", "0 1 -1 0 100 50"}, {"velmor.psd.text.bounding_box", "0 0 20 10"}});
    EXPECT_EQ(psd_text_rect_in_document(rotated, "velmor.psd.text.bounding_box"), QRectF(90, 50, 10, 20));
}

TEST(TextLayerGeometry, RectanglesExceedOnlyBeyondHalfAPixel)
{
    QRectF const box(0, 0, 100, 50);
    // Each edge has its own half pixel of tolerance: the right edge lies at 100.5 and the bottom
    // at 50.5, exactly on the limit.
    EXPECT_FALSE(rect_exceeds_rect(QRectF(-0.5, -0.5, 101, 51), box));
    EXPECT_TRUE(rect_exceeds_rect(QRectF(-0.6, 0, 10, 10), box));
    EXPECT_TRUE(rect_exceeds_rect(QRectF(0, 0, 100, 50.6), box));
    // Has to be normalized first: the rectangle spans 99 to 101, but read raw its right edge would
    // be 99 and pass.
    EXPECT_TRUE(rect_exceeds_rect(QRectF(101, 0, -2, 10), box));
}

TEST(TextLayerGeometry, VisibleTextAndTheImportedFrame)
{
    auto const text_font = text_test::use_text_test_application();
    Layer layer(3, "Text", geometry_ink(40, 30, Rect{5, 6, 10, 4}));
    layer.set_bounds(Rect{100, 200, 40, 30});
    layer.metadata()["velmor.psd.text.transform"] = "1 0 0 1 10 20";
    layer.metadata()["velmor.psd.text.bounding_box"] = "0 0 30 12";
    layer.metadata()["velmor.psd.text.box_bounds"] = "5 5 25 15";
    // The ink's offset in the buffer is added to the layer's position: 100 + 5 and 200 + 6.
    EXPECT_EQ(text_layer_visible_origin(layer), QPointF(105, 206));
    EXPECT_EQ(text_layer_visible_document_rect(layer), QRectF(105, 206, 10, 4));
    // The bounding box and the box bounds together span 0 to 30 by 0 to 15. Seen from the box's
    // own corner (5, 5), that area starts at (-5, -5).
    EXPECT_EQ(psd_text_frame_rect(layer), QRectF(-5, -5, 30, 15));
    // Without pixels there is no visible origin, and the visible rectangle falls back to the
    // bounding box moved by the transform's (10, 20).
    layer.set_pixels(PixelBuffer());
    EXPECT_FALSE(text_layer_visible_origin(layer));
    EXPECT_EQ(text_layer_visible_document_rect(layer), QRectF(10, 20, 30, 12));
}

TEST(TextLayerGeometry, AnOwnRenderingBeyondItsBoxGrowsTheBox)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* name;
        char const* transform;
        Rect ink; // in the layer's 200 x 100 buffer at (0, 0)
        std::optional<QRectF> box;
    };
    // The ink is taken back through the transform and compared with the 60 x 40 box, again with
    // half a pixel of tolerance. Scaled down, 40 x 10 ink becomes 80 x 20 in text space, and
    // joined with the box gives 80 x 40. The flattened transform is too close to singular to undo,
    // so its 61-pixel ink grows nothing.
    Case const cases[] = {
        {"inside", "1 0 0 1 0 0", Rect{0, 0, 60, 40}, std::nullopt},
        {"half a pixel out", "1 0 0 1 -0.5 0", Rect{0, 0, 60, 40}, std::nullopt},
        {"a pixel out", "1 0 0 1 0 0", Rect{0, 0, 61, 40}, QRectF(0, 0, 61, 40)},
        {"scaled down", "0.5 0 0 0.5 0 0", Rect{0, 0, 40, 10}, QRectF(0, 0, 80, 40)},
        {"flattened", "1 0 0 0.0000001 0 0", Rect{0, 0, 61, 40}, std::nullopt},
    };
    for (Case const& c : cases) {
        Layer layer(3, "Text", geometry_ink(200, 100, c.ink));
        layer.metadata()["velmor.text"] = "x";
        layer.metadata()["velmor.text.raster_status"] = "velmor_raster";
        layer.metadata()["velmor.text.transform"] = c.transform;
        EXPECT_EQ(expanded_text_box_for_raster(layer, 60, 40), c.box) << c.name;
        // The same ink under another raster status must leave the box alone: growth applies to the
        // program's own renderings.
        layer.metadata()["velmor.text.raster_status"] = "psd_raster_preview";
        EXPECT_FALSE(expanded_text_box_for_raster(layer, 60, 40)) << c.name;
    }
}

TEST(TextLayerGeometry, AnImportedTransformLinesTheFreshRenderingUpWithItsBoundingBox)
{
    auto const text_font = text_test::use_text_test_application();
    // This ink spans x 2 to 52 and y 5 to 25, while the bounding box below spans x 10 to 70 and y
    // 4 to 34. The cases' sx and sy are the differences between matching edges or centres.
    PixelBuffer const fresh = geometry_ink(100, 40, Rect{2, 5, 50, 20});
    struct Case {
        char const* name;
        char const* transform;
        char const* paragraphs;
        double sx;
        double sy;
    };
    Case const cases[] = {
        // The top corners map highest: tops align.
        {"upright scaled", "2 0 0 2 10 20", "v1\n0\t1\tleft", 10 - 2, 4 - 5},
        {"centred", "2 0 0 2 10 20", "v1\n0\t1\tcenter", (10 + 0.5 * 60) - (2 + 0.5 * 50), 4 - 5},
        {"right aligned", "2 0 0 2 10 20", "v1\n0\t1\tright", (10 + 60) - (2 + 50), 4 - 5},
        // Turned upside down the bottom corners map highest: bottoms align.
        {"upside down", "-1 0 0 -1 10 20", "v1\n0\t1\tleft", 10 - 2, 34 - 25},
    };
    for (Case const& c : cases) {
        Layer const layer = text_test::text_layer_with({{"velmor.text", "x"},
            {"velmor.psd.text.transform", c.transform}, {"velmor.psd.text.bounding_box", "10 4 70 34"},
            {"velmor.text.paragraph_runs", c.paragraphs}});
        auto const t = parse_number_list(c.transform);
        auto const aligned =
            aligned_psd_text_transform(layer, fresh, false, text_layer_paragraph_anchor(layer));
        ASSERT_TRUE(aligned) << c.name;
        // The shift is measured in text space, so it passes through the linear part before it is
        // added to the translation. For "upright scaled", sx 8 and sy -1 move (10, 20) to (10 +
        // 2*8, 20 - 2*1) = (26, 18).
        EXPECT_DOUBLE_EQ((*aligned)[4], t[4] + t[0] * c.sx + t[2] * c.sy) << c.name;
        EXPECT_DOUBLE_EQ((*aligned)[5], t[5] + t[1] * c.sx + t[3] * c.sy) << c.name;
        EXPECT_FALSE(aligned_psd_text_transform(layer, fresh, true, 0.0)) << c.name;
        EXPECT_FALSE(aligned_psd_text_transform(layer, PixelBuffer(), false, 0.0)) << c.name;
    }
    // A plain translation is left as it is: no aligned transform and no rendered preview.
    Layer const translated = text_test::text_layer_with({{"velmor.text", "x"},
        {"velmor.psd.text.transform", "1 0 0 1 30 40"}, {"velmor.psd.text.bounding_box", "10 4 70 34"}});
    EXPECT_FALSE(aligned_psd_text_transform(translated, fresh, false, 0.0));
    EXPECT_FALSE(text_layer_needs_rendered_preview(translated));
}

TEST(TextLayerGeometry, ARotatedBoxPicksTheCornerThatMapsHighestThenLeftmost)
{
    auto const text_font = text_test::use_text_test_application();
    PixelBuffer const fresh = geometry_ink(100, 40, Rect{0, 0, 50, 20});
    // A quarter turn: (x, y) -> (-y, x). Corners of (10, 4)-(70, 34) map to
    // (-4, 10), (-4, 70), (-34, 70), (-34, 10): the top-left and the
    // bottom-left tie at y 10 and the bottom-left lies further left.
    Layer const layer = text_test::text_layer_with({{"velmor.text", "x"},
        {"velmor.psd.text.transform", "0 1 -1 0 0 0"}, {"velmor.psd.text.bounding_box", "10 4 70 34"}});
    auto const aligned = aligned_psd_text_transform(layer, fresh, false, 0.0);
    ASSERT_TRUE(aligned);
    double const sx = 10 - 0;
    double const sy = 34 - 20; // bottoms align
    // With x and y swapped by the turn, the vertical shift of 14 lands in the x translation as -14
    // and the horizontal shift of 10 in y.
    EXPECT_DOUBLE_EQ((*aligned)[4], -sy);
    EXPECT_DOUBLE_EQ((*aligned)[5], sx);
}

TEST(TextLayerGeometry, BlendingStylesAndShapeChangesNeedARenderedPreview)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* name;
        std::function<void(Layer&)> change;
        bool needed;
    };
    // The smallest departure from full opacity or fill counts, as 0.99 shows. Moving the layer
    // does not, because a translation leaves the glyph shapes alone.
    Case const cases[] = {
        {"plain", [](Layer&) {}, false},
        {"half opacity", [](Layer& l) { l.set_opacity(0.5f); }, true},
        {"fill", [](Layer& l) { l.set_fill_opacity(0.99f); }, true},
        {"multiply", [](Layer& l) { l.set_blend_mode(BlendMode::multiply); }, true},
        {"rotated", [](Layer& l) { l.metadata()["velmor.text.transform"] = "0 1 -1 0 0 0"; }, true},
        {"malformed own, imported rotated",
            [](Layer& l) {
                // An unreadable own transform does not hide the imported one here, so the rotation
                // still counts. text_layer_transform() differs: a malformed own key gives it no
                // transform at all.
                l.metadata()["velmor.text.transform"] = "junk";
                l.metadata()["velmor.psd.text.transform"] = "0 1 -1 0 0 0";
            },
            true},
        {"translated", [](Layer& l) { l.metadata()["velmor.text.transform"] = "1 0 0 1 40 -3"; }, false},
    };
    for (Case const& c : cases) {
        Layer layer = text_test::text_layer_with({{"velmor.text", "x"}});
        c.change(layer);
        EXPECT_EQ(text_layer_needs_rendered_preview(layer), c.needed) << c.name;
    }
}

TEST(TextLayerGeometry, PointTextUnderATransformIsCroppedToItsInk)
{
    auto const text_font = text_test::use_text_test_application();
    Layer layer = text_test::text_layer_with({{"velmor.text", "Ink"}, {"velmor.text.font", "DejaVu Sans"},
        {"velmor.text.size", "30"}});
    // QTransform applies the later call first: points are turned by 30 degrees, then moved by the
    // fractional offset.
    QTransform const placement = QTransform::fromTranslate(10.5, 20.25).rotate(30);
    auto const raster = render_point_text_with_transform(layer, placement);
    ASSERT_TRUE(raster);
    auto const ink = visible_alpha_local_bounds(raster->pixels);
    ASSERT_TRUE(ink);
    // Ink that starts at (0, 0) and fills the whole buffer means no transparent row or column is
    // left at the edges.
    EXPECT_EQ(*ink, Rect::from_size(raster->width, raster->height));
    EXPECT_EQ(raster->pixels.width(), raster->width);

    auto const data = text_layer_data_from_layer(layer);
    // The uncropped rendering serves as the reference. Cropping must move the origin by what it
    // cut off: if the whole began at x 4 with its ink 3 pixels in, the raster would have to sit at
    // x 7.
    RenderedTextPixels const whole = render_text_layer_pixels(
        *data, data->color, data->layout_width, {}, {}, std::nullopt, 1.0, 1.0, placement);
    auto const whole_ink = visible_alpha_local_bounds(whole.pixels);
    ASSERT_TRUE(whole_ink);
    EXPECT_EQ(raster->x, int(whole.rect.x()) + whole_ink->x);
    EXPECT_EQ(raster->y, int(whole.rect.y()) + whole_ink->y);

    // Box text is refused by this route, even with the same placement.
    layer.metadata()["velmor.text.flow"] = "box";
    EXPECT_FALSE(render_point_text_with_transform(layer, placement));
}

} // namespace
