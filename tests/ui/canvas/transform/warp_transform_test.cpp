/*
 * Drives the canvas's mesh warp over a small two-layer document and checks what reaches the active
 * layer, the status messages and the label list. A test begins a warp, moves mesh points by mouse
 * or by setter, then commits, cancels or switches to the free transform. Switching with a changed
 * mesh parks the warp as pending, and beginning the warp again picks it up. The layer's pixels are
 * resampled at the commit, which adds a single label however many switches came before it.
 */
#include "ui/canvas/canvas_widget.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/canvas/transform/transform_test_canvas.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using test::send_key;
using test::send_mouse;

struct WarpFixture {
    WarpFixture()
    {
        document.add_pixel_layer("Background", test::filled_rgba8(300, 200, 255, 255, 255, 255));
        Layer& top = document.add_pixel_layer("Top", test::filled_rgba8(300, 200, 0, 0, 0, 0));
        // Pixels and bounds are set as a pair: the buffer is 120 x 80, and the bounds give the
        // same size at (40, 30). Being off the origin, the layer shows up any mix-up of layer and
        // document coordinates.
        top.pixels() = test::filled_rgba8(120, 80, 30, 90, 200, 255);
        top.set_bounds(Rect{40, 30, 120, 80});
        top_id = top.id();
        document.set_active_layer(top_id);
        test::prepare_transform_canvas(canvas, document, QSize(500, 400), statuses, labels);
    }
    // Looks the layer up by id on each call, so a test never keeps a reference across an edit of
    // the document. The id must name an existing layer, since the result is dereferenced
    // unchecked.
    Layer& top() { return *document.find_layer(top_id); }
    // Stands before the canvas because members are constructed in declaration order and Qt needs a
    // QApplication before the first QWidget. The document precedes the canvas too, so it outlives
    // the widget that edits it.
    QApplication& application = test::test_application();
    Document document{300, 200, PixelFormat::rgba8()};
    std::uint64_t top_id = 0;
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
};

