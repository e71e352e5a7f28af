/*
 * These tests drive the layer commands of one shared main window and check what each leaves behind
 * in the document, the undo stack, the history list, the status bar and the row widgets. A test
 * builds its layers with the helpers, and open moves them into a new session and hands back that
 * session's document. Commands then run on the window and act on the rows selected in the list or
 * on the active layer. A change made straight on the document reaches the widgets only through a
 * refresh call, so tests refresh before they read rows or buttons. Sessions stay open between
 * tests, so counts are read from the current session.
 */
#include "ui/main_window/main_window.h"

#include "core/model/layer_locks.h"
#include "core/pixels/pixel_buffers_identical.h"
#include "render/flatten/flatten_rgba8.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/layers/layer_id_payload.h"
#include "ui/panels/layers/layer_list_widget.h"

#include "tests/support/qt_test_application.h"

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmor;
using namespace velmor::ui;

namespace {

// One value goes to the buffer's clear: the default 255 gives an opaque layer, and 0 gives one
// that covers nothing, as the duplicate test needs for its top layer.
Layer pixel(unsigned long long id, std::string name, std::uint8_t alpha = 255)
{
    PixelBuffer pixels(8, 8, PixelFormat::rgba8());
    pixels.clear(alpha);
    return Layer(id, std::move(name), std::move(pixels));
}

// Children go in bottom first, so the last one in the vector is the topmost inside the group. A
// braced list copies its layers into the vector, so the moves here take those copies and not the
// caller's objects.
Layer folder(unsigned long long id, std::string name, std::vector<Layer> children)
{
    Layer group(id, std::move(name), LayerKind::group);
    for (Layer& child : children) {
        group.add_child(std::move(child));
    }
    return group;
}

// Names come bottom first and from the top level only; a folder gives its own name but not those
// of its children.
std::vector<std::string> top_names(Document const& document)
{
    std::vector<std::string> names;
    for (Layer const& layer : document.layers()) {
        names.push_back(layer.name());
    }
    return names;
}

// One window for the suite; every test opens its own document in a new tab.
class LayerCommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application object has to exist before any widget, and the settings are cleared
        // before the window is built so that its constructor cannot pick up old ones.
        velmor::test::test_application();
        velmor::test::clear_test_settings();
        window = new MainWindow;
        window->resize(1200, 800);
        // Shown and sized, because the drop test takes its positions from real row rectangles and
        // the lock test grabs a button's picture.
        window->show();
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }

    // Opens `layers` (bottom first) in a new 400 x 300 document, the last active.
    Document& open(std::vector<Layer> layers, int width = 400, int height = 300)
    {
        Document document(width, height, PixelFormat::rgba8());
        for (Layer& layer : layers) {
            document.add_layer(std::move(layer));
        }
        // back() on an empty vector is undefined, so a document without layers keeps no active
        // layer from here.
        if (!document.layers().empty()) {
            document.set_active_layer(document.layers().back().id());
        }
        // The local document is moved from here on. The returned reference comes from the window
        // and relies on the new session having become the current one.
        window->add_document_session(std::move(document), QStringLiteral("Test"), QString());
        window->refresh_layer_list();
        window->refresh_layer_controls();
        return window->document();
    }

    std::size_t undo_steps() const { return window->session().undo_stack.size(); }
    // Row 0 holds the newest step. A missing or empty list gives an empty string, so a comparison
    // fails instead of crashing.
    QString last_history() const
    {
        QListWidget* history = window->history_list();
        return history != nullptr && history->count() > 0 ? history->item(0)->text() : QString();
    }
    QString status() const { return window->statusBar()->currentMessage(); }
    LayerListWidget* list() const { return window->layer_list(); }
    // Replaces the selection; the order of the ids has no effect. Each id must have a row, since
    // the item is used without a null check.
    void select(std::vector<std::uint64_t> const& ids)
    {
        list()->clearSelection();
        for (std::uint64_t id : ids) {
            list()->item_for_layer_id(id)->setSelected(true);
        }
    }

    static MainWindow* window;
};

MainWindow* LayerCommandsTest::window = nullptr;

} // namespace

