// The warp's drag preview and background, wherever the warped layer lies in
// the tree, against the plain recipe: resample the source through the
// preview grid and render the whole document with the layer's pixels
// replaced (or hidden), with alpha as the canvas shows the document over
// the checkerboard.
#include "ui/canvas/canvas_widget.h"

#include "core/warp/warp_surface_grid.h"
#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"
#include "tests/render/layered_test_document.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/transform/transform_test_canvas.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A masked multiply layer, a group holding a screen layer, the layer to warp
// (or not) and a levels adjustment and an overlay layer above.
Document warp_document(bool layers_above)
{
    Document document(140, 110, PixelFormat::rgba8());
    document.add_layer(test::noise_layer(1, Rect{0, 0, 140, 110}, 3, BlendMode::normal, 60));
    Layer multiply = test::noise_layer(2, Rect{-4, 6, 130, 90}, 4, BlendMode::multiply);
    multiply.set_mask(test::ramp_mask(Rect{3, 2, 120, 100}));
    document.add_layer(std::move(multiply));
    document.add_layer(test::group_layer(3, BlendMode::pass_through,
        {test::noise_layer(4, Rect{10, 10, 90, 70}, 5, BlendMode::screen), test::noise_layer(5, Rect{20, 5, 60, 60}, 6, BlendMode::darken)}));
    Layer warped = test::noise_layer(6, Rect{25, 18, 70, 50}, 7, BlendMode::normal, 30);
    warped.set_name("warped");
    document.add_layer(std::move(warped));
    if (layers_above) {
        Layer levels = test::levels_layer(7, Rect{5, 5, 100, 90});
        levels.set_opacity(0.6f);
        document.add_layer(std::move(levels));
        document.add_layer(test::noise_layer(8, Rect{50, 40, 80, 60}, 8, BlendMode::overlay));
    }
    return document;
}

QImage recipe_preview(CanvasWidget const& canvas, Document const& document, std::uint64_t id,
    TransformInterpolation kernel)
{
    WarpState const& w = canvas.warp_state();
    std::optional<WarpSurfaceGrid> const grid = build_warp_surface_grid(
        w.mesh, canvas.warp_document_quad(), w.source_image.width(), w.source_image.height(), 16, 64);
    if (!grid) {
        return {};
    }
    ResampledImage const warped = resample_warped_rgba8(w.source_image, *grid, kernel);
    return qimage_from_document_rect_with_layer_pixels(document, QRect(0, 0, document.width(), document.height()),
        true, id, pixels_from_image_rgba(warped.image), warped.placement)
        .convertToFormat(QImage::Format_RGBA8888);
}

TEST(WarpPreviewBytes, PreviewAndBackgroundAreThePlainRendersWhereverTheLayerLies)
{
    QApplication& application = test::test_application();
    (void)application;
    struct Case {
        char const* name;
        bool layers_above;
        std::uint64_t layer;
    };
    Case const cases[] = {
        {"topmost", false, 6}, {"layers above", true, 6}, {"inside a group", true, 5}};
    for (Case const& c : cases) {
        for (TransformInterpolation kernel :
            {TransformInterpolation::NearestNeighbor, TransformInterpolation::Bilinear, TransformInterpolation::Bicubic}) {
            Document document = warp_document(c.layers_above);
            document.set_active_layer(c.layer);
            CanvasWidget canvas;
            QStringList statuses;
            QStringList labels;
            test::prepare_transform_canvas(canvas, document, QSize(300, 260), statuses, labels);
            canvas.set_transform_interpolation(kernel);
            canvas.set_selected_layer_ids({c.layer});
            ASSERT_TRUE(canvas.begin_warp_transform()) << c.name;
            EXPECT_EQ(canvas.warp_state().background_image,
                qimage_from_document_rect_with_hidden_layers(document, QRect(0, 0, 140, 110), true, {c.layer}))
                << c.name;
            for (int step = 0; step < 3; ++step) {
                QPointF const p = canvas.warp_handle_document_position(5);
                canvas.set_warp_handle_document_position(5, p + QPointF(step % 2 ? -13.5 : 9.25, 6.75));
                QImage const preview = canvas.warp_state().preview_image;
                ASSERT_FALSE(preview.isNull()) << c.name;
                EXPECT_EQ(preview, recipe_preview(canvas, document, c.layer, kernel))
                    << c.name << " step " << step << " kernel " << static_cast<int>(kernel);
            }
            canvas.set_warp_handle_document_position(0, canvas.warp_handle_document_position(0) + QPointF(-30, -25));
            EXPECT_EQ(canvas.warp_state().preview_image, recipe_preview(canvas, document, c.layer, kernel))
                << c.name << " a corner pulled off the document";
            canvas.cancel_warp_transform();
        }
    }
}

// Steps of one size write into the buffers of the step before: where a
// step covers less of the layer's box than the one before, nothing of the
// earlier picture may stay behind.
TEST(WarpPreviewBytes, AStepThatCoversLessOfTheSameBoxLeavesNothingOfTheStepBefore)
{
    QApplication& application = test::test_application();
    (void)application;
    for (bool layers_above : {false, true}) {
        Document document = warp_document(layers_above);
        document.set_active_layer(6);
        CanvasWidget canvas;
        QStringList statuses;
        QStringList labels;
        test::prepare_transform_canvas(canvas, document, QSize(300, 260), statuses, labels);
        canvas.set_selected_layer_ids({6});
        ASSERT_TRUE(canvas.begin_warp_transform());
        // Top and bottom edge points pulled in and out: the corners keep the
        // box, so every step has the same size.
        QPointF const top = canvas.warp_handle_document_position(1);
        QPointF const bottom = canvas.warp_handle_document_position(14);
        for (double pull : {0.0, 14.5, 3.0, 21.25}) {
            canvas.set_warp_handle_document_position(1, top + QPointF(2.5, pull));
            canvas.set_warp_handle_document_position(14, bottom + QPointF(-1.5, -pull));
            EXPECT_EQ(canvas.warp_state().preview_image,
                recipe_preview(canvas, document, 6, TransformInterpolation::Bicubic))
                << "layers above " << layers_above << " pull " << pull;
        }
        canvas.cancel_warp_transform();
    }
}

} // namespace
