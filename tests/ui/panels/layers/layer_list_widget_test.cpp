/*
 * Drives the Layers list with synthetic mouse, wheel and drag events and checks selection,
 * clipping toggles, scrolling and drop handling. Presses go to a row's child widgets, while wheel
 * and drag events go to the viewport, whose coordinates the hit tests use. A drop of the list's
 * own payload is stored as a request, and a callback tells that it is ready for one taker. Some
 * callbacks run from the event loop and not inside the event, so tests process events before they
 * look at the results. Expected positions rest on plain rows being 44 pixels high.
 */
#include "tests/ui/panels/layers/layer_list_fixture.h"

#include "ui/panels/layers/layer_id_payload.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::group_layer;
using velmor::test::pixel_layer;
using velmor::test::ShownLayerList;

namespace {

// Five layers, topmost first in the list: 5, 4, 3, 2, 1.
struct FiveLayers : ShownLayerList {
    // Layer 5 is made active before the rebuild, so each test starts with the top row selected.
    FiveLayers()
    {
        for (unsigned long long id = 1; id <= 5; ++id) {
            document.add_layer(pixel_layer(id, "Layer " + std::to_string(id)));
        }
        document.set_active_layer(5);
        rebuild();
    }

    // Presses the name label and not the viewport, which takes the event through the row's child
    // widgets. Press and release are separate so that a test can look at the selection in between.
    void press_name(std::uint64_t id, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(child(id, "layerRowName"), Qt::LeftButton, modifiers, QPoint(5, 5));
    }
    void release_name(std::uint64_t id, QPoint at = QPoint(5, 5))
    {
        QTest::mouseRelease(child(id, "layerRowName"), Qt::LeftButton, {}, at);
    }
    // Sets the selection without the mouse. This leaves the current row where it was, because
    // selecting an item does not make it current.
    void select(std::vector<std::uint64_t> const& ids)
    {
        list->clearSelection();
        for (std::uint64_t id : ids) {
            item(id)->setSelected(true);
        }
    }
};

// Sent directly, the event is handled before this returns, so the scroll bar can be read at once.
// Without a pixel delta only the angle counts.
void send_wheel(QWidget* target, QPoint angle, QPoint pixel = {})
{
    QPointF const pos(10, 10);
    QWheelEvent event(pos, target->mapToGlobal(pos), pixel, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
        false);
    QApplication::sendEvent(target, &event);
}

// Carries the token of the given list, which is what makes the ids count as its own drag. The
// caller keeps ownership; the events get a bare pointer, so the data must outlive them.
std::unique_ptr<QMimeData> own_payload(LayerListWidget const& list, QByteArray ids)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(layer_ids_mime_type, ids);
    data->setData(layer_drag_source_mime_type, list.drag_source_token());
    return data;
}

// The toolkit delivers drag moves and drops only to the widget that accepted
// the drag's enter event, as in a real drag.
bool send_drag_enter(LayerListWidget& list, QPoint at, QMimeData const* data)
{
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    return enter.isAccepted();
}

// Sends the enter event first but returns the answer to the drop alone. A test that cares about
// the enter calls that helper itself.
bool send_drop(LayerListWidget& list, QPoint at, QMimeData const* data)
{
    send_drag_enter(list, at, data);
    QDropEvent event(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
    return event.isAccepted();
}

} // namespace

TEST(LayerListSelection, APressOnASelectedRowSelectsItAloneUnlessItBecomesADrag)
{
    FiveLayers shown;
    shown.select({5, 4, 3});
    shown.press_name(4);
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom().size(), 3U) << "kept while the press may drag";
    shown.release_name(4);
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), std::vector<std::uint64_t>{4});

    // Past the start-drag distance the three rows go on a drag (which ends at
    // once offscreen) and stay selected.
    shown.select({5, 4, 3});
    shown.press_name(4);
    QWidget* name = shown.child(4, "layerRowName");
    // A move with the left button held has no button of its own, only the held state. From x = 5
    // it covers exactly the start-drag distance, so reaching the limit must already start the
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(5 + QApplication::startDragDistance(), 5),
        name->mapToGlobal(QPointF(5 + QApplication::startDragDistance(), 5)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(name, &move);
    // This release ends a press that became a drag, so it must not reduce the selection to row 4
    // as the earlier one did.
    shown.release_name(4);
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), (std::vector<std::uint64_t>{5, 4, 3}));
}