TEST_F(LayerCommandsTest, ThePanelSitsInTheLayersDockAndShowsTheActiveDocument)
{
    Document& document = open({pixel(1, "Background"), pixel(2, "Top")});
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->objectName(), "layerList");
    QWidget* dock = window->findChild<QWidget*>(QStringLiteral("layersDock"));
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isAncestorOf(list()));
    ASSERT_EQ(list()->count(), 2);
    // Rows run top to bottom, the reverse of the document, so row 0 is layer 2. Role 256 is Qt's
    // first user role, which here holds the layer id.
    EXPECT_EQ(list()->item(0)->data(256).toULongLong(), 2U);
    EXPECT_EQ(list()->selected_layer_ids_top_to_bottom(), std::vector<std::uint64_t>{2});
    // Setting the active layer on the document leaves the list alone; the refresh is what carries
    // it into the row selection.
    document.set_active_layer(1);
    window->refresh_layer_list();
    EXPECT_EQ(list()->selected_layer_ids_top_to_bottom(), std::vector<std::uint64_t>{1});
}

TEST_F(LayerCommandsTest, NewLayersFoldersAndDuplicatesTakeTheirNamesAndOneUndoStepEach)
{
    Document& document = open({pixel(1, "Background"), pixel(2, "Layer 1"), pixel(3, "Layer 2")});
    window->add_layer();
    // The number does not go on from the highest name in use, which is Layer 2: with three layers,
    // whose ids end at 3, the new one is Layer 4.
    EXPECT_EQ(document.layers().back().name(), "Layer 4");
    EXPECT_EQ(last_history(), "New layer");
    EXPECT_EQ(undo_steps(), 1U);

    // The source is selected again before the second command, so that both copies are taken from
    // layer 2 and not the second from the first copy. The second slips in between source and first
    // copy, and as "Layer 1 copy" is taken it becomes "Layer 1 copy 2".
    select({2});
    window->duplicate_active_layer();
    select({2});
    window->duplicate_active_layer();
    // Each copy goes directly above its source.
    EXPECT_EQ(top_names(document), (std::vector<std::string>{"Background", "Layer 1", "Layer 1 copy 2",
                                       "Layer 1 copy", "Layer 2", "Layer 4"}));
    EXPECT_EQ(last_history(), "Duplicate layer");

    // With no row selected the folder comes out on top of the stack and becomes the active layer.
    list()->clearSelection();
    window->create_layer_folder();
    EXPECT_EQ(document.layers().back().name(), "Folder 1");
    EXPECT_EQ(document.active_layer_id(), document.layers().back().id());
    EXPECT_EQ(status(), "Created folder");
    // One new layer, two duplicates and one folder make four steps.
    EXPECT_EQ(undo_steps(), 4U);
    window->undo();
    EXPECT_EQ(top_names(document).back(), "Layer 4");
}

