/*
 * Drives the canvas's free transform with synthetic mouse and key events and with numeric calls,
 * then checks the box, the status messages, the recorded labels and the layer itself. A session
 * opens on the active layer, is changed by dragging handles or setting numbers, and ends by being
 * applied or dropped. An applied transform leaves a "Free Transform" label and new layer bounds,
 * while a dropped one leaves neither. The fixture supplies the document, canvas and recorders for
 * the tests, except the last, which builds its own noisy document to compare two ways of painting
 * the background.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_metadata_flags.h"
#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"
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

// A 200 x 100 opaque block at (50, 50) on an otherwise clear layer above a
// white background.
struct TransformFixture {
    // Both layers exist and the block's layer is active before the canvas is prepared. The layer
    // spans the whole document but only the block has alpha, so layer bounds and opaque bounds
    // differ.
    TransformFixture()
    {
        document.add_pixel_layer("Background", test::filled_rgba8(400, 300, 255, 255, 255, 255));
        Layer& top = document.add_pixel_layer("Top", test::filled_rgba8(400, 300, 0, 0, 0, 0));
        for (int y = 50; y < 150; ++y) {
            for (int x = 50; x < 250; ++x) {
                std::uint8_t* p = top.pixels().row(y).data() + 4 * x;
                p[0] = 200;
                p[3] = 255;
            }
        }
        top_id = top.id();
        document.set_active_layer(top_id);
        test::prepare_transform_canvas(canvas, document, QSize(600, 500), statuses, labels);
    }
    // Looked up by id on each call, so it still finds the layer after a test adds or reorders
    // layers. The id must be in the document, as the result is dereferenced unchecked.
    Layer& top() { return *document.find_layer(top_id); }
    // Rounded to whole widget pixels, because the mouse helpers take integer points; sizes reached
    // by dragging can therefore be slightly off.
    QPoint handle(TransformHandle h) const { return canvas.transform_handle_position(h).toPoint(); }
    QPoint at(QPointF document_point) const { return canvas.widget_position_f(document_point).toPoint(); }
    // Takes widget coordinates. The move reports no changed button but the left one held, and the
    // release reports the left one changed and none held, as Qt does for a real drag.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send_mouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        send_mouse(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
        send_mouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // Members are constructed in declaration order, so the application exists before the canvas
    // widget.
    QApplication& application = test::test_application();
    // Declared before the canvas, so it is destroyed after the widget that shows it.
    Document document{400, 300, PixelFormat::rgba8()};
    std::uint64_t top_id = 0;
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
};

// Enter on an untouched box must close the session without resampling: the layer keeps its 400 x
// 300 bounds instead of being cropped to the 200 x 100 box.
TEST(FreeTransform, OpensOnTheOpaquePixelsAndEnterAtOnceCommitsNothing)
{
    TransformFixture f;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    EXPECT_EQ(f.canvas.free_transform_state().box, QRectF(50, 50, 200, 100));
    EXPECT_EQ(f.statuses.last(), "Drag handles to transform. Shift keeps aspect ratio.");
    // Counted after the opening hint, so a further message on Enter would show.
    int const messages = static_cast<int>(f.statuses.size());
    f.canvas.setFocus();
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_FALSE(f.canvas.free_transform_active());
    EXPECT_TRUE(f.labels.isEmpty());
    EXPECT_EQ(f.statuses.size(), messages);
    EXPECT_EQ(f.top().bounds(), (Rect{0, 0, 400, 300}));
}

TEST(FreeTransform, RotateHandleWinsAboveTheBoxAtAnyZoom)
{
    TransformFixture f;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    for (double zoom : {1.0, 0.25, 4.0}) {
        f.canvas.set_zoom_centered(zoom);
        // The box is mapped again at each zoom, while the 32 stays in widget pixels: at a quarter
        // zoom the box shrinks but the handle's distance does not.
        QRectF const box = f.canvas.widget_rect_for_document_rect(QRectF(50, 50, 200, 100));
        QPointF const rotate(box.center().x(), box.top() - 32);
        EXPECT_EQ(f.canvas.transform_handle_position(TransformHandle::Rotate), rotate) << zoom;
        EXPECT_EQ(f.canvas.transform_handle_at(rotate.toPoint()), TransformHandle::Rotate) << zoom;
        EXPECT_EQ(f.canvas.transform_handle_at(box.topLeft().toPoint()), TransformHandle::TopLeft) << zoom;
        EXPECT_EQ(f.canvas.transform_handle_at(box.center().toPoint()), TransformHandle::Move) << zoom;
    }
    // A box so small that the corner squares reach the rotation handle's:
    // the rotation handle is tested first.
    f.canvas.set_zoom_centered(0.05);
    // Scales are percentages: 1 % of 200 x 100 is a 2 x 1 box, which at this zoom puts the corners
    // on practically the same widget pixel.
    f.canvas.set_transform_controls_state(QPointF(150, 100), 1, 1, 0);
    QPointF const rotate = f.canvas.transform_handle_position(TransformHandle::Rotate);
    EXPECT_EQ(f.canvas.transform_handle_at(rotate.toPoint()), TransformHandle::Rotate);
}

TEST(FreeTransform, ShiftCornersKeepTheRatioAndShiftRotationSnaps)
{
    struct Case {
        QPointF to;
        QSizeF size;
    };
    // The axis with the larger scale decides. From (50, 50) to (100, 60) is 50/200 = 0.25 across
    // and 10/100 = 0.1 down, so 0.25 gives 50 x 25. To (60, 100) is 0.05 and 0.5, giving 100 x 50.
    for (Case const c : {Case{{100, 60}, {50, 25}}, Case{{60, 100}, {100, 50}}}) {
        // A new fixture per case, so the drag starts from the 200 x 100 box again.
        TransformFixture f;
        ASSERT_TRUE(f.canvas.begin_free_transform());
        // The fixed corner is the top-left (50, 50): drag the bottom-right.
        f.drag(f.handle(TransformHandle::BottomRight), f.at(c.to), Qt::ShiftModifier);
        QRectF const box = f.canvas.free_transform_state().box;
        // The slack covers the rounding of the handle and the target to whole widget pixels.
        EXPECT_NEAR(box.width(), c.size.width(), 1.01);
        EXPECT_NEAR(box.height(), c.size.height(), 1.01);
        EXPECT_NEAR(box.width() / box.height(), 2.0, 0.05);
        EXPECT_EQ(box.topLeft(), QPointF(50, 50));
    }
    TransformFixture f;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    QPointF const centre = f.canvas.widget_rect_for_document_rect(QRectF(50, 50, 200, 100)).center();
    QPointF const start = f.canvas.transform_handle_position(TransformHandle::Rotate);
    // About 20 degrees clockwise from straight up snaps to 15.
    double const r = centre.y() - start.y();
    // A point on the handle's circle around the centre; the cosine is subtracted because widget y
    // grows downwards.
    QPointF const to(centre.x() + r * std::sin(20 * M_PI / 180), centre.y() - r * std::cos(20 * M_PI / 180));
    f.drag(start.toPoint(), to.toPoint(), Qt::ShiftModifier);
    // Exact equality is possible only because the angle is snapped; the rounded pointer position
    // alone would give something near 20.
    EXPECT_DOUBLE_EQ(f.canvas.free_transform_state().angle, 15.0);
}

// What the composited preview must show: the whole document rendered with the
// layer's pixels replaced by the resampled source.
QImage whole_render_preview(CanvasWidget const& canvas, Document const& document, std::uint64_t id)
{
    FreeTransformState const& state = canvas.free_transform_state();
    QTransform t;
    // A source dimension below 2 counts as 1, which also keeps the scale below from dividing by
    // zero.
    double const sw = state.source_image.width() < 2 ? 1.0 : state.source_image.width();
    double const sh = state.source_image.height() < 2 ? 1.0 : state.source_image.height();
    // QTransform applies the last call first: the source's centre goes to the origin, is scaled
    // and mirrored, then rotated, then moved to the box's centre. Another order would turn or
    // scale it about the wrong point.
    t.translate(state.box.center().x(), state.box.center().y());
    t.rotate(state.angle);
    // The box size stays positive and the flip carries the sign: 200 source pixels in a box 220
    // wide scale by 1.1, or by -1.1 when mirrored.
    t.scale(std::max(state.box.width(), 1.0) * state.flip_x / sw, std::max(state.box.height(), 1.0) * state.flip_y / sh);
    t.translate(-sw / 2, -sh / 2);
    // Uses the canvas's present interpolation, so the expected image follows when a test switches
    // it.
    ResampledImage const resampled = resample_transformed_rgba8(state.source_image, t, canvas.transform_interpolation());
    return qimage_from_document_rect_with_layer_pixels(document, QRect(0, 0, document.width(), document.height()),
        false, id, pixels_from_image_rgba(resampled.image), resampled.placement)
        .convertToFormat(QImage::Format_RGBA8888);
}

// The comparisons are exact: whatever the canvas reuses between steps, its preview must equal a
// render made from scratch.
TEST(FreeTransform, TheCompositedPreviewShowsTheWholeRenderAfterEveryStepAndDocumentChange)
{
    TransformFixture f;
    // A faded multiply layer over the block and a masked layer under it make
    // the preview composite above and below the transformed layer.
    std::uint64_t const below_id
        = f.document.add_pixel_layer("Below", test::filled_rgba8(400, 300, 10, 120, 200, 160)).id();
    std::uint64_t const above_id
        = f.document.add_pixel_layer("Above", test::filled_rgba8(400, 300, 250, 40, 90, 200)).id();
    // Top moves from index 1 to 2 here; the fixture finds it by id, so its accessor is unaffected.
    std::swap(f.document.layers()[1], f.document.layers()[2]); // Background, Below, Top, Above
    f.document.find_layer(above_id)->set_blend_mode(BlendMode::multiply);
    f.document.find_layer(above_id)->set_opacity(0.6f);
    f.top().set_opacity(0.5f);
    // The session opens on the active layer, so Top is made active again whatever adding layers
    // did.
    f.document.set_active_layer(f.top_id);
    // The document was edited directly, so the canvas has to be told before the session opens.
    f.canvas.document_changed();
    ASSERT_TRUE(f.canvas.begin_free_transform());
    // Without a composited preview the comparisons below would test nothing.
    ASSERT_TRUE(f.canvas.free_transform_state().needs_composited_preview);
    QPoint const corner = f.handle(TransformHandle::BottomRight);
    send_mouse(f.canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    // The steps are offsets from the pressed corner, not from one another, so the box both shrinks
    // and grows during one drag.
    for (QPoint const step : {QPoint(-30, 12), QPoint(45, -20), QPoint(17, 33)}) {
        send_mouse(f.canvas, QEvent::MouseMove, corner + step, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(f.canvas.free_transform_state().composited_preview, whole_render_preview(f.canvas, f.document, f.top_id))
            << step.x();
    }
    // Released where the last move ended, so the release adds no movement.
    send_mouse(f.canvas, QEvent::MouseButtonRelease, corner + QPoint(17, 33), Qt::LeftButton, Qt::NoButton);
    f.drag(f.handle(TransformHandle::Rotate), f.handle(TransformHandle::Rotate) + QPoint(60, 15));
    EXPECT_EQ(f.canvas.free_transform_state().composited_preview, whole_render_preview(f.canvas, f.document, f.top_id));
    // A layer under the transformed one changes while the session is open.
    f.document.find_layer(below_id)->pixels().clear(90);
    // The preview must take up the new pixels below it although the box has not moved.
    f.canvas.document_changed();
    EXPECT_EQ(f.canvas.free_transform_state().composited_preview, whole_render_preview(f.canvas, f.document, f.top_id));
    f.canvas.set_transform_interpolation(TransformInterpolation::Bilinear);
    EXPECT_EQ(f.canvas.free_transform_state().composited_preview, whole_render_preview(f.canvas, f.document, f.top_id));
}

TEST(FreeTransform, CommitResamplesTheLayerAndMirroringComesFromCrossingEdges)
{
    TransformFixture f;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    f.drag(f.handle(TransformHandle::Move), f.handle(TransformHandle::Move) + QPoint(10, 5));
    f.canvas.setFocus();
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    EXPECT_EQ(f.statuses.last(), "Transformed layer");
    // The offset (10, 5) takes the block from (50, 50) to (60, 55), and the bounds shrink from the
    // whole layer to the block.
    EXPECT_EQ(f.top().bounds(), (Rect{60, 55, 200, 100}));
    EXPECT_EQ(f.top().pixels().row(0)[0], 200); // the moved block's first pixel

    // Dragging the left edge past the right one mirrors.
    ASSERT_TRUE(f.canvas.begin_free_transform());
    // The box now spans x from 60 to 260, so 360 lies 100 beyond the right edge and the box turns
    // over.
    f.drag(f.handle(TransformHandle::Left), f.at(QPointF(360, 100)));
    EXPECT_EQ(f.canvas.free_transform_state().flip_x, -1.0);
    std::optional<TransformControlsState> const state = f.canvas.transform_controls_state();
    ASSERT_TRUE(state);
    // The session keeps mirroring apart in flip_x, while the numeric controls report it as a
    // negative scale.
    EXPECT_LT(state->scale_x, 0.0);
    send_key(f.canvas, Qt::Key_Escape);
    EXPECT_FALSE(f.canvas.free_transform_active());
    // Escape drops only the mirroring; the move applied earlier stays.
    EXPECT_EQ(f.top().bounds(), (Rect{60, 55, 200, 100}));
}

TEST(FreeTransform, NumericScaleBeyondTheLimitIsRefusedAndTextLayersCarryTheirTransform)
{
    TransformFixture f;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    // 1e9 percent of 200 pixels would be 2,000,000,000 pixels wide.
    EXPECT_FALSE(f.canvas.set_transform_controls_state(QPointF(150, 100), 1e9, 100, 0));
    EXPECT_EQ(f.statuses.last(), "The transformed layer would be too large; the layer was left unchanged.");
    // A centre that is not a number is refused as well, not carried into the box.
    EXPECT_FALSE(f.canvas.set_transform_controls_state(QPointF(NAN, 100), 100, 100, 0));
    f.canvas.cancel_free_transform();
    EXPECT_EQ(f.top().bounds(), (Rect{0, 0, 400, 300}));

    // These keys make Top a text layer whose stored matrix has no scaling and an offset of (50,
    // 50), which the commit has to combine with the new transform.
    f.top().metadata()["velmor.text"] = "{}";
    f.top().metadata()["velmor.text.transform"] = "1 0 0 1 50 50";
    ASSERT_TRUE(f.canvas.begin_free_transform());
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(150, 100), 200, 200, 0));
    f.canvas.commit_free_transform();
    EXPECT_EQ(f.statuses.last(), "Transformed layer");
    std::optional<LayerAffineTransform> const t = parse_layer_affine_transform(f.top().metadata()["velmor.text.transform"]);
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ((*t)[0], 2.0);
    EXPECT_DOUBLE_EQ((*t)[3], 2.0);
    EXPECT_DOUBLE_EQ((*t)[4], -50.0); // 2 x 50 + (150 - 2 x 150)
    // The test never sets this key, so its value comes from the commit.
    EXPECT_EQ(f.top().metadata()["velmor.text.raster_status"], "velmor_raster");
    // The 400 x 200 result is centred on (150, 100), so it starts at 150 - 200 = -50 and 100 - 100
    // = 0; bounds may reach outside the document.
    EXPECT_EQ(f.top().bounds(), (Rect{-50, 0, 400, 200}));
}

TEST(FreeTransform, GrabbingAMoveToolHandleOpensAFreeTransformWithThatHandleHeld)
{
    TransformFixture f;
    // Choosing Move with the option on frames the active layer at once; a
    // press outside the document puts the controls away and a click on the
    // layer takes it up again.
    EXPECT_TRUE(f.canvas.move_transform_controls_rect());
    QPoint const away = f.at(QPointF(-20, -20));
    send_mouse(f.canvas, QEvent::MouseButtonPress, away, Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, away, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(f.canvas.move_transform_controls_rect());
    QPoint const inside = f.at(QPointF(100, 100));
    send_mouse(f.canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(f.canvas.move_transform_controls_rect());
    EXPECT_EQ(*f.canvas.move_transform_controls_rect(), QRectF(50, 50, 200, 100));
    // Clicking to pick up the layer must not be recorded as a move.
    EXPECT_TRUE(f.labels.isEmpty());

    // No session is open yet, so the box and the angle are passed in instead of being read from
    // one.
    QPoint const corner
        = f.canvas.transform_handle_position(TransformHandle::BottomRight, QRectF(50, 50, 200, 100), 0).toPoint();
    // Only the press is sent, so the checks below see the session while the handle is still held.
    send_mouse(f.canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(f.canvas.free_transform_active());
    EXPECT_TRUE(f.canvas.free_transform_state().handle_drag);
    EXPECT_FALSE(f.canvas.move_transform_controls_rect()); // the session's own box replaces them
    send_mouse(f.canvas, QEvent::MouseMove, corner + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, corner + QPoint(20, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.canvas.free_transform_state().box, QRectF(50, 50, 220, 110));
    EXPECT_TRUE(f.labels.isEmpty()); // nothing moved: the press went to the transform
    f.canvas.setFocus();
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    Rect const b = f.top().bounds(); // the bicubic kernel reaches a pixel beyond the box
    // Taking one pixel off each side allows bounds from exactly 220 x 110 up to a one-pixel
    // fringe, and still requires the box to be covered.
    EXPECT_TRUE(QRect(b.x, b.y, b.width, b.height).adjusted(1, 1, -1, -1).contains(QRect(51, 51, 218, 108)));
    EXPECT_LE(b.width, 222);

    // The controls come back around the new pixels; a press outside the
    // document puts them away.
    send_mouse(f.canvas, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(f.canvas.move_transform_controls_rect());
    QRectF const framed = *f.canvas.move_transform_controls_rect();
    EXPECT_TRUE(framed.contains(QRectF(50, 50, 220, 110)));
    EXPECT_LE(framed.width(), 222);
    QPoint const outside = f.at(QPointF(-20, -20));
    send_mouse(f.canvas, QEvent::MouseButtonPress, outside, Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(f.canvas.move_transform_controls_rect());
}

TEST(FreeTransform, TurningTheMoveControlsOffDropsAnOpenTransformUnapplied)
{
    TransformFixture f;
    // Setting the numbers opens a session by itself; no begin call comes before it.
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(150, 100), 200, 200, 0));
    ASSERT_TRUE(f.canvas.free_transform_active());
    f.canvas.set_show_transform_controls(false);
    EXPECT_FALSE(f.canvas.free_transform_active());
    EXPECT_TRUE(f.labels.isEmpty());
    EXPECT_EQ(f.top().bounds(), (Rect{0, 0, 400, 300}));
    // Turning it on again frames the active layer without a press.
    f.canvas.set_show_transform_controls(true);
    ASSERT_TRUE(f.canvas.move_transform_controls_rect());
    // The frame is the original block, not the 400 x 200 box of the dropped transform.
    EXPECT_EQ(*f.canvas.move_transform_controls_rect(), QRectF(50, 50, 200, 100));
}

TEST(FreeTransform, TakingUpAnotherLayerAppliesTheOpenTransformFirst)
{
    TransformFixture f;
    Layer& words = f.document.add_pixel_layer("Words", test::filled_rgba8(400, 300, 0, 0, 0, 0));
    words.metadata()[layer_text_key] = "Hello";
    // The id is kept because the layer is looked up again later rather than held by reference.
    std::uint64_t const text = words.id();
    f.document.set_active_layer(f.top_id);
    std::vector<std::uint64_t> activated;
    f.canvas.set_active_layer_changed_callback([&activated](std::uint64_t id) { activated.push_back(id); });
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(150, 100), 120, 120, 0));

    // A double-click on the text layer, away from the box, leaves the box.
    QPoint const away = f.at(QPointF(350.5, 250.5));
    send_mouse(f.canvas, QEvent::MouseButtonDblClick, away, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(f.canvas.free_transform_active());
    EXPECT_TRUE(activated.empty());
    // Taken up some other way (the Move tool's auto-select once the box is
    // gone), the text layer comes after the transform is applied.
    f.canvas.activate_layer(*f.document.find_layer(text));
    EXPECT_FALSE(f.canvas.free_transform_active());
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    // Compared only for a change, since resampling may add a fringe to the exact size.
    EXPECT_NE(f.top().bounds(), (Rect{0, 0, 400, 300}));
    EXPECT_EQ(*f.document.active_layer_id(), text);
    // One entry shows that applying the transform did not announce an activation of its own.
    EXPECT_EQ(activated, std::vector<std::uint64_t>{text});
}

TEST(FreeTransform, ADoubleClickOnATransformedTextLayersBoxAppliesItAndEditsTheText)
{
    TransformFixture f;
    // The key alone turns the fixture's block into a text layer; its pixels still give the box.
    f.top().metadata()[layer_text_key] = "Hello";
    std::vector<QPoint> requests;
    f.canvas.set_text_requested_callback([&requests](QPoint point, QRect) { requests.push_back(point); });
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(150, 100), 120, 120, 0));
    // Off the box nothing happens; on it the transform is applied first.
    send_mouse(f.canvas, QEvent::MouseButtonDblClick, f.at(QPointF(350.5, 250.5)), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(f.canvas.free_transform_active());
    EXPECT_TRUE(requests.empty());
    send_mouse(f.canvas, QEvent::MouseButtonDblClick, f.at(QPointF(150, 100)), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(f.canvas.free_transform_active());
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    // The request carries the clicked point in document coordinates and arrives once.
    EXPECT_EQ(requests, std::vector<QPoint>{QPoint(150, 100)});
}

// The background an open free transform keeps at the present view must give
// the frames the scaled draw of the background gives: a noisy background at
// zooms in, out and at a fraction, onto frames of both painter formats, over
// drag steps.
TEST(FreeTransform, TheKeptBackgroundViewGivesTheScaledDrawsFrames)
{
    QApplication& application = test::test_application();
    (void)application;
    Document document{400, 300, PixelFormat::rgba8()};
    PixelBuffer noise(400, 300, PixelFormat::rgba8());
    // A fixed seed gives the same noise on each run, and noise makes even a slight sampling shift
    // visible.
    std::uint32_t state = 62;
    for (std::uint8_t& byte : noise.data()) {
        // Unsigned arithmetic wraps by definition. The top byte is taken because the low bits of
        // such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    // Opaque, as the view is kept only for a background with no transparency.
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            noise.pixel(x, y)[3] = 255;
        }
    }
    document.add_pixel_layer("Noise", noise);
    Layer& top = document.add_pixel_layer("Top", test::filled_rgba8(400, 300, 0, 0, 0, 0));
    for (int y = 40; y < 160; ++y) {
        for (int x = 60; x < 300; ++x) {
            std::uint8_t* p = top.pixels().row(y).data() + 4 * x;
            // Green changes with x, wrapping to 0 at 256, so a sideways shift of the layer shows
            // in the frames too.
            p[1] = static_cast<std::uint8_t>(x);
            p[3] = 255;
        }
    }
    document.set_active_layer(top.id());
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
    test::prepare_transform_canvas(canvas, document, QSize(600, 500), statuses, labels);
    for (double zoom : {1.0, 0.37, 1.63}) {
        // Set before the session opens, so the corner below is found at this zoom.
        canvas.set_zoom_centered(zoom);
        ASSERT_TRUE(canvas.begin_free_transform());
        QPoint const corner = canvas.transform_handle_position(TransformHandle::BottomRight).toPoint();
        send_mouse(canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 3; ++step) {
            send_mouse(canvas, QEvent::MouseMove, corner + QPoint(-7 * step, 5 * step), Qt::NoButton, Qt::LeftButton);
            for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
                QImage kept(canvas.size(), format);
                QImage scaled(canvas.size(), format);
                canvas.set_free_transform_view_cache_enabled_for_testing(true);
                canvas.render(&kept);
                // Proves the kept view was really used; otherwise two scaled draws would be
                // compared with each other.
                EXPECT_FALSE(canvas.free_transform_state().background_view.isNull());
                canvas.set_free_transform_view_cache_enabled_for_testing(false);
                canvas.render(&scaled);
                // Switched back on so the next round starts with the kept view enabled.
                canvas.set_free_transform_view_cache_enabled_for_testing(true);
                EXPECT_TRUE(kept == scaled) << "zoom " << zoom << " step " << step << " format " << format;
            }
        }
        // (-21, 15) is the third step's offset, so the release changes nothing.
        send_mouse(canvas, QEvent::MouseButtonRelease, corner + QPoint(-21, 15), Qt::LeftButton, Qt::NoButton);
        // Cancelling leaves the layer untouched, so the next zoom starts from the same box.
        canvas.cancel_free_transform();
    }
}

} // namespace