TEST(LayerListSelection, ControlTogglesShiftRangesAndThumbnailsReachTheirCallbacks)
{
    FiveLayers shown;
    std::vector<std::pair<std::uint64_t, LayerCtrlClickTarget>> ctrl_clicks;
    shown.list->set_ctrl_click_callback([&](QListWidgetItem* item, LayerCtrlClickTarget target) {
        ctrl_clicks.emplace_back(item->data(256).toULongLong(), target);
    });
    shown.press_name(5);
    shown.release_name(5);
    // No release follows: Control toggles on the press itself. The second press on 5 takes it out
    // again and leaves 3.
    shown.press_name(3, Qt::ControlModifier);
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), (std::vector<std::uint64_t>{5, 3}));
    shown.press_name(5, Qt::ControlModifier);
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), std::vector<std::uint64_t>{3});

    // A Control-press on a thumbnail loads it instead and leaves the rows alone.
    QTest::mousePress(shown.child(2, "layerContentThumbnail"), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
    ASSERT_EQ(ctrl_clicks.size(), 1U);
    EXPECT_EQ(ctrl_clicks[0].first, 2U);
    EXPECT_EQ(ctrl_clicks[0].second, LayerCtrlClickTarget::Content);
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), std::vector<std::uint64_t>{3});

    // Shift ranges from the current row (3) to the clicked one, then on from it.
    shown.press_name(1, Qt::ShiftModifier);
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), (std::vector<std::uint64_t>{3, 2, 1}));
    // The previous Shift-press made row 1 the start of the next range, so this one reaches from 1
    // to 4. Had the start stayed at 3, only 4 and 3 would be selected.
    shown.press_name(4, Qt::ShiftModifier);
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), (std::vector<std::uint64_t>{4, 3, 2, 1}));
}

TEST(LayerListSelection, AltNearARowEdgeTogglesClippingOfTheUpperLayer)
{
    FiveLayers shown;
    std::vector<std::uint64_t> toggled;
    // The first callback is asked about a pair of layers and agrees every time here, so position
    // alone decides the hits below.
    shown.list->set_clip_boundary_callbacks([](std::uint64_t, std::uint64_t) { return true; },
        [&](std::uint64_t upper) { toggled.push_back(upper); });

    struct Case {
        std::uint64_t row;
        int dy;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> hit;
    };
    // In a 44-pixel row the top 6 pixels (0 to 5) belong to the boundary above and offset 38
    // already to the one below, as 44 - 6 = 38. A hit names the upper layer first. The outer edges
    // of the list have no second layer, so they give nothing.
    Case const cases[] = {
        {3, 5, std::pair<std::uint64_t, std::uint64_t>{4, 3}},
        {3, 6, std::nullopt},
        {3, 38, std::pair<std::uint64_t, std::uint64_t>{3, 2}},
        {5, 2, std::nullopt}, // above the first row
        {1, 40, std::nullopt}, // below the last row
    };
    for (Case const& c : cases) {
        EXPECT_EQ(shown.list->clip_boundary_hit(shown.row_point(c.row, c.dy)), c.hit) << c.row << " " << c.dy;
    }

    // Three pixels into row 3 is the boundary between 4 and 3, so the upper layer, 4, is the one
    // reported.
    QTest::mousePress(shown.row(3), Qt::LeftButton, Qt::AltModifier, QPoint(150, 3));
    EXPECT_TRUE(toggled.empty()) << "queued, not run inside the press";
    QCoreApplication::processEvents();
    EXPECT_EQ(toggled, std::vector<std::uint64_t>{4});
}

TEST(LayerListScrolling, WheelStepsFollowTheSingleStepAndPixelDeltas)
{
    ShownLayerList shown(150);
    for (unsigned long long id = 1; id <= 40; ++id) {
        shown.document.add_layer(pixel_layer(id, "L"));
    }
    shown.rebuild();
    QScrollBar* bar = shown.list->verticalScrollBar();
    // The cases start at 20 and move by 7 at most, so with this much range neither end of the bar
    // can cut a move short.
    ASSERT_GT(bar->maximum(), 30);
    struct Case {
        QPoint angle;
        QPoint pixel;
        int moved;
    };
    // With a single step of 3, a full notch of 120 moves 3. An angle of 20 comes to 20 * 3 / 120 =
    // 0.5 and moves nothing. A pixel delta is used as it is, whatever the step, and a sideways
    // notch scrolls the list vertically.
    Case const cases[] = {{{0, 120}, {}, -3}, {{0, 20}, {}, 0}, {{0, -120}, {}, 3}, {{0, 0}, {0, 7}, -7},
        {{120, 0}, {}, -3}};
    for (Case const& c : cases) {
        // Step and position are set anew for each case, so the moves do not add up.
        bar->setSingleStep(3);
        bar->setValue(20);
        send_wheel(shown.list->viewport(), c.angle, c.pixel);
        EXPECT_EQ(bar->value() - 20, c.moved) << c.angle.y() << " " << c.pixel.y();
    }
}