// A copy goes directly above its source, in its folder and with its
// clipping: the picture of opaque layers stays as it was.
TEST_F(LayerCommandsTest, ADuplicateStaysInItsFolderAndClippingGroup)
{
    auto const painted = [](unsigned long long id, std::string name, std::uint8_t r, std::uint8_t g, bool clipped) {
        Layer layer = pixel(id, std::move(name));
        PixelBuffer& pixels = layer.pixels();
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                std::uint8_t* px = pixels.pixel(x, y);
                px[0] = r;
                px[1] = g;
                // Blue runs from 0 to 210 across the eight columns, so a copy shifted sideways
                // would change the picture too.
                px[2] = static_cast<std::uint8_t>(x * 30);
                // Alpha is either 255 or 0, so that drawing a layer twice looks the same as
                // drawing it once. At half alpha a second copy would raise the cover from 0.5 to
                // 0.75 and the comparison would fail for a correct duplicate.
                px[3] = x < 6 ? 255 : 0;
            }
        }
        layer.set_clipped(clipped);
        return layer;
    };
    struct Case {
        char const* what;
        std::uint64_t source;
        std::uint64_t parent; // 0: the top level
    };
    for (Case const c : {Case{"a clipped layer", 3, 0}, Case{"a layer in a folder", 5, 4}, Case{"a clipping base", 2, 0}}) {
        std::vector<Layer> layers;
        layers.push_back(pixel(1, "Background"));
        layers.push_back(painted(2, "Base", 20, 40, false));
        layers.push_back(painted(3, "Clipped", 250, 10, true));
        layers.push_back(folder(4, "Folder", {painted(5, "Inside", 90, 250, false)}));
        layers.push_back(pixel(6, "Top", 0));
        Document& document = open(std::move(layers));
        // Flattened before the command runs, as the reference for the comparison at the end of the
        // case.
        PixelBuffer const before = flatten_document_rgba8(document);

        select({c.source});
        window->duplicate_active_layer();
        // as_const makes both branches the same const vector type, so the reference binds to the
        // document's own list without a copy. Layer 5 has to be looked for in folder 4, since the
        // top level does not hold it.
        std::vector<Layer> const& siblings
            = c.parent == 0 ? std::as_const(document).layers() : std::as_const(document).find_layer(c.parent)->children();
        auto const at = std::find_if(
            siblings.begin(), siblings.end(), [&](Layer const& layer) { return layer.id() == c.source; });
        // The order matters: at + 1 is valid only once at is known not to be the end, and it may
        // be read only if it is not the end either.
        ASSERT_NE(at, siblings.end()) << c.what;
        ASSERT_NE(at + 1, siblings.end()) << c.what;
        Layer const& copy = *(at + 1);
        EXPECT_EQ(copy.name(), at->name() + " copy") << c.what;
        EXPECT_EQ(copy.clipped(), at->clipped()) << c.what;
        // The picture alone would miss this. Top is fully clear, so a copy of the folder's layer
        // landing above it would flatten to the same pixels.
        EXPECT_EQ(document.layers().back().name(), "Top") << c.what << ": nothing lands on top";
        EXPECT_TRUE(pixel_buffers_identical(flatten_document_rgba8(document), before)) << c.what;
    }
}

TEST_F(LayerCommandsTest, OpacityValuesCoalesceIntoOneStepAppliedOnce)
{
    Document& document = open({pixel(1, "Background"), pixel(2, "Paint")});
    std::size_t const before = undo_steps();
    // Three values in quick succession, as from a dragged slider, must share one undo step.
    for (int value : {10, 20, 30}) {
        window->set_active_layer_opacity(value);
        QTest::qWait(5);
    }
    EXPECT_EQ(undo_steps(), before + 1);
    EXPECT_EQ(last_history(), "Opacity");
    // The step is counted at once, but the value may reach the layer later, so this polls for up
    // to a second. The last value wins: 30 becomes 0.30.
    QTRY_COMPARE_WITH_TIMEOUT(document.find_layer(2)->opacity(), 0.30f, 1000);
    // Long enough for the pending edit to close; without the pause the next value could still join
    // the first step.
    QTest::qWait(300);
    // Out-of-range values are clamped: 140 ends as 1.0 and, below, -5 as 0.0. The finish call
    // applies a pending value at once, with no need to wait.
    window->set_active_layer_opacity(140);
    EXPECT_EQ(undo_steps(), before + 2) << "a closed edit opens a new step";
    window->finish_pending_layer_opacity_edit();
    EXPECT_EQ(document.find_layer(2)->opacity(), 1.0f);
    window->set_active_layer_opacity(-5);
    window->finish_pending_layer_opacity_edit();
    EXPECT_EQ(document.find_layer(2)->opacity(), 0.0f);
    EXPECT_TRUE(list()->item_for_layer_id(2)->toolTip().contains("0% opacity")) << "the row follows the edit";

    // Fill skips folders: a selection of only folders opens nothing.
    window->undo();
    Document& grouped = open({folder(5, "Group", {pixel(6, "Inside")})});
    std::size_t const steps = undo_steps();
    grouped.set_active_layer(5);
    window->refresh_layer_list();
    window->set_active_layer_fill_opacity(40);
    window->finish_pending_layer_fill_opacity_edit();
    // The value 40 is dropped for the folder: no step is recorded and its fill stays at 1.0.
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(grouped.find_layer(5)->fill_opacity(), 1.0f);
}

