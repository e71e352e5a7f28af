/*
 * Drags and nudges layers on a CanvasWidget with synthetic mouse and key events and checks the
 * document, the announced edits and the render cache. During a drag the canvas keeps the offset
 * and the preview patches in its move state while the document stays as it was; the release writes
 * the new bounds and announces a single edit. The reference for pixels is qimage_from_document,
 * which renders from the document alone, so a cache patched wrongly shows up as a difference. The
 * drag tests fill the cache with ensure_render_cache before the first press.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_locks.h"
#include "core/model/smart_object_metadata.h"
#include "render/screen/document_render.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QRegion>

#include <cstring>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;
using test::send_key;
using test::send_mouse;

// A near-white background with an opaque red square over it, at (20, 20) and 50 pixels wide, so a
// press at (30, 30) lands on the square. Snapping is off, which keeps the offset of a drag equal
// to the pointer's travel.
struct MoveFixture {
    MoveFixture()
    {
        document.add_pixel_layer("Background", test::filled_rgba8(300, 200, 250, 250, 250, 255));
        Layer& top = document.add_pixel_layer("Top", test::filled_rgba8(300, 200, 0, 0, 0, 0));
        // The layer is added at document size and then cut down; pixels and bounds must be given
        // the same size.
        top.pixels() = test::filled_rgba8(50, 50, 200, 30, 30, 255);
        top.set_bounds(Rect{20, 20, 50, 50});
        // The id is kept instead of the reference, which would not outlast the document storing
        // its layers elsewhere.
        top_id = top.id();
        canvas.resize(500, 400);
        canvas.set_document(&document);
        canvas.set_tool(CanvasTool::Move);
        canvas.set_snap_enabled(false);
        canvas.set_status_callback([this](QString text) { statuses << text; });
        canvas.set_before_edit_callback([this](QString label) { labels << label; });
        canvas.show();
        canvas.ensure_render_cache();
    }
    // Looks the layer up anew on each call and dereferences the result unchecked, so the layer
    // must still be in the document.
    Layer& top() { return *document.find_layer(top_id); }
    // Tests name points in document pixels; this turns them into the widget pixels that events
    // carry.
    QPoint at(int x, int y) const { return canvas.widget_position(QPoint(x, y)); }
    // The application comes before the canvas because a widget needs it, and the document before
    // the canvas so that it is destroyed later.
    QApplication& application = test::test_application();
    Document document{300, 200, PixelFormat::rgba8()};
    std::uint64_t top_id = 0;
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
};

TEST(MoveTool, PreviewsLeaveTheDocumentAloneAndTheReleaseRecordsOneStep)
{
    MoveFixture f;
    send_mouse(f.canvas, QEvent::MouseButtonPress, f.at(30, 30), Qt::LeftButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseMove, f.at(45, 35), Qt::NoButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseMove, f.at(60, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(f.canvas.move_state().dragging);
    // Counted from the press, not from the previous move: (60, 40) less (30, 30).
    EXPECT_EQ(f.canvas.move_state().delta, QPoint(30, 10));
    EXPECT_TRUE(f.canvas.move_state().preview_valid);
    EXPECT_EQ(f.top().bounds(), (Rect{20, 20, 50, 50})); // untouched until the release
    EXPECT_TRUE(f.labels.isEmpty());
    send_mouse(f.canvas, QEvent::MouseButtonRelease, f.at(60, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.top().bounds(), (Rect{50, 30, 50, 50}));
    // Two moves and a release make one edit.
    EXPECT_EQ(f.labels, QStringList{"Move layer"});
    // The reused preview patches leave the cache as a full render would.
    EXPECT_EQ(f.canvas.render_cache_diagnostics().move_preview_patch_reuses, 1);
    EXPECT_EQ(f.canvas.render_cache_image(), qimage_from_document(f.document, true));
}

// The cache with the preview patches laid over it, as the canvas shows it.
QImage cache_with_preview(CanvasWidget const& canvas)
{
    // A deep copy, so the canvas's own cache stays as it is.
    QImage shown = canvas.render_cache_image().copy();
    for (RenderedDocumentPatch const& patch : canvas.move_state().preview_patches) {
        // The rows are copied as raw bytes, so the patch must first have the same pixel format as
        // the target, at four bytes a pixel.
        QImage const part = patch.image.convertToFormat(shown.format());
        for (int y = 0; y < patch.rect.height(); ++y) {
            // Patches replace the pixels below and aren't blended, as they hold the finished
            // composite. Rows go one at a time because the two images may differ in line length.
            // Nothing is clipped, so a patch has to lie inside the cache.
            std::memcpy(shown.scanLine(patch.rect.y() + y) + 4 * patch.rect.x(), part.constScanLine(y),
                std::size_t(patch.rect.width()) * 4);
        }
    }
    return shown;
}

// Whether no two patches share a pixel.
bool patches_apart(std::vector<RenderedDocumentPatch> const& patches)
{
    // Compares the sum of the areas with the area of the union. Two 10 x 10 patches sharing a
    // strip of 2 x 10 sum to 200 but cover 180, so the result is false.
    QRegion united;
    qint64 area = 0;
    for (RenderedDocumentPatch const& patch : patches) {
        area += qint64(patch.rect.width()) * patch.rect.height();
        united += patch.rect;
    }
    qint64 united_area = 0;
    // The rectangles a QRegion yields don't overlap, so their areas can simply be added.
    for (QRect const& rect : united) {
        united_area += qint64(rect.width()) * rect.height();
    }
    return area == united_area;
}

TEST(MoveTool, EveryPreviewStepShowsWhatAFullRenderOfTheMovedLayerGives)
{
    // A shadowed multiply layer over noise, dragged away, across its start and
    // back, at 100 % and at a zoom whose display mips widen the patches.
    test::test_application();
    for (double const zoom : {1.0, 0.3}) {
        SCOPED_TRACE(zoom);
        // Seeded inside the loop, so both zooms work on the same noise.
        std::mt19937 random(7);
        Document document = test::two_layer_document(300, 200, random);
        Layer& top = document.add_pixel_layer("Note", test::filled_rgba8(300, 200, 0, 0, 0, 0));
        top.pixels() = test::filled_rgba8(40, 30, 240, 220, 60, 255);
        top.set_bounds(Rect{100, 60, 40, 30});
        // Multiply makes the layer's pixels depend on what lies below, so a preview that merely
        // shifted the old composite would show the wrong colours.
        top.set_blend_mode(BlendMode::multiply);
        DropShadowEffect shadow;
        // The shadow falls outside the layer's 40 x 30 bounds, so patches cut to the bounds alone
        // would leave traces of it.
        shadow.distance = 6.0f;
        shadow.size = 5.0f;
        top.layer_style().drop_shadows = {shadow};
        std::uint64_t const id = top.id();
        CanvasWidget canvas;
        canvas.resize(500, 400);
        canvas.set_document(&document);
        canvas.set_tool(CanvasTool::Move);
        // At 30 % the transform box's handles would cover the small layer.
        canvas.set_show_transform_controls(false);
        canvas.set_snap_enabled(false);
        canvas.set_selected_layer_ids({id});
        canvas.set_zoom_centered(zoom);
        canvas.show();
        canvas.ensure_render_cache();
        auto at = [&](int x, int y) { return canvas.widget_position(QPoint(x, y)); };
        send_mouse(canvas, QEvent::MouseButtonPress, at(110, 70), Qt::LeftButton, Qt::LeftButton);
        QPoint const path[] = {{145, 80}, {150, 86}, {158, 95}, {131, 71}, {104, 62}, {90, 55}, {97, 66}, {170, 120}};
        for (QPoint const point : path) {
            send_mouse(canvas, QEvent::MouseMove, at(point.x(), point.y()), Qt::NoButton, Qt::LeftButton);
            // Read from the canvas, not worked out from the path: at 30 % one widget pixel spans
            // more than three document pixels, so the offset differs from the path's numbers.
            QPoint const delta = canvas.move_state().delta;
            SCOPED_TRACE(testing::Message() << "delta " << delta.x() << ", " << delta.y());
            ASSERT_TRUE(canvas.move_state().preview_valid);
            // At 100 % the first move shifts the 40-pixel-wide layer by 35, so its old and new
            // places overlap; the patches must still not cover a pixel twice.
            EXPECT_TRUE(patches_apart(canvas.move_state().preview_patches));
            // The move is applied to a copy, since the document itself has to stay unmoved during
            // the drag.
            Document moved = document;
            moved.find_layer(id)->set_bounds(Rect{100 + delta.x(), 60 + delta.y(), 40, 30});
            EXPECT_EQ(cache_with_preview(canvas), qimage_from_document(moved, true));
        }
        // Releasing at the point of the last move adds no travel, so the patches of that move are
        // still right and can be reused.
        QPoint const last = path[std::size(path) - 1];
        send_mouse(canvas, QEvent::MouseButtonRelease, at(last.x(), last.y()), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(canvas.render_cache_diagnostics().move_preview_patch_reuses, 1);
        // The release has moved the layer in the document itself, so no copy is needed here.
        EXPECT_EQ(canvas.render_cache_image(), qimage_from_document(document, true));
    }
}

TEST(MoveTool, ClicksAndSnapsBackRecordNothing)
{
    MoveFixture f;
    send_mouse(f.canvas, QEvent::MouseButtonPress, f.at(30, 30), Qt::LeftButton, Qt::LeftButton);
    // One pixel of travel still counts as a click.
    send_mouse(f.canvas, QEvent::MouseMove, f.at(31, 30), Qt::NoButton, Qt::LeftButton);
    send_mouse(f.canvas, QEvent::MouseButtonRelease, f.at(31, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(f.labels.isEmpty());
    // Snapping pulls the layer back onto its own old edges: delta 0, no step.
    f.canvas.set_snap_enabled(true);
    test::drag_with(f.canvas, Qt::LeftButton, f.at(30, 30), f.at(33, 32));
    EXPECT_EQ(f.top().bounds(), (Rect{20, 20, 50, 50}));
    EXPECT_TRUE(f.labels.isEmpty());
}

TEST(MoveTool, SelectedLayersMoveTogetherAndLockedOnesRefuse)
{
    MoveFixture f;
    // The layer added first is at the front of the list.
    std::uint64_t const background = f.document.layers().front().id();
    f.canvas.set_selected_layer_ids({background, f.top_id});
    test::drag_with(f.canvas, Qt::LeftButton, f.at(30, 30), f.at(40, 30));
    EXPECT_EQ(f.labels, QStringList{"Move layers"});
    // The press was on the square, yet the background moved by the same 10 pixels because it is
    // selected too.
    EXPECT_EQ(f.document.layers().front().bounds().x, 10);

    // Both layers are locked, so that with the selection cleared the drag finds nothing it may
    // move.
    set_layer_locks_position(f.top(), true);
    set_layer_locks_position(f.document.layers().front(), true);
    f.canvas.set_selected_layer_ids({});
    test::drag_with(f.canvas, Qt::LeftButton, f.at(40, 30), f.at(60, 30));
    EXPECT_EQ(f.statuses.last(), "Layer position is locked.");
    // Still the one label of the first drag; the refused one announces nothing.
    EXPECT_EQ(f.labels.size(), 1);
}

TEST(MoveTool, ArrowKeysNudgeTheMovableLayers)
{
    MoveFixture f;
    // The arrow keys nudge the layer with a tool other than Move as well.
    f.canvas.set_tool(CanvasTool::Brush);
    send_key(f.canvas, Qt::Key_Right);
    send_key(f.canvas, Qt::Key_Down, Qt::ShiftModifier);
    send_key(f.canvas, Qt::Key_Left, Qt::NoModifier, true); // auto-repeat: the layer nudge acts once
    // Right adds 1 to x, Shift with Down adds 10 to y, and the repeated Left is dropped: (20, 20)
    // becomes (21, 30).
    EXPECT_EQ(f.top().bounds(), (Rect{21, 30, 50, 50}));
    EXPECT_EQ(f.labels, (QStringList{"Nudge layer", "Nudge layer"}));
    set_layer_locks_position(f.top(), true);
    send_key(f.canvas, Qt::Key_Right);
    EXPECT_EQ(f.statuses.last(), "Layer position is locked.");
    // The cache must have followed both nudges, and the refused one must not have changed it.
    EXPECT_EQ(f.canvas.render_cache_image(), qimage_from_document(f.document, true));
}

// Records the area every paint of a widget covers.
struct PaintedArea : QObject {
    QRegion area;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Adds up over several paints, because two nudges may be drawn in one paint or in
            // more. The type check above makes the cast valid.
            area += static_cast<QPaintEvent*>(event)->region();
        }
        // False passes the event on, so the widget still paints.
        return false;
    }
};

TEST(MoveTool, ANudgeRedrawsTheTransformFrameWhereItWasAndWhereItIsBeyondTheDocument)
{
    // The layer reaches past the document's right edge, so does its frame.
    MoveFixture f;
    // The square now ends at x 320, 20 pixels past the document's width of 300.
    f.top().set_bounds(Rect{270, 20, 50, 50});
    f.canvas.set_zoom_centered(1.0);
    // The bounds were set behind the canvas's back, so it has to be told.
    f.canvas.document_changed();
    f.canvas.set_show_transform_controls(true);
    // Delivers the paints still pending from the setup; otherwise they would count as painted area
    // and hide a missing redraw.
    QCoreApplication::processEvents();
    // The frame's pen, its handles and the rotation handle above it.
    auto frame_area = [&] {
        std::optional<QRectF> const box = f.canvas.move_transform_controls_rect();
        EXPECT_TRUE(box.has_value());
        // Leaves 5 pixels around the box and 37 above it. An empty rectangle would pass the region
        // checks below, so the expectation before it is what fails when there is no box.
        return box ? f.canvas.widget_rect_for_document_rect(*box).toAlignedRect().adjusted(-5, -37, 5, 5) : QRect();
    };
    QRect const before = frame_area();
    PaintedArea painted;
    f.canvas.installEventFilter(&painted);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up}) {
        send_key(f.canvas, key, Qt::ShiftModifier);
    }
    // Repaints are only queued by the keys; this delivers them while the filter is still
    // installed.
    QCoreApplication::processEvents();
    f.canvas.removeEventFilter(&painted);
    ASSERT_EQ(f.top().bounds(), (Rect{260, 10, 50, 50}));
    QRect const after = frame_area();
    // Whatever is left after the subtraction was never repainted and would still show the old
    // frame.
    EXPECT_EQ(QRegion(before).subtracted(painted.area), QRegion()) << "the old frame is painted over";
    EXPECT_EQ(QRegion(after).subtracted(painted.area), QRegion()) << "the new one is drawn, also beyond the document";
}

TEST(MoveTool, AFailedSmartObjectRenderRestoresTheDocumentWithoutAStep)
{
    MoveFixture f;
    // Marks the layer as a smart object, whose move has to be rendered through the callback below.
    f.top().metadata()[smart_object_key] = "1";
    f.top().set_smart_filter_stack(SmartFilterStack{});
    int renders = 0;
    f.canvas.set_smart_object_transform_render_callback([&](std::uint64_t id) {
        ++renders;
        EXPECT_EQ(id, f.top_id);
        // False reports that the render failed, and the canvas must then put the old bounds back.
        return false;
    });
    test::drag_with(f.canvas, Qt::LeftButton, f.at(30, 30), f.at(60, 30));
    // Once for the whole drag, not once for each move.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(f.top().bounds(), (Rect{20, 20, 50, 50}));
    EXPECT_TRUE(f.labels.isEmpty());

    // A render that succeeds takes the step with the state before the move.
    Rect snapshot_bounds;
    // Takes the place of the fixture's callback, so it has to add the label itself. It notes the
    // bounds the document shows at that moment, which are what an undo snapshot would save.
    f.canvas.set_before_edit_callback([&](QString label) {
        f.labels << label;
        snapshot_bounds = f.top().bounds();
    });
    f.canvas.set_smart_object_transform_render_callback([](std::uint64_t) { return true; });
    test::drag_with(f.canvas, Qt::LeftButton, f.at(30, 30), f.at(60, 30));
    EXPECT_EQ(f.labels, QStringList{"Move layer"});
    // The edit is announced while the document shows the old place, though the layer ends at 20 +
    // 30 = 50.
    EXPECT_EQ(snapshot_bounds, (Rect{20, 20, 50, 50}));
    EXPECT_EQ(f.top().bounds(), (Rect{50, 20, 50, 50}));
}

TEST(MoveTool, LargeMovesPreviewWithOutlinesOnly)
{
    test::test_application();
    Document document(2200, 2200, PixelFormat::rgba8());
    std::uint64_t const big_id = document.add_pixel_layer("Big", test::filled_rgba8(2200, 2200, 0, 0, 0, 0)).id();
    std::uint64_t const small_id = document.add_pixel_layer("Small", test::filled_rgba8(2200, 2200, 0, 0, 0, 0)).id();
    // Looked up only after both layers are added, as adding the second might invalidate a
    // reference to the first.
    Layer& big = *document.find_layer(big_id);
    big.pixels() = test::filled_rgba8(2000, 1900, 9, 9, 9, 255);
    big.set_bounds(Rect{0, 0, 2000, 1900});
    Layer& small = *document.find_layer(small_id);
    // 990 x 990 is 980,100 pixels, far less than the 3.8 million of the big layer; the shadow
    // below is what brings this one to outline mode.
    small.pixels() = test::filled_rgba8(990, 990, 9, 9, 9, 255);
    small.set_bounds(Rect{1200, 1200, 990, 990});
    small.layer_style().drop_shadows.emplace_back();
    CanvasWidget canvas;
    canvas.resize(400, 300);
    canvas.set_document(&document);
    canvas.set_tool(CanvasTool::Move);
    canvas.set_snap_enabled(false);
    // At 10 % the 2200-pixel document takes 220 widget pixels, so every press and release point
    // fits in the 400 x 300 canvas.
    canvas.set_zoom_centered(0.1);
    canvas.show();
    canvas.ensure_render_cache();
    struct Case {
        std::uint64_t id;
        QPoint press;
        QPoint to;
        bool outline;
    };
    // 3.8 Mpx and more with a 10-pixel move: outline; 1 Mpx only with effects.
    for (Case const c : {Case{big_id, QPoint(100, 100), QPoint(300, 100), true},
             Case{small_id, QPoint(1500, 1500), QPoint(1500, 1700), true}}) {
        // Chooses the layer to drag, since no selection is set; the second press lies inside both
        // layers.
        document.set_active_layer(c.id);
        QPoint const press = canvas.widget_position(c.press);
        send_mouse(canvas, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        send_mouse(canvas, QEvent::MouseMove, canvas.widget_position(c.to), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(canvas.move_state().outline_mode, c.outline) << c.id;
        // With outlines no patches are rendered, so the preview never becomes valid.
        EXPECT_FALSE(canvas.move_state().preview_valid);
        send_mouse(canvas, QEvent::MouseButtonRelease, canvas.widget_position(c.to), Qt::LeftButton, Qt::NoButton);
    }
    // The counter runs on over both cases, one for each drag.
    EXPECT_EQ(canvas.render_cache_diagnostics().move_outline_previews, 2);
}

} // namespace
