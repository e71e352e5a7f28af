/*
 * Checks that scale held in a text layer's affine transform is moved into its font sizes, so that
 * the text is typeset at its final size. The early tests work on metadata: one function scales a
 * runs string, another rewrites a layer's metadata and returns the transform that is left. The
 * later ones go through the full re-rendering, first directly on a layer and then by layer id
 * through a document callback. Tests that touch a layer first take the shared text font and hold
 * it until they end.
 */
#include "ui/text/text_transform_rerender.h"

#include "core/model/layer_metadata_flags.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_layer_rendering.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Extra entries are written after the defaults, so a repeated key replaces the default: a case can
// turn size 36 into 4000 or name another font.
Layer rerender_layer(std::initializer_list<std::pair<char const*, std::string>> extra = {})
{
    Layer layer = text_test::text_layer_with({{"velmor.text", "Scaled"}, {"velmor.text.font", "DejaVu Sans"},
        {"velmor.text.size", "36"}, {"velmor.text.raster_status", "velmor_raster"}});
    for (auto const& [key, value] : extra) {
        layer.metadata()[key] = value;
    }
    return layer;
}

TEST(TextTransformRerender, TheVerticalScaleMovesIntoTheSizes)
{
    // Must stay a named local: its end of life puts the application font back, so a temporary
    // would drop the 12 px font before the layer is built.
    auto const text_font = text_test::use_text_test_application();
    Layer layer = rerender_layer({{"velmor.text.runs", "v1\n0\t6\t12\t0\t0\t#000000\tDejaVu%20Sans"},
        {"velmor.text.source_block", "TySh"}});
    // Qt applies the last call first, so the text is scaled, then rotated, then moved. The second
    // matrix row is 2.5 * (-sin 10, cos 10) in degrees, whose length is the vertical scale 2.5 at
    // any rotation; size 36 becomes 90 and the run's 12 becomes 30.
    QTransform const scaled = QTransform::fromTranslate(40, 30).rotate(10).scale(2.5, 2.5);
    QTransform const remaining = bake_text_transform_scale(layer, scaled);
    EXPECT_EQ(layer.metadata().at("velmor.text.size"), "90");
    EXPECT_NEAR(std::hypot(remaining.m21(), remaining.m22()), 1.0, 1e-12);
    EXPECT_NEAR(std::hypot(remaining.m11(), remaining.m12()), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(remaining.dx(), scaled.dx());
    EXPECT_DOUBLE_EQ(remaining.dy(), scaled.dy());
    EXPECT_EQ(layer.metadata().at("velmor.text.runs"), "v1\n0\t6\t30\t0\t0\t#000000\tDejaVu%20Sans");
    EXPECT_FALSE(layer.metadata().at("velmor.text.html").empty());
    EXPECT_FALSE(layer.metadata().contains("velmor.text.source_block"));
    // The stored transform must be the returned one, without the 2.5, or a later rendering would
    // scale the text twice. The tolerance is wider than above because the value has been through
    // text.
    auto const stored = parse_layer_affine_transform(layer.metadata().at("velmor.text.transform"));
    ASSERT_TRUE(stored);
    EXPECT_NEAR((*stored)[3], remaining.m22(), 1e-9);
}

TEST(TextTransformRerender, ScalesThatLeaveTheSizeBakeNothing)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* name;
        QTransform placement;
    };
    // 36 * 1.001 is 36.036, too small a change to bake; a height scale of 0.001 would leave a size
    // of 0.036; a NaN gives no usable scale.
    Case const cases[] = {
        {"1.001", QTransform::fromScale(1.001, 1.001)},
        {"flattened", QTransform::fromScale(1, 0.001)},
        {"not finite", QTransform(1, 0, 0, std::nan(""), 0, 0)},
    };
    for (Case const& c : cases) {
        Layer layer = rerender_layer();
        LayerMetadata const before = layer.metadata();
        QTransform const remaining = bake_text_transform_scale(layer, c.placement);
        EXPECT_EQ(layer.metadata(), before) << c.name;
        // Only m11 is compared: it is finite in the three placements, whereas the NaN in m22 would
        // not equal itself.
        EXPECT_EQ(remaining.m11(), c.placement.m11()) << c.name;
    }
    // Box text is left alone even at a plain scale of 3.
    Layer box = rerender_layer({{"velmor.text.flow", "box"}});
    LayerMetadata const before = box.metadata();
    bake_text_transform_scale(box, QTransform::fromScale(3, 3));
    EXPECT_EQ(box.metadata(), before);
}