TEST_F(LayerCommandsTest, APendingOpacityLandsOnTheDocumentItWasMeantFor)
{
    Document& first = open({pixel(1, "Background"), pixel(2, "Paint")});
    // Both this reference and first are used after another session is added, so adding one must
    // not move the sessions already there.
    MainWindow::DocumentSession& first_session = window->session();
    window->set_active_layer_opacity(25);
    // The same ids on purpose: an edit that kept only the layer id and looked it up in the current
    // document would change this layer 2 instead.
    Document& second = open({pixel(1, "Background"), pixel(2, "Same id")});
    // Gives a delayed edit time to run while the second document is current; the finish call then
    // settles whatever is still pending.
    QTest::qWait(80);
    window->finish_pending_layer_opacity_edit();
    EXPECT_EQ(second.find_layer(2)->opacity(), 1.0f) << "the other document's layer 2 is untouched";
    EXPECT_EQ(first.find_layer(2)->opacity(), 0.25f);
    EXPECT_EQ(first_session.undo_stack.size(), 1U);
}

TEST_F(LayerCommandsTest, TheEyeButtonMarksTheDocumentModifiedWithoutAnUndoStep)
{
    Document& document = open({pixel(1, "Background"), pixel(2, "Paint")});
    // Sets the saved state as the baseline, so that the modified flag read later can come only
    // from the click.
    window->set_session_saved(window->session());
    ASSERT_FALSE(window->session_is_modified(window->session()));
    auto* eye = list()->itemWidget(list()->item_for_layer_id(2))->findChild<QToolButton*>("layerVisibilityCheck");
    ASSERT_NE(eye, nullptr);
    eye->click();
    EXPECT_FALSE(document.find_layer(2)->visible());
    EXPECT_EQ(undo_steps(), 0U);
    EXPECT_TRUE(window->session_is_modified(window->session()));
    EXPECT_EQ(status(), "Layer hidden");
}

TEST_F(LayerCommandsTest, LockButtonsShowAMixedSelection)
{
    Layer locked = pixel(2, "Locked");
    // Flag 1 is the one behind the transparent pixels button. Only one of the two selected layers
    // has it, so the button is unchecked and carries the "mixed" property.
    set_layer_lock_flags(locked, 1);
    open({pixel(1, "Plain"), std::move(locked)});
    select({2, 1});
    window->refresh_layer_controls();
    auto* transparent = window->findChild<QToolButton*>("layerLockTransparentButton");
    ASSERT_NE(transparent, nullptr);
    EXPECT_FALSE(transparent->isChecked());
    EXPECT_TRUE(transparent->property("mixed").toBool());
    EXPECT_EQ(transparent->toolTip(), "Lock transparent pixels\nMixed selection");
    // The look the style sheet gives each state: its border and its middle.
    auto look = [&] {
        // The grabbed image is in device pixels, so widget coordinates are multiplied by the
        // ratio: at a ratio of 2 the inner sample at (3, 3) is read at (6, 6). The border is read
        // at the left edge, halfway down.
        QImage const shot = transparent->grab().toImage();
        double const scale = shot.devicePixelRatio();
        int const y = int(transparent->height() / 2 * scale);
        return std::pair{QColor(shot.pixel(0, y)).name(), QColor(shot.pixel(int(3 * scale), int(3 * scale))).name()};
    };
    EXPECT_EQ(look(), (std::pair<QString, QString>{"#7b8490", "#2f3136"})) << "mixed";

    // On a mixed selection the command gives the flag to both layers, which turns the button from
    // mixed to checked.
    window->set_active_layer_lock_flag(1, true);
    EXPECT_EQ(status(), "Layer lock enabled");
    select({2, 1});
    window->refresh_layer_controls();
    EXPECT_TRUE(transparent->isChecked());
    EXPECT_FALSE(transparent->property("mixed").toBool());
    EXPECT_EQ(look(), (std::pair<QString, QString>{"#c9a944", "#3b3420"})) << "checked";
}

