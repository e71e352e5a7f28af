#include "ui/canvas/canvas_widget.h"

#include "core/model/smart_filter_stack.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_object_store.h"
#include "core/warp/smart_object_warp.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/canvas/transform/transform_test_canvas.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;
using test::send_key;
using test::send_mouse;

SharedBytes png_bytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(30, 90, 200, 255));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<std::vector<std::uint8_t> const>(data.begin(), data.end());
}

// A 120 x 80 embedded picture placed at (40, 30) over a white background.
struct SmartObjectFixture {
    explicit SmartObjectFixture(SharedBytes bytes = png_bytes(120, 80))
    {
        document.add_pixel_layer("Background", test::filled_rgba8(300, 200, 255, 255, 255, 255));
        Layer& top = document.add_pixel_layer("Contents", test::filled_rgba8(300, 200, 0, 0, 0, 0));
        top.pixels() = test::filled_rgba8(120, 80, 30, 90, 200, 255);
        top.set_bounds(Rect{40, 30, 120, 80});
        document.metadata().smart_objects.add_embedded("source-1", "contents.png", "png ", bytes);
        SmartObjectPlacement placement;
        placement.source_uuid = "source-1";
        placement.transform = {40, 30, 160, 30, 160, 110, 40, 110};
        placement.width = 120;
        placement.height = 80;
        store_smart_object_placement(top, placement);
        top_id = top.id();
        document.set_active_layer(top_id);
        test::prepare_transform_canvas(canvas, document, QSize(500, 400), statuses, labels);
        canvas.set_smart_object_transform_render_callback([this](std::uint64_t id) {
            rendered << id;
            return render_answer;
        });
    }
    Layer& top() { return *document.find_layer(top_id); }
    std::array<double, 8> corners() { return smart_object_placement_from_layer(top())->transform; }
    void drag_warp_corner(QPoint by)
    {
        QPoint const corner = canvas.widget_position_f(canvas.warp_handle_document_position(15)).toPoint();
        send_mouse(canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        send_mouse(canvas, QEvent::MouseMove, corner + by, Qt::NoButton, Qt::LeftButton);
        send_mouse(canvas, QEvent::MouseButtonRelease, corner + by, Qt::LeftButton, Qt::NoButton);
    }
    QApplication& application = test::test_application();
    Document document{300, 200, PixelFormat::rgba8()};
    std::uint64_t top_id = 0;
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
    QList<std::uint64_t> rendered;
    bool render_answer = true;
};

TEST(SmartObjectTransform, FreeTransformMovesThePlacementAndAsksForARender)
{
    SmartObjectFixture f;
    SharedBytes const source_bytes = f.document.metadata().smart_objects.find("source-1")->data;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    // Twice the size about the top-left corner.
    f.canvas.set_transform_reference_point(CanvasAnchor::top_left);
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(40, 30), 200, 200, 0));
    f.canvas.setFocus();
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    EXPECT_EQ(f.statuses.last(), "Transformed layer");
    EXPECT_EQ(f.rendered, QList<std::uint64_t>{f.top_id});
    std::array<double, 8> const expected{40, 30, 280, 30, 280, 190, 40, 190};
    std::array<double, 8> const corners = f.corners();
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(corners[i], expected[i], 1e-9) << i;
    }
    EXPECT_EQ(f.top().metadata().at(smart_object_raster_status_key), "velmor_raster");
    EXPECT_TRUE(layer_smart_object_block_dirty(f.top()));
    // The contents themselves are never resampled.
    EXPECT_EQ(f.document.metadata().smart_objects.find("source-1")->data, source_bytes);
}