TEST(LayerListDropTargets, FolderBandsIndentationAndListEnds)
{
    ShownLayerList shown;
    shown.document.add_layer(pixel_layer(1, "Bottom"));
    shown.document.add_layer(group_layer(2, "Folder", {pixel_layer(3, "Inner")}));
    shown.document.add_layer(group_layer(4, "Empty", {}));
    shown.rebuild();
    using P = LayerDropIndicator;
    auto target = [&](std::uint64_t row, int dy, int x = 150) {
        return shown.list->drop_target_at(shown.row_point(row, dy, x));
    };
    // The expanded, empty folder: 14 above, 15 into, 15 below.
    EXPECT_EQ(target(4, 13), (LayerDropTarget{4, P::AboveItem}));
    // In 44 pixels the bands are 0 to 13, 14 to 28 and 29 to 43; the checks take the pixels on
    // both sides of each change.
    EXPECT_EQ(target(4, 14), (LayerDropTarget{4, P::OnItem}));
    EXPECT_EQ(target(4, 28), (LayerDropTarget{4, P::OnItem}));
    EXPECT_EQ(target(4, 29), (LayerDropTarget{4, P::BelowItem}));
    // With shown children the bottom band goes above the first child.
    EXPECT_EQ(target(2, 29), (LayerDropTarget{3, P::AboveItem}));
    // A layer row has two halves.
    EXPECT_EQ(target(1, 20), (LayerDropTarget{1, P::AboveItem}));
    // The halves meet at 44 / 2 = 22, the first pixel that counts as below.
    EXPECT_EQ(target(1, 22), (LayerDropTarget{1, P::BelowItem}));
    // Left of a nested row's content: the enclosing folder.
    int const content_left = shown.list->row_content_left(shown.item(3));
    // Four pixels left of the content still belong to the row; from the fifth on, the enclosing
    // folder is the target. The height within the nested row still chooses above or below.
    EXPECT_EQ(target(3, 10, content_left - 5), (LayerDropTarget{2, P::AboveItem}));
    EXPECT_EQ(target(3, 30, content_left - 5), (LayerDropTarget{2, P::BelowItem}));
    EXPECT_EQ(target(3, 10, content_left - 4), (LayerDropTarget{3, P::AboveItem}));
    // Below the last row.
    EXPECT_EQ(target(1, 60), (LayerDropTarget{1, P::BelowItem}));

    // A 20-pixel expanded folder: the bands are 8, 3 and 9.
    LayerListWidget bare;
    bare.resize(200, 200);
    auto* folder = new QListWidgetItem(&bare);
    // Sets by hand the roles a rebuild would fill in: id, folder flag and expanded flag. No row
    // widget is needed, as the drop target depends on the item's data and rectangle.
    folder->setData(256, QVariant::fromValue<qulonglong>(9));
    folder->setData(258, true);
    folder->setData(259, true);
    folder->setSizeHint(QSize(100, 20));
    bare.show();
    int const top = bare.visualItemRect(folder).top();
    EXPECT_EQ(bare.drop_target_at(QPoint(50, top + 7)).position, P::AboveItem);
    EXPECT_EQ(bare.drop_target_at(QPoint(50, top + 8)).position, P::OnItem);
    EXPECT_EQ(bare.drop_target_at(QPoint(50, top + 10)).position, P::OnItem);
    EXPECT_EQ(bare.drop_target_at(QPoint(50, top + 11)).position, P::BelowItem);

    LayerListWidget empty;
    // Without rows there is nothing to name, so the result equals a default target.
    EXPECT_EQ(empty.drop_target_at(QPoint(5, 5)), LayerDropTarget{});
}