TEST_F(LayerCommandsTest, ClippingNeedsAPixelLayerBelow)
{
    Document& document = open({pixel(1, "Bottom"), pixel(2, "Top")});
    // Layer 1 has nothing below it, so the command only reports why and records no step.
    document.set_active_layer(1);
    window->toggle_active_layer_clipping();
    EXPECT_EQ(status(), "Create Clipping Mask needs a pixel layer below");
    EXPECT_EQ(undo_steps(), 0U);
    document.set_active_layer(2);
    window->toggle_active_layer_clipping();
    EXPECT_TRUE(document.find_layer(2)->clipped());
    EXPECT_EQ(last_history(), "Create clipping mask");
    EXPECT_NE(list()->itemWidget(list()->item_for_layer_id(2))->findChild<QWidget*>("layerClippingBadgeButton"), nullptr);
}

// Groups are drawn as clipping bases, and a clipped group clips with the
// layers above it: the rows say so.
TEST_F(LayerCommandsTest, LayersClippedToAGroupShowTheClipBadge)
{
    Layer clipped_group = folder(3, "Clipped group", {pixel(4, "Inside")});
    clipped_group.set_clipped(true);
    Layer top = pixel(5, "Top");
    top.set_clipped(true);
    Document& document = open({folder(1, "Base group", {pixel(2, "Inside base")}), std::move(clipped_group), std::move(top)});
    window->refresh_layer_list();
    // Layers 3 and 5 form one chain on group 1: the clipped group sits on it directly, and the
    // pixel layer above the clipped group shares the same base.
    for (unsigned long long const id : {3ULL, 5ULL}) {
        SCOPED_TRACE(id);
        EXPECT_NE(list()->itemWidget(list()->item_for_layer_id(id))->findChild<QWidget*>("layerClippingBadgeButton"), nullptr);
    }
    // Being inside the base group does not make a layer clipped, so its row has no badge.
    EXPECT_EQ(list()->itemWidget(list()->item_for_layer_id(2))->findChild<QWidget*>("layerClippingBadgeButton"), nullptr);
    document.set_active_layer(5);
    window->toggle_active_layer_clipping();
    EXPECT_FALSE(document.find_layer(5)->clipped());
    // What lies right below layer 5 is a group, itself clipped; clipping must still be possible
    // again after it was released.
    window->toggle_active_layer_clipping();
    EXPECT_TRUE(document.find_layer(5)->clipped());
}

TEST_F(LayerCommandsTest, MasksAddWhiteApplyIntoAlphaAndInvertBack)
{
    Document& document = open({pixel(1, "Paint")});
    window->add_layer_mask();
    Layer const* layer = document.find_layer(1);
    ASSERT_TRUE(layer->mask());
    EXPECT_EQ(layer->mask()->default_color, 255);
    // The mask takes the size of the document, 400 x 300, and not that of the 8 x 8 layer; its
    // last pixel, at (399, 299), is white as well.
    EXPECT_EQ(layer->mask()->bounds.width, 400);
    EXPECT_EQ(layer->mask()->bounds.height, 300);
    EXPECT_EQ(*layer->mask()->pixels.pixel(399, 299), 255);
    EXPECT_EQ(window->active_canvas()->layer_edit_target(), LayerEditTarget::LayerMask);
    window->add_layer_mask();
    EXPECT_EQ(status(), "Layer already has a mask");

    Layer* writable = document.find_layer(1);
    writable->mask()->pixels.clear(128);
    // One pixel differs from the rest, so that a result with the same value everywhere cannot
    // pass. Inverting takes 10 to 245 and back to 10, and the default colour from 255 to 0 and
    // back.
    writable->mask()->pixels.pixel(0, 0)[0] = 10;
    window->invert_active_layer_mask();
    window->invert_active_layer_mask();
    EXPECT_EQ(*document.find_layer(1)->mask()->pixels.pixel(0, 0), 10);
    EXPECT_EQ(*document.find_layer(1)->mask()->pixels.pixel(3, 3), 128);
    EXPECT_EQ(document.find_layer(1)->mask()->default_color, 255);

    // The layer was opaque, so its alpha becomes the mask's value: 128 in general and 10 at the
    // corner. With the mask gone, editing has to go back to the layer's pixels.
    window->apply_active_layer_mask();
    layer = document.find_layer(1);
    EXPECT_FALSE(layer->mask());
    EXPECT_EQ(layer->pixels().pixel(3, 3)[3], 128);
    EXPECT_EQ(layer->pixels().pixel(0, 0)[3], 10);
    EXPECT_EQ(status(), "Applied layer mask");
    EXPECT_EQ(window->active_canvas()->layer_edit_target(), LayerEditTarget::LayerPixels);
}

