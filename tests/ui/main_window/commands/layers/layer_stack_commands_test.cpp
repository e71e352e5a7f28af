/*
 * Checks layer naming, reordering and insertion on documents built in memory, then the edit object
 * that merges a run of values into one. Expected orders read bottom to top, as the layer lists are
 * stored. The naming and stack tests need no window, only layers of one pixel, because ids, names
 * and positions are all they compare. The last test runs on Qt's event loop, since both the
 * delayed apply and the automatic close happen while it waits.
 */
#include "ui/main_window/commands/layers/coalesced_layer_edit.h"
#include "ui/main_window/commands/layers/layer_names.h"
#include "ui/main_window/commands/layers/layer_stack_edits.h"

#include "core/model/layer_tree.h"

#include "tests/support/qt_test_application.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace velmor;
using namespace velmor::ui;

namespace {

Layer named(unsigned long long id, std::string name)
{
    return Layer(id, std::move(name), PixelBuffer(1, 1, PixelFormat::rgba8()));
}

// The children come by value so that each can be moved into the folder; a caller's braced list is
// used up here.
Layer stack_folder(unsigned long long id, std::string name, std::vector<Layer> children)
{
    Layer group(id, std::move(name), LayerKind::group);
    for (Layer& child : children) {
        group.add_child(std::move(child));
    }
    return group;
}

std::vector<std::string> names_bottom_up(std::vector<Layer> const& layers)
{
    std::vector<std::string> names;
    for (Layer const& layer : layers) {
        names.push_back(layer.name());
    }
    return names;
}

} // namespace

TEST(LayerNames, NewLayersFoldersAndCopiesTakeTheFirstFreeName)
{
    Document document(4, 4, PixelFormat::rgba8());
    EXPECT_EQ(default_new_layer_name(document), "Layer 1");
    EXPECT_EQ(default_new_folder_name(document), "Folder 1");
    document.add_layer(named(1, "Background"));
    document.add_layer(named(2, "Layer 1"));
    document.add_layer(named(3, "Layer 2"));
    // Three layers give number 4 although "Layer 3" is not taken, so the expected number is not
    // simply the lowest gap.
    EXPECT_EQ(default_new_layer_name(document), "Layer 4");

    Document nested(4, 4, PixelFormat::rgba8());
    nested.add_layer(stack_folder(1, "Folder 1", {named(2, "Layer 2")}));
    // Layers inside folders count too: the folder and its child make two, hence "Layer 3", while
    // the single folder gives "Folder 2".
    EXPECT_EQ(default_new_layer_name(nested), "Layer 3");
    EXPECT_EQ(default_new_folder_name(nested), "Folder 2");

    std::set<std::string> taken{"Layer 1", "Layer 1 copy", "Photo COPY"};
    struct Case {
        char const* name;
        char const* copy;
    };
    // The order of the cases matters, because each call adds its result to the shared set. "Layer
    // 1" takes "Layer 1 copy 2", so the next case gets 3, and "Sky copy 7" gives "Sky copy" first
    // and "Sky copy 2" when repeated. "Photo COPY" shows that the suffix is recognised in any
    // case, while taken names are compared exactly.
    Case const cases[] = {{"Layer 1", "Layer 1 copy 2"}, {"Layer 1 copy", "Layer 1 copy 3"},
        {"Photo COPY", "Photo copy"}, {"Sky copy 7", "Sky copy"}, {"Sky copy 7", "Sky copy 2"},
        {"copyist", "copyist copy"}};
    for (Case const& c : cases) {
        EXPECT_EQ(unique_layer_copy_name(QString::fromUtf8(c.name), taken), QString::fromUtf8(c.copy)) << c.name;
    }
}

TEST(LayerStackEdits, MoveOneStepMovesSelectedBlocksAndStopsAtTheEnds)
{
    struct Case {
        std::vector<std::string> before; // bottom to top
        std::set<std::uint64_t> ids;      // ids are positions + 1
        int step;
        std::vector<std::string> after;
    };
    // A selected layer at the end in the direction of travel stays put, and the others still move
    // up to it: in S1, U, S2 the top S2 is blocked while S1 passes U. A step of 0 changes nothing.
    Case const cases[] = {
        {{"A", "S1", "S2", "B"}, {2, 3}, 1, {"A", "B", "S1", "S2"}},
        {{"A", "B", "S1", "S2"}, {3, 4}, 1, {"A", "B", "S1", "S2"}},
        {{"S1", "U", "S2"}, {1, 3}, 1, {"U", "S1", "S2"}},
        {{"S", "A", "B"}, {1}, -1, {"S", "A", "B"}},
        {{"A", "B", "S"}, {3}, -1, {"A", "S", "B"}},
        {{"A", "B"}, {1}, 0, {"A", "B"}},
    };
    for (Case const& c : cases) {
        std::vector<Layer> layers;
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            layers.push_back(named(i + 1, c.before[i]));
        }
        move_top_level_layers_one_step(layers, c.ids, c.step);
        EXPECT_EQ(names_bottom_up(layers), c.after);
    }
}

