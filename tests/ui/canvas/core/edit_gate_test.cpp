/*
 * Exercises when a canvas lets an edit begin and which pixels that edit would reach: layer pixels,
 * a layer mask, a document channel, a Smart Filter mask or the quick mask. GateFixture binds a
 * document to a canvas and records both callbacks, so a refusal appears as a status text and a
 * pass as an undo label. The tests bring document and target into some state, call the canvas,
 * then read those lists and the canvas's own target. Several of them remove or replace what the
 * target refers to, because the canvas has to notice that the next time it is used or notified.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A canvas whose status and before-edit reports the test reads.
struct GateFixture {
    // The callbacks capture this, so a fixture has to stay where it was built. The added layer is
    // expected to become the active one, since layer() looks it up through the active id.
    GateFixture()
    {
        document.add_pixel_layer("Background", test::filled_rgba8(100, 100, 255, 255, 255, 255));
        canvas.set_document(&document);
        canvas.set_status_callback([this](QString text) { statuses << text; });
        canvas.set_before_edit_callback([this](QString label) { labels << label; });
    }
    // Both lookups are dereferenced unchecked, so this needs an active layer that is still in the
    // document. It can't be called after clear_active_layer or after that layer is removed.
    Layer& layer() { return *document.find_layer(*document.active_layer_id()); }
    // Declared ahead of the canvas because members are initialized in declaration order and a
    // widget needs an existing QApplication.
    QApplication& application = test::test_application();
    Document document{100, 100, PixelFormat::rgba8()};
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
};

// Builds a one-channel 8-bit buffer filled with a single value, the format these tests use for
// masks and channels.
PixelBuffer gray(int width, int height, std::uint8_t value)
{
    PixelBuffer pixels(width, height, PixelFormat::gray8());
    pixels.clear(value);
    return pixels;
}

TEST(EditGate, RefusesWithOneMessageAndNoUndoStep)
{
    struct Case {
        char const* name;
        // Brings a fresh fixture into the state in which begin_edit has to refuse.
        std::function<void(GateFixture&)> arrange;
        char const* message;
    };
    std::vector<Case> const cases = {
        {"component", [](GateFixture& f) { f.canvas.set_component_channel_preview(LayerEditTarget::GreenComponent); },
            "Color component channels are read-only"},
        {"spot channel",
            [](GateFixture& f) {
                std::uint64_t const id = f.document.allocate_channel_id();
                f.document.add_channel(DocumentChannel(id, "Spot", DocumentChannelKind::spot, gray(100, 100, 0)));
                f.canvas.set_document_channel_edit_target(id, MaskDisplayMode::Off);
            },
            "Spot channels are read-only"},
        {"channel gone",
            [](GateFixture& f) {
                std::uint64_t const id = f.document.allocate_channel_id();
                f.document.add_channel(DocumentChannel(id, "Alpha 1", DocumentChannelKind::alpha, gray(100, 100, 0)));
                f.canvas.set_document_channel_edit_target(id, MaskDisplayMode::Overlay);
                // The channel is removed after it became the target, so the canvas is left with an
                // id that no longer finds anything. Removing it first would test the setter and
                // not the gate.
                f.document.remove_channel(id);
            },
            "Select a saved channel to edit"},
        {"locked mask",
            [](GateFixture& f) {
                f.layer().set_mask(LayerMask{Rect{0, 0, 10, 10}, gray(10, 10, 255), 255, false});
                // The lock is set for the layer's image pixels while the target is its mask, so
                // this case shows that the lock holds for painting on the mask as well.
                set_layer_locks_image_pixels(f.layer(), true);
                f.canvas.set_layer_edit_target(LayerEditTarget::LayerMask);
            },
            "Layer pixels are locked."},
        {"no mask", [](GateFixture& f) { f.canvas.set_layer_edit_target(LayerEditTarget::LayerMask); },
            "Select a layer mask to edit"},
        {"text", [](GateFixture& f) { f.layer().metadata()[layer_text_key] = "{}"; },
            "Select a normal pixel layer before painting on text"},
        {"smart object", [](GateFixture& f) { f.layer().metadata()[smart_object_key] = "1"; },
            "Smart object contents can't be painted. Rasterize the layer to edit its pixels."},
        {"no layer", [](GateFixture& f) { f.document.clear_active_layer(); },
            "Select an editable 8-bit pixel layer first"},
    };
    for (Case const& c : cases) {
        // A new fixture for every case keeps targets, locks and recorded reports from leaking into
        // the next one.
        GateFixture f;
        c.arrange(f);
        EXPECT_FALSE(f.canvas.begin_edit("Brush stroke")) << c.name;
        // Comparing the whole list, not just its last entry, also fails if the gate reports twice
        // or reports a second reason.
        EXPECT_EQ(f.statuses, QStringList{QString::fromUtf8(c.message)}) << c.name;
        // The before-edit callback is where an undo step would be taken, so an empty list shows
        // that the refusal came before it.
        EXPECT_TRUE(f.labels.isEmpty()) << c.name;
    }
}

TEST(EditGate, PassesToTheUndoSnapshotOnPixelsMasksAndAlphaChannels)
{
    // One fixture goes through three targets in turn, so the labels pile up and their order can be
    // checked at the end.
    GateFixture f;
    EXPECT_TRUE(f.canvas.begin_edit("Brush stroke"));
    f.layer().set_mask(LayerMask{Rect{0, 0, 10, 10}, gray(10, 10, 255), 255, false});
    f.canvas.set_layer_edit_target(LayerEditTarget::LayerMask);
    EXPECT_TRUE(f.canvas.begin_edit("Fill"));
    std::uint64_t const id = f.document.allocate_channel_id();
    f.document.add_channel(DocumentChannel(id, "Alpha 1", DocumentChannelKind::alpha, gray(100, 100, 0)));
    f.canvas.set_document_channel_edit_target(id, MaskDisplayMode::Off);
    // The channel was targeted with Off, yet the mode becomes ChannelOnly: a channel being edited
    // has to be visible somehow. Overlay, in contrast, is kept as asked.
    EXPECT_EQ(f.canvas.mask_display_mode(), MaskDisplayMode::ChannelOnly);
    EXPECT_TRUE(f.canvas.document_channel_is_editable());
    EXPECT_TRUE(f.canvas.begin_edit("Gradient"));
    EXPECT_EQ(f.labels, (QStringList{"Brush stroke", "Fill", "Gradient"}));
    EXPECT_TRUE(f.statuses.isEmpty());

    // Without callbacks the checks still hold and a pass still passes.
    CanvasWidget bare;
    // The second canvas shares the document but has its own edit target, so the mask and channel
    // targeted through the fixture's canvas don't carry over.
    bare.set_document(&f.document);
    bare.set_layer_edit_target(LayerEditTarget::LayerPixels);
    EXPECT_TRUE(bare.begin_edit("Brush stroke"));
    // The same canvas that just passed must now refuse, with no status callback there to receive
    // the message.
    bare.set_component_channel_preview(LayerEditTarget::RedComponent);
    EXPECT_FALSE(bare.begin_edit("Brush stroke"));
}

TEST(EditTargets, LayerMasksGrowOnlyWithinTheDocumentAndKeepTheirPixels)
{
    GateFixture f;
    // The mask is 255 throughout with a single 7 as a marker, and its default colour is 0. Old
    // pixels, the marker's position and newly added area can therefore be told apart after
    // growing.
    PixelBuffer pixels = gray(100, 100, 255);
    *pixels.pixel(10, 10) = 7;
    f.layer().set_mask(LayerMask{Rect{0, 0, 100, 100}, pixels, 0, false});
    f.canvas.set_layer_edit_target(LayerEditTarget::LayerMask);
    // Painting off the document grows nothing.
    EXPECT_FALSE(f.canvas.active_grayscale_edit_target(QRect(-50, -50, 10, 10)).has_value());

    // A mask reaching past the document edge (a file may carry one) keeps its
    // pixels beyond the edge when it grows: only the request is clipped.
    f.document.resize_canvas(200, 200);
    // Only the bounds move, not the buffer, so buffer pixel (10, 10) now lies at document point
    // (-10, -10), outside the document.
    f.layer().mask()->bounds = Rect{-20, -20, 100, 100};
    std::optional<GrayscaleEditTarget> target = f.canvas.active_grayscale_edit_target(QRect(150, 150, 5, 5));
    ASSERT_TRUE(target.has_value());
    // The new bounds are the union of the old ones and the request. They start at -20 and end at
    // 150 + 5 = 155, which makes 175 pixels each way.
    EXPECT_EQ(target->bounds, (Rect{-20, -20, 175, 175}));
    EXPECT_EQ(*target->pixels->pixel(10, 10), 7);   // the old pixel past the document edge, kept in place
    // Buffer pixel (30, 30) is document point (10, 10). The origin stayed at -20, so old pixels
    // keep their buffer positions.
    EXPECT_EQ(*target->pixels->pixel(30, 30), 255); // old pixels inside the document too
    // This is document point (150, 150), inside the request and well past the old mask's end at
    // 80.
    EXPECT_EQ(*target->pixels->pixel(170, 170), 0); // new area takes the default colour
    // Inside the bounds nothing grows.
    EXPECT_EQ(f.canvas.active_grayscale_edit_target(QRect(0, 0, 3, 3))->bounds, (Rect{-20, -20, 175, 175}));
}

TEST(SmartFilterMaskTarget, RefusedCommitsRestoreTheBytesAndUnchangedEditsReportNothing)
{
    GateFixture f;
    std::uint64_t const owner = *f.document.active_layer_id();
    // Three refusals in a row: a mask that isn't the document's size, an owner id of 0, and a
    // four-channel buffer in place of a gray one. Each must return false and leave the target on
    // the layer pixels.
    EXPECT_FALSE(f.canvas.set_smart_filter_mask_edit_target(owner, gray(10, 10, 0), MaskDisplayMode::Overlay));
    EXPECT_FALSE(f.canvas.set_smart_filter_mask_edit_target(0, gray(100, 100, 0), MaskDisplayMode::Overlay));
    EXPECT_FALSE(f.canvas.set_smart_filter_mask_edit_target(owner, test::filled_rgba8(100, 100, 0, 0, 0, 0), MaskDisplayMode::Overlay));
    EXPECT_EQ(f.canvas.layer_edit_target(), LayerEditTarget::LayerPixels);
    ASSERT_TRUE(f.canvas.set_smart_filter_mask_edit_target(owner, gray(100, 100, 200), MaskDisplayMode::Overlay));

    int commits = 0;
    // Captured by reference, so the same callback can refuse the first commit and accept the
    // second.
    bool accept = false;
    f.canvas.set_smart_filter_mask_committed_callback([&](std::uint64_t id, QString label, PixelBuffer mask, QRegion dirty) {
        ++commits;
        EXPECT_EQ(id, owner);
        EXPECT_EQ(label, "Fill");
        // Inverting gives 255 - 200 = 55, so the callback already receives the edited mask. It
        // holds for both commits only because the refused one is rolled back to 200 first;
        // otherwise the second inversion would deliver 200.
        EXPECT_EQ(*mask.pixel(0, 0), 55);
        EXPECT_EQ(dirty.boundingRect(), QRect(0, 0, 100, 100));
        return accept;
    });
    // The touched rectangle is returned even though the host refuses the commit, so it doesn't
    // tell whether the edit was kept. The mask's bytes do.
    QRect const inverted = f.canvas.invert_smart_filter_mask("Fill");
    EXPECT_EQ(inverted, QRect(0, 0, 100, 100));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(*f.canvas.smart_filter_mask_target().mask.pixel(0, 0), 200); // refused: restored
    EXPECT_TRUE(f.labels.isEmpty()); // the host stores masks itself, no undo snapshot

    accept = true;
    f.canvas.invert_smart_filter_mask("Fill");
    EXPECT_EQ(commits, 2);
    // The accepted commit leaves the inverted value in the target, where the refused one put back
    // 200.
    EXPECT_EQ(*f.canvas.smart_filter_mask_target().mask.pixel(0, 0), 55);

    // An edit that changed nothing calls nobody.
    EXPECT_TRUE(f.canvas.begin_edit("Brush stroke"));
    // Nothing was painted between begin and finish, so the commit count must stay at 2.
    f.canvas.finish_smart_filter_mask_edit();
    EXPECT_EQ(commits, 2);

    // The owner deleted: the gate refuses and leaves the target.
    f.document.remove_layer(owner);
    // The target's owner is looked up when an edit begins, since removing the layer from the
    // document doesn't by itself tell the canvas.
    EXPECT_FALSE(f.canvas.begin_edit("Brush stroke"));
    EXPECT_EQ(f.statuses.last(), "The Smart Filter mask is no longer available");
    EXPECT_EQ(f.canvas.layer_edit_target(), LayerEditTarget::LayerPixels);
}

// A change notice after the mask's layer went away ends the mask's edit, so
// the overlay goes and no stroke paints into a mask nothing shows.
TEST(EditTargets, AChangeNoticeLetsGoOfAMaskWhoseLayerIsGone)
{
    struct Case {
        char const* notice;
        std::function<void(CanvasWidget&)> notify;
    };
    Case const cases[] = {
        {"document change", [](CanvasWidget& canvas) { canvas.document_changed(QRect(0, 0, 4, 4)); }},
        {"mask change", [](CanvasWidget& canvas) {
             canvas.active_edit_target_changed_impl(QRegion(0, 0, 4, 4), CanvasWidget::DocumentChangeReason::Edit);
         }},
    };
    for (Case const& c : cases) {
        GateFixture f;
        // A second layer owns the mask, so the background layer is still in the document once the
        // owner is removed.
        std::uint64_t const owner = f.document.add_pixel_layer("Smart", test::filled_rgba8(100, 100, 0, 0, 0, 255)).id();
        ASSERT_TRUE(f.canvas.set_smart_filter_mask_edit_target(owner, gray(100, 100, 0), MaskDisplayMode::Overlay));
        // The first notice comes while the layer exists and must change nothing. Without this
        // check, a canvas that dropped the target on any notice would pass too.
        c.notify(f.canvas);
        EXPECT_TRUE(f.canvas.editing_smart_filter_mask()) << c.notice << ": the layer is still there";
        f.document.remove_layer(owner);
        c.notify(f.canvas);
        EXPECT_EQ(f.canvas.layer_edit_target(), LayerEditTarget::LayerPixels) << c.notice;
        EXPECT_EQ(f.canvas.mask_display_mode(), MaskDisplayMode::Off) << c.notice;
        // An owner id of 0 stands for no owner, which is why the setter refuses it as an argument.
        EXPECT_EQ(f.canvas.smart_filter_mask_target().owner_id, 0u) << c.notice;
    }
}

TEST(EditTargets, EveryTargetChangeStartsTheStrokeTrackingAfresh)
{
    GateFixture f;
    std::uint64_t const layer = *f.document.active_layer_id();
    std::uint64_t const channel = f.document.allocate_channel_id();
    f.document.add_channel(DocumentChannel(channel, "Alpha 1", DocumentChannelKind::alpha, gray(100, 100, 0)));
    // Real mouse events need a laid-out widget. At zoom 1.0 one document pixel is one widget
    // pixel, so the strokes below cover the same distance in both.
    f.canvas.resize(200, 200);
    f.canvas.show();
    f.canvas.set_zoom_centered(1.0);
    f.canvas.set_tool(CanvasTool::Brush);
    // Reads the tracking state anew on each call. Smoothing and the axis start are not part of it
    // and are checked separately further down.
    auto fresh = [&f] {
        StrokeTracking const& t = f.canvas.stroke_tracking();
        return !t.snapshot && t.visited.empty() && !t.has_last_dab && t.carried_distance == 0.0;
    };
    // Takes document points and converts them to widget positions, so the strokes don't depend on
    // the pan. For a move, button is NoButton while buttons still holds the left one, as Qt
    // reports a drag.
    auto stroke = [&f](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        test::send_mouse(f.canvas, type, f.canvas.widget_position(at), button, buttons);
    };
    struct Case {
        char const* name;
        std::function<void()> before;
        std::function<void()> change;
    };
    std::vector<Case> const cases = {
        {"layer mask", [] {}, [&f] { f.canvas.set_layer_edit_target(LayerEditTarget::LayerMask); }},
        {"alpha channel", [] {}, [&f, channel] { f.canvas.set_document_channel_edit_target(channel, MaskDisplayMode::Overlay); }},
        {"smart-filter mask", [] {},
            [&f, layer] { f.canvas.set_smart_filter_mask_edit_target(layer, gray(100, 100, 0), MaskDisplayMode::Overlay); }},
    };
    for (Case const& c : cases) {
        // The previous case left its own target behind. Going back to the layer pixels makes every
        // case change the target from the same start.
        f.canvas.set_layer_edit_target(LayerEditTarget::LayerPixels);
        c.before();
        stroke(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
        stroke(QEvent::MouseMove, QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
        // Proves that the press and move left some tracking behind; without that, the check after
        // the change would pass for nothing.
        ASSERT_FALSE(fresh()) << c.name;
        c.change();
        EXPECT_TRUE(fresh()) << c.name;
        // The release comes after the target change, so the button is up again before the next
        // case presses it.
        stroke(QEvent::MouseButtonRelease, QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
    }

    // Leaving a smart-filter mask mid-stroke ends the stroke: its smoothing
    // and Shift axis go with it.
    f.canvas.set_layer_edit_target(LayerEditTarget::LayerPixels);
    ASSERT_TRUE(f.canvas.set_smart_filter_mask_edit_target(layer, gray(100, 100, 0), MaskDisplayMode::Overlay));
    stroke(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    stroke(QEvent::MouseMove, QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    // At least one of the two must be set before the target is cleared, or the checks that they
    // are gone would prove nothing.
    ASSERT_TRUE(f.canvas.stroke_tracking().smoothing_active || !f.canvas.stroke_tracking().axis_start.isNull());
    f.canvas.clear_smart_filter_mask_edit_target();
    EXPECT_TRUE(fresh());
    EXPECT_FALSE(f.canvas.stroke_tracking().smoothing_active);
    EXPECT_TRUE(f.canvas.stroke_tracking().axis_start.isNull());
    stroke(QEvent::MouseButtonRelease, QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
}

TEST(EditTargets, AQuickMaskOfAnotherSizeIsNoTarget)
{
    GateFixture f;
    f.canvas.set_quick_mask_active(true);
    // Turning the quick mask on supplies a usable target at the start, so the later refusal comes
    // from the snapshot's mask and not from a missing one.
    ASSERT_TRUE(f.canvas.active_grayscale_edit_target(QRect(0, 0, 10, 10)));
    // An undo step taken on the document before a resize carries a mask of
    // the old size.
    SelectionSnapshot stale;
    // The document is 100 by 100, so this 10 by 10 mask can't be matched to it pixel for pixel.
    stale.quick_mask = gray(10, 10, 255);
    f.canvas.apply_selection_snapshot(stale);
    EXPECT_FALSE(f.canvas.active_grayscale_edit_target(QRect(0, 0, 10, 10)));
    f.canvas.set_quick_mask_active(false);
}

TEST(EditTargets, HitTestsSkipFaintPixelsAndPositionLockedGroups)
{
    test::test_application();
    Document document(20, 20, PixelFormat::rgba8());
    // Everything has alpha 7 except one pixel with alpha 8; the + 3 reaches the fourth byte of an
    // RGBA pixel. The hit test at (1, 1) must miss and the one at (5, 5) must hit, which puts the
    // limit between 7 and 8.
    PixelBuffer faint = test::filled_rgba8(20, 20, 0, 0, 0, 7);
    *(faint.pixel(5, 5) + 3) = 8;
    Layer& pixel_layer = document.add_pixel_layer("Faint", faint);
    std::uint64_t const faint_id = pixel_layer.id();
    CanvasWidget canvas;
    canvas.set_document(&document);
    EXPECT_EQ(canvas.topmost_move_layer_at(QPoint(1, 1), true), nullptr);
    ASSERT_NE(canvas.topmost_move_layer_at(QPoint(5, 5), true), nullptr);
    EXPECT_EQ(canvas.topmost_move_layer_at(QPoint(5, 5), true)->id(), faint_id);

    Layer group(document.allocate_layer_id(), "Group", LayerKind::group);
    Layer child(document.allocate_layer_id(), "Child", test::filled_rgba8(20, 20, 1, 2, 3, 255));
    child.set_bounds(Rect{0, 0, 20, 20});
    // push_back copies the child, so its bounds have to be set before this line. The copy keeps
    // the id, which is why child_id can still be read from the local object.
    group.children().push_back(child);
    set_layer_locks_position(group, true);
    std::uint64_t const child_id = child.id();
    document.add_layer(group);
    // The child is opaque and lies above the faint layer, but its group is locked in position.
    // With true the search passes over it to the layer below, although the child itself carries no
    // lock.
    EXPECT_EQ(canvas.topmost_move_layer_at(QPoint(5, 5), true)->id(), faint_id);
    // With false the group's lock doesn't count, and the same point finds the child.
    EXPECT_EQ(canvas.topmost_move_layer_at(QPoint(5, 5), false)->id(), child_id);
}

} // namespace

namespace {

TEST(EditTargets, UndoKeepsAChannelTargetOnlyWhileTheChannelExists)
{
    GateFixture f;
    std::uint64_t const id = f.document.allocate_channel_id();
    f.document.add_channel(DocumentChannel(id, "Alpha 1", DocumentChannelKind::alpha, gray(100, 100, 0)));
    f.canvas.set_document_channel_edit_target(id, MaskDisplayMode::Overlay);
    // The copy carries a channel with the same id. The target is held by id, so it can survive the
    // switch to a different Document object.
    Document restored = f.document;
    f.canvas.set_document_for_history_restore(&restored, false);
    EXPECT_EQ(f.canvas.layer_edit_target(), LayerEditTarget::DocumentChannel);
    EXPECT_EQ(f.canvas.mask_display_mode(), MaskDisplayMode::Overlay);
    Document without = f.document;
    without.remove_channel(id);
    // The restored document lacks the channel, so the target falls back to the layer pixels and
    // the overlay is switched off with it.
    f.canvas.set_document_for_history_restore(&without, false);
    EXPECT_EQ(f.canvas.layer_edit_target(), LayerEditTarget::LayerPixels);
    EXPECT_EQ(f.canvas.mask_display_mode(), MaskDisplayMode::Off);
    // A plain binding always starts on the layer pixels.
    f.canvas.set_document_channel_edit_target(id, MaskDisplayMode::Overlay);
    f.canvas.set_component_channel_preview(LayerEditTarget::RedComponent);
    // Unlike a history restore, a plain binding drops the target even when the document being
    // bound still has what it referred to.
    f.canvas.set_document(&f.document);
    EXPECT_EQ(f.canvas.layer_edit_target(), LayerEditTarget::LayerPixels);
}

} // namespace