TEST_F(LayerCommandsTest, MoveUpMovesTheSelectedTopLevelBlockOnePlace)
{
    Document& document = open({pixel(1, "A"), pixel(2, "S1"), pixel(3, "S2"), pixel(4, "B")});
    // Selected top first, yet the two layers keep their order: the block passes B as a whole, and
    // S1 stays below S2.
    select({3, 2});
    window->move_active_layer(1);
    EXPECT_EQ(top_names(document), (std::vector<std::string>{"A", "B", "S1", "S2"}));
    EXPECT_EQ(last_history(), "Move layer");
    std::size_t const steps = undo_steps();
    // Layer 2 exists, but one unknown id in the list cancels the whole deletion.
    window->delete_layers({2, 999});
    EXPECT_EQ(undo_steps(), steps) << "an unknown id deletes nothing";
    EXPECT_EQ(document.layers().size(), 4U);
}

TEST_F(LayerCommandsTest, DropsMoveOnlyThisListsRowsAndTheButtonsTakeThem)
{
    Document& document = open({pixel(1, "Bottom"), folder(2, "Folder", {pixel(3, "Inner")}), pixel(4, "Top")});
    LayerListWidget* layers = list();
    // The ids alone do not make a drag this list's own; the source token does. The caller keeps
    // the returned object until the drop is over, because Qt's events only point to the data.
    auto payload = [&](QByteArray ids, bool ours) {
        auto data = std::make_unique<QMimeData>();
        data->setData(layer_ids_mime_type, ids);
        if (ours) {
            data->setData(layer_drag_source_mime_type, layers->drag_source_token());
        }
        return data;
    };
    auto drop_at = [&](QWidget* target, QPoint at, QMimeData const* data) {
        // The enter event goes first, as in a real drag, so the target can accept the data before
        // the drop arrives. Events are processed afterwards so that work queued by the drop is
        // done before the checks.
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents();
    };

    // Onto its own gap: nothing changes and no step is recorded.
    auto const top = payload("4", true);
    QRect const top_rect = layers->visualItemRect(layers->item_for_layer_id(4));
    // Two pixels below the row's top edge means the gap above it, which is where the topmost layer
    // already is.
    drop_at(layers->viewport(), QPoint(150, top_rect.top() + 2), top.get());
    EXPECT_EQ(undo_steps(), 0U);

    // Into the folder's middle band: at the top of its children.
    window->session().collapsed_group_ids.clear();
    window->refresh_layer_list();
    QRect const folder_rect = layers->visualItemRect(layers->item_for_layer_id(2));
    auto const bottom = payload("1", true);
    drop_at(layers->viewport(), QPoint(150, folder_rect.top() + 20), bottom.get());
    ASSERT_EQ(document.find_layer(2)->children().size(), 2U);
    // Children are stored bottom first, so back() is the topmost, above Inner.
    EXPECT_EQ(document.find_layer(2)->children().back().id(), 1U);
    EXPECT_EQ(last_history(), "Reorder layers");
    EXPECT_EQ(status(), "Reordered layers");

    // The Delete button takes rows of this list and refuses other ids.
    auto* remove = window->findChild<QPushButton*>("layerDeleteButton");
    ASSERT_NE(remove, nullptr);
    // Layer 4 exists here, so only the missing token can make the button refuse this drop; the
    // same id with the token deletes it.
    auto const foreign = payload("4", false);
    drop_at(remove, QPoint(5, 5), foreign.get());
    EXPECT_NE(document.find_layer(4), nullptr) << "another window's ids name nothing here";
    auto const own = payload("4", true);
    drop_at(remove, QPoint(5, 5), own.get());
    EXPECT_EQ(document.find_layer(4), nullptr);
    EXPECT_EQ(last_history(), "Delete layer");
    // The button's drop highlight must be off again once the drop is done.
    EXPECT_FALSE(remove->property("layerDropActive").toBool());
}