TEST(LayerStackEdits, NewLayersGoAboveTheAnchorAndFoldersWhereTheirTopmostLayerStood)
{
    Document document(4, 4, PixelFormat::rgba8());
    document.add_layer(named(1, "A"));
    document.add_layer(stack_folder(2, "F", {named(3, "In")}));
    // The anchor 3 sits inside folder 2, so the new layer joins that folder's list and not the top
    // level.
    insert_layer_above(document, named(10, "New"), 3);
    EXPECT_EQ(names_bottom_up(document.find_layer(2)->children()), (std::vector<std::string>{"In", "New"}));
    // No layer has id 999; an unknown anchor puts the layer on top of the document.
    insert_layer_above(document, named(11, "Top"), 999);
    EXPECT_EQ(document.layers().back().name(), "Top");

    // Indices 1 and 3 of five: the folder takes index 2 of the shortened list.
    Document five(4, 4, PixelFormat::rgba8());
    for (unsigned long long id = 1; id <= 5; ++id) {
        five.add_layer(named(id, std::string(1, static_cast<char>('A' + id - 1))));
    }
    // The ids are given top first, yet the folder holds B below D: document order decides, not the
    // order of the list. D stood at index 3 with one taken layer below it, so the folder lands at
    // 3 - 1 = 2.
    place_layers_in_new_folder(five, {4, 2}, Layer(20, "Folder 1", LayerKind::group));
    EXPECT_EQ(names_bottom_up(five.layers()), (std::vector<std::string>{"A", "C", "Folder 1", "E"}));
    EXPECT_EQ(names_bottom_up(five.find_layer(20)->children()), (std::vector<std::string>{"B", "D"}));

    // Layers of two lists: the folder goes on top and takes both.
    place_layers_in_new_folder(document, {10, 1}, Layer(21, "Folder 2", LayerKind::group));
    EXPECT_EQ(document.layers().back().id(), 21U);
    EXPECT_EQ(names_bottom_up(document.find_layer(21)->children()), (std::vector<std::string>{"A", "New"}));

    // Nothing listed: an empty folder on top.
    place_layers_in_new_folder(document, {}, Layer(22, "Folder 3", LayerKind::group));
    EXPECT_EQ(document.layers().back().id(), 22U);
    EXPECT_TRUE(document.layers().back().children().empty());
}

TEST(LayerStackEdits, ANewLayerRenewsOnlyTheListItJoins)
{
    // Cached effect masks are keyed by the layers' revisions: a layer the
    // insertion only passes by keeps them, a folder it joins renews them.
    Document document(4, 4, PixelFormat::rgba8());
    document.add_layer(stack_folder(1, "Lower", {named(2, "Deep")}));
    document.add_layer(named(3, "A"));
    document.add_layer(stack_folder(4, "F", {named(5, "In")}));
    document.add_layer(named(6, "B"));
    // The lookup goes through a const document, so that taking a reading uses no mutable access to
    // the layers under test.
    auto revisions = [&](unsigned long long id) {
        Layer const* layer = std::as_const(document).find_layer(id);
        return std::make_pair(layer->render_revision(), layer->content_revision());
    };
    std::map<unsigned long long, std::pair<std::uint64_t, std::uint64_t>> before;
    for (unsigned long long id : {1, 2, 3, 4, 5, 6}) {
        before[id] = revisions(id);
    }
    insert_layer_above(document, named(10, "Above B"), 6);
    insert_layer_above(document, named(11, "Above In"), 5);
    // Layer 4 is left out because it is the folder that receives "Above In"; its child 5, the
    // anchor, must keep its revisions.
    for (unsigned long long id : {1, 2, 3, 5, 6}) {
        EXPECT_EQ(revisions(id), before[id]) << "layer " << id;
    }
    EXPECT_NE(revisions(4), before[4]) << "the folder that took the layer";
}

TEST(CoalescedLayerEdit, ValuesFiveMillisecondsApartApplyOnceAndCloseTheEdit)
{
    // Timers and QTest::qWait need an application object, so it has to exist before the edit is
    // made.
    velmor::test::test_application();
    std::vector<std::pair<std::int64_t, int>> applied;
    QObject owner;
    CoalescedLayerEdit edit(&owner, [&](std::int64_t session, std::vector<std::uint64_t> const& ids, int value) {
        EXPECT_EQ(ids, std::vector<std::uint64_t>{7});
        applied.emplace_back(session, value);
    });
    edit.open(3, {7});
    for (int value : {10, 20, 30}) {
        edit.feed(value);
        QTest::qWait(5);
    }
    // About 15 ms have passed since the first value and nothing is applied yet; the single call
    // that follows carries 30, the last value fed.
    EXPECT_TRUE(applied.empty());
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(applied.size()), 1, 1000);
    EXPECT_EQ(applied[0], (std::pair<std::int64_t, int>{3, 30}));
    // Applying and closing are separate moments: the edit is still open right after the value
    // lands and closes by itself later, without a second call.
    EXPECT_TRUE(edit.is_open());
    QTRY_VERIFY_WITH_TIMEOUT(!edit.is_open(), 1000);
    EXPECT_EQ(applied.size(), 1U);

    // Clamping, and a finish applies what is still pending at once.
    edit.open(4, {7});
    // Values are held to 0 to 100, so 140 arrives as 100 and -5 as 0. No event loop runs between
    // feed and finish, which shows that finish applies directly.
    edit.feed(140);
    edit.finish();
    edit.open(4, {7});
    edit.feed(-5);
    edit.finish();
    ASSERT_EQ(applied.size(), 3U);
    EXPECT_EQ(applied[1], (std::pair<std::int64_t, int>{4, 100}));
    EXPECT_EQ(applied[2], (std::pair<std::int64_t, int>{4, 0}));
    EXPECT_FALSE(edit.is_open());
}