TEST(TextTransformRerender, RunSizesAndLeadingsScaleByTheirVersion)
{
    struct Case {
        char const* runs;
        double factor;
        char const* scaled;
    };
    // The third field of a run is its size and, in v2, the eighth is the leading, which scales
    // too. A scaled size ends between 1 and 8192: 4000 * 3 would be 12000 and 0.2 * 2 would be
    // 0.4. The word auto, a size that is no number and the huge 99999999999 come back as they were
    // written.
    Case const cases[] = {
        {"v1\n0\t3\t12\t0\t0\t#000000\tA", 2.5, "v1\n0\t3\t30\t0\t0\t#000000\tA"},
        {"v3\n0\t3\t12.5\t0\t0\t#000000\tA\tauto\t0\t1\t1", 2.5, "v3\n0\t3\t31.25\t0\t0\t#000000\tA\tauto\t0\t1\t1"},
        {"v2\n0\t3\t12\t0\t0\t#000000\tA\t14.5", 2.0, "v2\n0\t3\t24\t0\t0\t#000000\tA\t29"},
        {"v2\n0\t3\t12\t0\t0\t#000000\tA\tauto", 2.0, "v2\n0\t3\t24\t0\t0\t#000000\tA\tauto"},
        {"v1\n0\t3\t4000\t0\t0\t#000000\tA", 3.0, "v1\n0\t3\t8192\t0\t0\t#000000\tA"},
        {"v1\n0\t3\tbig\t0\t0\t#000000\tA", 3.0, "v1\n0\t3\tbig\t0\t0\t#000000\tA"},
        {"v1\n0\t3\t99999999999\t0\t0\t#000000\tA", 3.0, "v1\n0\t3\t99999999999\t0\t0\t#000000\tA"},
        {"v3\n0\t3\t0.2\t0\t0\t#000000\tA", 2.0, "v3\n0\t3\t1\t0\t0\t#000000\tA"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(scale_text_run_sizes(QString::fromLatin1(c.runs), c.factor), QString::fromLatin1(c.scaled)) << c.runs;
    }
}

TEST(TextTransformRerender, TheBakedSizeIsHeldAt8192)
{
    auto const text_font = text_test::use_text_test_application();
    Layer layer = rerender_layer({{"velmor.text.size", "4000"}});
    // 4000 * 3 would be 12000, so the size takes only 8192 / 4000 = 2.048 of the scale. The
    // transform keeps the other 1.46484375, and the two still multiply to 3.
    QTransform const remaining = bake_text_transform_scale(layer, QTransform::fromScale(3, 3));
    EXPECT_EQ(layer.metadata().at("velmor.text.size"), "8192");
    EXPECT_DOUBLE_EQ(remaining.m22(), 3.0 / (8192.0 / 4000.0));
}

TEST(TextTransformRerender, ThoseThatKeepTheResampledPixelsRefuse)
{
    auto const text_font = text_test::use_text_test_application();
    struct Case {
        char const* name;
        std::initializer_list<std::pair<char const*, std::string>> metadata;
    };
    // Apart from the first, each case carries a scale of 2, so a refusal cannot be put down to a
    // lack of scale. In the last one the layer's own font is DejaVu Sans and only the run names a
    // missing family.
    Case const cases[] = {
        {"no transform", {}},
        {"box text", {{"velmor.text.flow", "box"}, {"velmor.text.transform", "2 0 0 2 0 0"}}},
        {"warped imported text",
            {{"velmor.text.warp", "warpArc Hrzn 50 0 0 0 0 0 0 0"}, {"velmor.psd.text.transform", "2 0 0 2 0 0"}}},
        {"imported text in a missing font",
            {{"velmor.text.font", "Gone Sans"}, {"velmor.psd.text.transform", "2 0 0 2 0 0"},
                {"velmor.psd.text.bounding_box", "0 0 100 40"}}},
        {"imported text in the placeholder family",
            {{"velmor.text.font", "PSD Text"}, {"velmor.psd.text.transform", "2 0 0 2 0 0"},
                {"velmor.psd.text.bounding_box", "0 0 100 40"}}},
        {"imported text with a missing run font",
            {{"velmor.psd.text.transform", "2 0 0 2 0 0"}, {"velmor.psd.text.bounding_box", "0 0 100 40"},
                {"velmor.text.runs", "v1\n0\t6\t36\t0\t0\t#000000\tGone%20Serif"}}},
    };
    for (Case const& c : cases) {
        Layer layer = rerender_layer(c.metadata);
        Layer const before = layer;
        EXPECT_FALSE(render_text_layer_after_transform(layer)) << c.name;
        EXPECT_EQ(layer.bounds(), before.bounds()) << c.name;
    }
    // A transform alone is not enough: this layer is built without the entries that rerender_layer
    // passes.
    Layer plain = text_test::text_layer_with({{"velmor.text.transform", "2 0 0 2 0 0"}});
    EXPECT_FALSE(render_text_layer_after_transform(plain));
}

TEST(TextTransformRerender, PointWarpedAndImportedTextAreTypesetAfresh)
{
    auto const text_font = text_test::use_text_test_application();
    // 36 * 2 is 72, and the ink must not start left of the translation of 100.
    Layer point = rerender_layer({{"velmor.text.transform", "2 0 0 2 100 50"}});
    ASSERT_TRUE(render_text_layer_after_transform(point));
    EXPECT_EQ(point.metadata().at("velmor.text.size"), "72");
    EXPECT_GE(point.bounds().x, 100);
    EXPECT_GT(point.bounds().height, 40);

    // The stored warp starts with a box and a baseline that do not fit this text, so values left
    // over from it would be noticed. 36 * 1.5 gives the 54.
    Layer warped = rerender_layer({{"velmor.text.transform", "1.5 0 0 1.5 10 10"},
        {"velmor.text.warp", "warpArc Hrzn 40 0 0 0 0 500 400 30"}});
    ASSERT_TRUE(render_text_layer_after_transform(warped));
    auto const warp = text_warp_from_layer(warped);
    ASSERT_TRUE(warp);
    // The box and the first baseline are the new rendering's.
    EXPECT_LT(warp->right, 500.0);
    EXPECT_GT(warp->baseline, 30.0);
    EXPECT_EQ(warped.metadata().at("velmor.text.size"), "54");

    // No velmor.text.transform is set here, so the placement comes from the imported keys. A layer
    // with the same keys is refused above when its font is missing.
    Layer imported = rerender_layer({{"velmor.text.raster_status", "psd_raster_preview"},
        {"velmor.psd.text.transform", "0.9 0.1 -0.1 0.9 200 100"}, {"velmor.psd.text.bounding_box", "0 -30 120 8"}});
    ASSERT_TRUE(render_text_layer_after_transform(imported));
    EXPECT_GT(text_test::inked_pixel_count(imported.pixels()), 200);
}

TEST(TextTransformRerender, TheWindowsCallbackFindsTheLayerInTheCanvasDocument)
{
    auto const text_font = text_test::use_text_test_application();
    Document document(400, 300, PixelFormat::rgba8());
    Layer layer = rerender_layer({{"velmor.text.transform", "2 0 0 2 10 10"}});
    document.add_layer(layer);
    TextLayerServices services;
    // The canvas pointer is ignored, which is why the calls below can pass null. The callback
    // refers to the local document, which must outlive its use.
    services.document_for_canvas = [&](CanvasWidget const*) { return &document; };
    TextLayerRendering const rendering(services);
    EXPECT_TRUE(rendering.render_transformed_text_layer(nullptr, layer.id()));
    // Read back from the document: the local layer only lends its id.
    EXPECT_EQ(document.find_layer(layer.id())->metadata().at("velmor.text.size"), "72");
    EXPECT_FALSE(rendering.render_transformed_text_layer(nullptr, 999));
    // With no callback set there is no document to search, and the answer is false, as for the
    // unknown id 999.
    TextLayerRendering const detached{TextLayerServices{}};
    EXPECT_FALSE(detached.render_transformed_text_layer(nullptr, layer.id()));
}

} // namespace