TEST(SmartObjectTransform, WarpKeepsTheMeshAsDataBesideThePlacement)
{
    SmartObjectFixture f;
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    EXPECT_TRUE(f.canvas.warp_state().is_smart_object);
    EXPECT_EQ(f.canvas.warp_handle_document_position(15), QPointF(160, 110));
    f.canvas.setFocus();
    f.drag_warp_corner(QPoint(20, 10));
    Quadrilateral const quad = f.canvas.warp_document_quad();
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_EQ(f.labels, QStringList{"Warp Transform"});
    EXPECT_EQ(f.statuses.last(), "Warped layer");
    EXPECT_EQ(f.rendered, QList<std::uint64_t>{f.top_id});
    std::optional<SmartObjectWarp> const warp = smart_object_warp_from_layer(f.top());
    ASSERT_TRUE(warp);
    EXPECT_EQ(warp->style, "warpCustom");
    EXPECT_EQ(warp->orientation, "Hrzn");
    EXPECT_EQ(warp->right, 120);
    EXPECT_EQ(warp->bottom, 80);
    ASSERT_EQ(warp->xs.size(), 16u);
    EXPECT_NEAR(warp->xs[15], 140, 1e-9); // mesh space: the corner moved 20 px right
    EXPECT_NEAR(warp->ys[15], 90, 1e-9);
    std::array<double, 8> const corners = f.corners();
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(corners[i], quad[i], 1e-9) << i;
    }
    EXPECT_EQ(f.top().metadata().at(smart_object_raster_status_key), "velmor_raster");

    // Warping again starts from the stored mesh on the new placement.
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    QPointF const moved = f.canvas.warp_handle_document_position(15);
    EXPECT_NEAR(moved.x(), 180, 1e-6);
    EXPECT_NEAR(moved.y(), 120, 1e-6);
    f.canvas.cancel_warp_transform();
}

TEST(SmartObjectTransform, RefusalsOfLockedAndUndecodableContents)
{
    {
        SmartObjectFixture f;
        f.top().metadata()[smart_object_lock_key] = "warp";
        EXPECT_FALSE(f.canvas.begin_free_transform());
        EXPECT_EQ(f.statuses.last(), "This smart object is preview-only and can't be transformed. Rasterize the layer first.");
        EXPECT_FALSE(f.canvas.begin_warp_transform());
        EXPECT_EQ(f.statuses.last(), "This smart object is preview-only and can't be warped. Rasterize the layer first.");
    }
    {
        auto garbage = std::make_shared<std::vector<std::uint8_t> const>(std::vector<std::uint8_t>{1, 2, 3, 4, 5});
        SmartObjectFixture f(garbage);
        EXPECT_FALSE(f.canvas.begin_warp_transform());
        EXPECT_EQ(f.statuses.last(), "This smart object's contents can't be decoded for warping");
        EXPECT_FALSE(f.canvas.warp_transform_active());
    }
}

TEST(SmartObjectTransform, AFailedSmartFilterRenderRestoresTheDocumentWithoutAStep)
{
    SmartObjectFixture f;
    f.top().set_smart_filter_stack(SmartFilterStack{});
    f.render_answer = false;
    std::array<double, 8> const before = f.corners();
    ASSERT_TRUE(f.canvas.begin_free_transform());
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(100, 70), 150, 150, 0));
    f.canvas.commit_free_transform();
    EXPECT_EQ(f.statuses.last(), "Could not rebuild the Smart Filter preview and cache");
    EXPECT_TRUE(f.labels.isEmpty());
    EXPECT_EQ(f.corners(), before);
    EXPECT_EQ(f.top().bounds(), (Rect{40, 30, 120, 80}));

    ASSERT_TRUE(f.canvas.begin_warp_transform());
    f.canvas.set_warp_handle_document_position(0, QPointF(20, 20));
    f.canvas.commit_warp_transform();
    EXPECT_EQ(f.statuses.last(), "Could not rebuild the Smart Filter preview and cache");
    EXPECT_TRUE(f.labels.isEmpty());
    EXPECT_FALSE(smart_object_warp_from_layer(f.top()));

    // A render that succeeds records one step, taken before the edit.
    f.render_answer = true;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(100, 70), 150, 150, 0));
    f.canvas.commit_free_transform();
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    EXPECT_EQ(f.statuses.last(), "Transformed layer");
    EXPECT_NE(f.corners(), before);
}

} // namespace