TEST(WarpTransform, AnUnchangedMeshCancelsAndOneDraggedPointWarps)
{
    WarpFixture f;
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    EXPECT_EQ(f.canvas.warp_handle_count(), 16);
    // The sixteen handles form a 4 x 4 grid counted from zero, so 15 is the layer's bottom-right
    // corner: 40 + 120 = 160 and 30 + 80 = 110.
    EXPECT_EQ(f.canvas.warp_handle_document_position(15), QPointF(160, 110));
    f.canvas.setFocus();
    // Return normally commits, but with no point moved there is nothing to bake, so the warp ends
    // as a cancel and adds no label.
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_FALSE(f.canvas.warp_transform_active());
    EXPECT_EQ(f.statuses.last(), "Warp Transform cancelled");
    EXPECT_TRUE(f.labels.isEmpty());

    ASSERT_TRUE(f.canvas.begin_warp_transform());
    f.canvas.apply_warp_style_preset("warpArc", 50);
    EXPECT_EQ(f.canvas.warp_style_preset(), "warpArc");
    // Mouse events need whole widget pixels, so the position is converted and rounded; the hit
    // test below confirms that the rounded point still finds handle 15 before the drag relies on
    // it.
    QPoint const corner = f.canvas.widget_position_f(f.canvas.warp_handle_document_position(15)).toPoint();
    ASSERT_EQ(f.canvas.warp_handle_at(corner), 15);
    send_mouse(f.canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseMove, corner + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, corner + QPoint(20, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.canvas.warp_style_preset(), "warpCustom"); // a dragged point makes the mesh custom
    EXPECT_EQ(f.canvas.warp_style_preset_value(), 0.0);
    EXPECT_FALSE(f.canvas.warp_state().preview_image.isNull());
    send_key(f.canvas, Qt::Key_Enter);
    EXPECT_EQ(f.labels, QStringList{"Warp Transform"});
    EXPECT_EQ(f.statuses.last(), "Warped layer");
    Rect const b = f.top().bounds();
    EXPECT_LE(b.x, 40);
    EXPECT_GE(b.x + b.width, 180); // the dragged corner reaches x 180, plus the margin
    EXPECT_GE(b.y + b.height, 120);
}

TEST(WarpTransform, RefusalsAndCancel)
{
    WarpFixture f;
    // The presence of this key is enough to have the layer refused as text, and erasing it makes
    // the same layer eligible again.
    f.top().metadata()["velmor.text"] = "{}";
    EXPECT_FALSE(f.canvas.begin_warp_transform());
    EXPECT_EQ(f.statuses.last(), "Text layers use Warp Text (the Type tool's Warp... button). For a custom mesh, "
                                 "convert to a smart object or rasterize first.");
    f.top().metadata().erase("velmor.text");
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    // Moves the top-left point so that the mesh has really changed; otherwise Escape would only
    // repeat the unchanged case and the bounds check would prove little.
    f.canvas.set_warp_handle_document_position(0, QPointF(10, 10));
    f.canvas.setFocus();
    send_key(f.canvas, Qt::Key_Escape);
    EXPECT_FALSE(f.canvas.warp_transform_active());
    EXPECT_EQ(f.statuses.last(), "Warp Transform cancelled");
    EXPECT_EQ(f.top().bounds(), (Rect{40, 30, 120, 80}));
}

// Copies the bytes of the top layer as they stand, so it is called after the commit; before that
// they are still the unwarped ones.
std::vector<std::uint8_t> committed_pixels(WarpFixture& f)
{
    auto const bytes = f.top().pixels().data();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(WarpTransform, SwitchingToFreeTransformAndBackResamplesOnce)
{
    // The direct warp, for comparison.
    WarpFixture direct;
    ASSERT_TRUE(direct.canvas.begin_warp_transform());
    direct.canvas.set_warp_handle_document_position(15, QPointF(185, 125));
    direct.canvas.commit_warp_transform();
    ASSERT_EQ(direct.statuses.last(), "Warped layer");

    WarpFixture f;
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    f.canvas.set_warp_handle_document_position(15, QPointF(185, 125));
    // Two rounds, because a loss or shift that happens at each switch would build up and show on
    // the second trip.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(f.canvas.begin_free_transform()) << round;
        EXPECT_TRUE(f.canvas.free_transform_active());
        EXPECT_TRUE(f.canvas.warp_pending());
        EXPECT_FALSE(f.canvas.warp_transform_active());
        // The free transform frames the warped picture.
        EXPECT_GE(f.canvas.free_transform_state().box.right(), 185);
        ASSERT_TRUE(f.canvas.begin_warp_transform()) << round;
        EXPECT_FALSE(f.canvas.warp_pending());
        EXPECT_FALSE(f.canvas.free_transform_active());
        // Mesh points keep their place through an unchanged free transform.
        QPointF const corner = f.canvas.warp_handle_document_position(15);
        EXPECT_NEAR(corner.x(), 185, 1e-6);
        EXPECT_NEAR(corner.y(), 125, 1e-6);
    }
    ASSERT_TRUE(f.canvas.begin_free_transform());
    f.canvas.setFocus();
    // The key goes to the free transform while the warp is still pending, so one commit settles
    // both and is reported as a warp.
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_EQ(f.labels, QStringList{"Warp Transform"});
    EXPECT_EQ(f.statuses.last(), "Warped layer");
    EXPECT_FALSE(f.canvas.warp_pending());
    // Baked once from the layer's own pixels: the same bytes as the direct
    // warp, where a second resampling would have softened them.
    EXPECT_EQ(f.top().bounds(), direct.top().bounds());
    EXPECT_TRUE(committed_pixels(f) == committed_pixels(direct));
}

TEST(WarpTransform, ARotationInFreeTransformLivesInThePlacement)
{
    WarpFixture f;
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    // Point 5 is an inner one (row 1, column 1), so the mesh changes while its four corners stay
    // on the layer's box.
    f.canvas.set_warp_handle_document_position(5, QPointF(90, 60));
    ASSERT_TRUE(f.canvas.begin_free_transform());
    FreeTransformState const& ft = f.canvas.free_transform_state();
    // Copied by value before the controls change, since the state is held by reference and its box
    // may follow the rotation.
    QPointF const centre = ft.box.center();
    f.canvas.set_transform_reference_point(CanvasAnchor::center);
    // Keeps the centre in place, leaves both scales at 100 percent and turns by 90 degrees.
    ASSERT_TRUE(f.canvas.set_transform_controls_state(centre, 100, 100, 90));
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    EXPECT_TRUE(f.canvas.warp_state().free_transform_folded);
    // The mesh keeps its own coordinates; the placement now turns it.
    WarpMeshGrid const& mesh = f.canvas.warp_state().mesh;
    EXPECT_NEAR(mesh.xs[0], 0, 1e-9);
    EXPECT_NEAR(mesh.ys[0], 0, 1e-9);
    Quadrilateral const quad = f.canvas.warp_document_quad();
    // A quarter turn clockwise sends an offset (dx, dy) to (-dy, dx). With a centre of (100, 70),
    // the corner (40, 30) has the offset (-60, -40) and lands at x = 100 + 40 = 140.
    EXPECT_NEAR(quad[0], centre.x() + (centre.y() - 30), 1e-6); // top-left turned to the top-right
    f.canvas.commit_warp_transform();
    EXPECT_EQ(f.labels, QStringList{"Warp Transform"});
    Rect const b = f.top().bounds();
    EXPECT_GT(b.height, b.width); // the 120 x 80 layer now stands upright
}

TEST(WarpTransform, CancellingTheFreeTransformDropsThePendingWarp)
{
    WarpFixture f;
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    f.canvas.set_warp_handle_document_position(15, QPointF(185, 125));
    ASSERT_TRUE(f.canvas.begin_free_transform());
    f.canvas.cancel_free_transform();
    EXPECT_FALSE(f.canvas.warp_pending());
    EXPECT_TRUE(f.labels.isEmpty());
    EXPECT_EQ(f.top().bounds(), (Rect{40, 30, 120, 80}));
    // An unchanged warp hands over to a plain free transform.
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    // With no point moved there is no warp to carry along, so the box is exactly the layer's
    // bounds rather than the frame of a warped picture.
    ASSERT_TRUE(f.canvas.begin_free_transform());
    EXPECT_FALSE(f.canvas.warp_pending());
    EXPECT_EQ(f.canvas.free_transform_state().box, QRectF(40, 30, 120, 80));
}

} // namespace