TEST(LayerListDrops, OnlyDragsOfThisListBecomeMoveRequests)
{
    FiveLayers shown;
    int finished = 0;
    QList<QUrl> files;
    shown.list->set_drop_finished_callback([&] { ++finished; });
    shown.list->set_file_drop_callback([&](QList<QUrl> const& urls) { files = urls; });

    // Our own payload: a request for the row under the pointer.
    auto const own = own_payload(*shown.list, "5\n3");
    // Offset 30 lies in the lower half of the row (22 to 43), which is why the request says below.
    // The ids keep the order of the payload.
    EXPECT_TRUE(send_drop(*shown.list, shown.row_point(1, 30), own.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
    auto request = shown.list->take_drop_request();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->layer_ids, (std::vector<unsigned long long>{5, 3}));
    EXPECT_EQ(request->target_layer_id, 1ULL);
    EXPECT_EQ(request->position, LayerDropPosition::below);
    EXPECT_FALSE(shown.list->take_drop_request()) << "taken once";

    // Another list's (or another running copy's) ids, and colours, are refused.
    QMimeData foreign;
    foreign.setData(layer_ids_mime_type, "5\n3");
    foreign.setData(layer_drag_source_mime_type, "someone else");
    QMimeData colour;
    colour.setColorData(QColor(Qt::red));
    for (QMimeData const* data : {static_cast<QMimeData const*>(&foreign), static_cast<QMimeData const*>(&colour)}) {
        // Refusal is checked at the enter and again at the drop. A foreign token rules the drag
        // out although its ids are well formed and exist in this list.
        EXPECT_FALSE(send_drag_enter(*shown.list, shown.row_point(2, 10), data));
        EXPECT_FALSE(send_drop(*shown.list, shown.row_point(2, 10), data));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown.list->take_drop_request());
    // Refused drops do not report a finished drop either, so the count stays at one.
    EXPECT_EQ(finished, 1);

    // Files go to the window's file drop, never to a layer move.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile("/tmp/picture.png")});
    EXPECT_TRUE(send_drop(*shown.list, shown.row_point(2, 10), &file));
    QCoreApplication::processEvents();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].toLocalFile(), "/tmp/picture.png");
    EXPECT_FALSE(shown.list->take_drop_request());
}

TEST(LayerListDrops, ThePreviewFollowsTheTargetAndTheEdgesScrollTheList)
{
    ShownLayerList shown(150);
    for (unsigned long long id = 1; id <= 30; ++id) {
        shown.document.add_layer(pixel_layer(id, "L"));
    }
    shown.rebuild();
    auto const own = own_payload(*shown.list, "30");
    EXPECT_TRUE(send_drag_enter(*shown.list, shown.row_point(20, 5), own.get()));
    // The drag entered over row 20, so a preview at row 28 shows that the move was followed.
    // Offset 5 is in the upper half, hence above.
    QDragMoveEvent move(shown.row_point(28, 5), Qt::MoveAction, own.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown.list->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    ASSERT_TRUE(shown.list->shown_drop_preview());
    EXPECT_EQ(*shown.list->shown_drop_preview(), (LayerDropTarget{28, LayerDropIndicator::AboveItem}));
    auto* line = shown.list->viewport()->findChild<QWidget*>("layerDropInsertionIndicator");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    // The line is centred on the boundary, so it lies half over row 29 and half over row 28.
    EXPECT_EQ(line->geometry().center().y(), shown.list->visualItemRect(shown.item(28)).top());

    QScrollBar* bar = shown.list->verticalScrollBar();
    // Starting in the middle leaves room for a step, so the bar's end cannot hide it.
    bar->setValue(bar->maximum() / 2);
    int const before = bar->value();
    shown.list->update_auto_scroll(QPoint(50, 10));
    EXPECT_TRUE(shown.list->auto_scroll_running());
    // Calls the step directly instead of waiting for it. No events are processed in between, so
    // the exact difference can be checked.
    shown.list->apply_auto_scroll_step();
    // Near the top edge the list scrolls up, by at least one pixel even if the bar's single step
    // is 0.
    EXPECT_EQ(bar->value(), before - std::max(bar->singleStep(), 1));
    shown.list->update_auto_scroll(QPoint(50, 70));
    EXPECT_FALSE(shown.list->auto_scroll_running()) << "the middle of the list does not scroll";

    QDragLeaveEvent leave;
    // Leaving hides the line but must not delete it, as the pointer found earlier is used again
    // below.
    QApplication::sendEvent(shown.list->viewport(), &leave);
    EXPECT_FALSE(shown.list->shown_drop_preview());
    EXPECT_FALSE(line->isVisible());
}
