/*
 * Pins down how Document manages its layers, channels and metadata: which ids are handed out,
 * which layer becomes active, what is refused with which message, and which revision numbers move.
 * The helpers build small layers and groups with chosen ids, and expect_message checks an
 * exception's type and text. Several refused calls are followed by checks that the document kept
 * its state. The last test shows that a copied document shares pixel bytes and revision numbers
 * with its original until the copy is edited.
 */
#include "core/model/document.h"

#include "core/model/smart_object_metadata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace {

PixelBuffer gray(int w, int h)
{
    return PixelBuffer(w, h, PixelFormat::gray8());
}

// The pixels are 2 by 2 whatever the document's size; add_layer takes such a layer even into a 4
// by 3 document, while add_pixel_layer insists on matching dimensions.
Layer pixel_layer(unsigned long long id, char const* name = "L")
{
    return Layer(id, name, PixelBuffer(2, 2, PixelFormat::rgba8()));
}

// Children are added in list order and the first one ends up lowest, which the tests on search
// order and on the active layer depend on.
Layer group_of(unsigned long long id, std::vector<Layer> children)
{
    Layer group(id, "Group", LayerKind::group);
    for (Layer& child : children) {
        group.add_child(std::move(child));
    }
    return group;
}

// The message is compared in full, so a changed wording fails the test. An exception of an
// unrelated type is not caught here and reaches GoogleTest, which reports it as a failure.
template <typename Exception, typename F>
void expect_message(F&& f, char const* message)
{
    try {
        f();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (Exception const& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

TEST(Document, ConstructionRefusesNegativeSizesAndTakesTheColourStateFromTheFormat)
{
    Document const empty(0, 0, PixelFormat::rgba8());
    EXPECT_EQ(empty.width(), 0);
    expect_message<std::invalid_argument>([] { Document(-1, 10, PixelFormat::rgba8()); },
        "Document dimensions cannot be negative");
    expect_message<std::invalid_argument>([] { Document(10, -1, PixelFormat::rgba8()); },
        "Document dimensions cannot be negative");

    Document document(4, 3, PixelFormat::gray8());
    EXPECT_EQ(document.color_state().color_model, ColorModel::grayscale);
    // The colour state is taken from the format at construction: switching the format to RGB8
    // afterwards leaves the model at grayscale.
    document.set_format(PixelFormat::rgb8());
    EXPECT_EQ(document.color_state().color_model, ColorModel::grayscale);
    expect_message<std::invalid_argument>([&] { document.resize_canvas(5, -2); },
        "Document dimensions cannot be negative");
    EXPECT_EQ(document.width(), 4);
    document.resize_canvas(7, 8);
    EXPECT_EQ(document.height(), 8);

    Document const defaulted;
    EXPECT_EQ(defaulted.format(), PixelFormat::rgb8());
    EXPECT_EQ(defaulted.grid_settings().horizontal_cycle, 576);
    EXPECT_EQ(defaulted.print_settings().horizontal_resolution, 300.0);
    EXPECT_EQ(defaulted.next_layer_id(), 1u);
}

TEST(Document, LayerIdsGrowWithAddedLayersAndActivateTheNewLayer)
{
    Document document(4, 3, PixelFormat::rgba8());
    Layer& first = document.add_pixel_layer("Background", PixelBuffer(4, 3, PixelFormat::rgba8()));
    EXPECT_EQ(first.id(), 1u);
    EXPECT_EQ(document.active_layer_id(), 1u);
    // The next id is one past the highest id seen: adding 10 moves it to 11, and adding 5
    // afterwards leaves it there. Activation follows the latest added layer instead, so the lower
    // id 5 becomes active.
    document.add_layer(pixel_layer(10));
    EXPECT_EQ(document.next_layer_id(), 11u);
    document.add_layer(pixel_layer(5));
    EXPECT_EQ(document.next_layer_id(), 11u);
    EXPECT_EQ(document.active_layer_id(), 5u);
    EXPECT_EQ(document.allocate_layer_id(), 11u);

    expect_message<std::invalid_argument>([&] { document.add_layer(pixel_layer(0)); }, "Layer id 0 is reserved");
    expect_message<std::invalid_argument>(
        [&] { document.add_pixel_layer("x", PixelBuffer(4, 2, PixelFormat::rgba8())); },
        "Initial pixel layer must match document dimensions");
    EXPECT_EQ(document.layers().size(), 3u);
    expect_message<std::invalid_argument>([&] { document.set_active_layer(99); },
        "Cannot activate a layer that does not exist");
    EXPECT_EQ(document.active_layer_id(), 5u);
}

TEST(Document, LayerIdsStopAtTheLargestValueInsteadOfWrapping)
{
    unsigned long long const largest = std::numeric_limits<unsigned long long>::max();
    Document document(1, 1, PixelFormat::rgba8());
    // Adding largest - 2 sets the next id to largest - 1. Allocating that one moves the counter to
    // the largest value, where it stops, so the next allocation throws instead of wrapping round
    // to the reserved id 0.
    document.add_layer(pixel_layer(largest - 2));
    EXPECT_EQ(document.allocate_layer_id(), largest - 1);
    expect_message<std::overflow_error>([&] { document.allocate_layer_id(); }, "No layer ids remain available");
    expect_message<std::overflow_error>(
        [&] { document.add_pixel_layer("x", PixelBuffer(1, 1, PixelFormat::rgba8())); },
        "No layer ids remain available");
    EXPECT_EQ(document.layers().size(), 1u);

    Document at_the_end(1, 1, PixelFormat::rgba8());
    at_the_end.add_layer(pixel_layer(largest));
    // Adding a layer that already has the largest id keeps the counter there, since one past it
    // would wrap to 0.
    EXPECT_EQ(at_the_end.next_layer_id(), largest);
    EXPECT_THROW(at_the_end.allocate_layer_id(), std::overflow_error);
}

TEST(Document, FindLayerSearchesDepthFirstAndTheLowerDuplicateWins)
{
    Document document(2, 2, PixelFormat::rgba8());
    document.add_layer(group_of(1, {pixel_layer(2, "inside"), group_of(3, {pixel_layer(4)})}));
    // Id 2 now exists twice. The group was added first and lies lower, so the search enters it and
    // meets the inner layer before it reaches this one.
    document.add_layer(pixel_layer(2, "top"));
    ASSERT_NE(document.find_layer(4), nullptr);
    EXPECT_EQ(document.find_layer(4)->id(), 4u);
    EXPECT_EQ(document.find_layer(2)->name(), "inside");
    EXPECT_EQ(std::as_const(document).find_layer(77), nullptr);
}

TEST(Document, RemovingALayerMovesTheActiveLayerToTheTopMostRemaining)
{
    struct Case {
        char const* name;
        unsigned long long active;
        unsigned long long removed;
        std::optional<unsigned long long> expected_active;
    };
    // Tree, bottom to top: A(1), G(2){B(3), C(4)}, D(5).
    std::vector<Case> const cases = {
        {"active top layer", 5, 5, 4},
        {"active group", 2, 2, 5},
        {"active inside removed group", 3, 2, 5},
        {"another layer removed", 3, 1, 3},
        {"unknown id", 3, 99, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document document(2, 2, PixelFormat::rgba8());
        document.add_layer(pixel_layer(1));
        document.add_layer(group_of(2, {pixel_layer(3), pixel_layer(4)}));
        document.add_layer(pixel_layer(5));
        document.set_active_layer(c.active);
        EXPECT_EQ(document.remove_layer(c.removed), c.removed != 99);
        EXPECT_EQ(document.active_layer_id(), c.expected_active);
        EXPECT_EQ(document.find_layer(c.removed), nullptr);
    }

    Document nested(2, 2, PixelFormat::rgba8());
    nested.add_layer(pixel_layer(1));
    nested.add_layer(group_of(2, {pixel_layer(3), pixel_layer(4)}));
    nested.set_active_layer(1);
    nested.remove_layer(1);
    EXPECT_EQ(nested.active_layer_id(), 4u); // the top-most layer inside the top group
    nested.remove_layer(2);
    EXPECT_EQ(nested.active_layer_id(), std::nullopt);

    // With no active layer beforehand, removal must not pick one, although a layer remains.
    Document none_active(2, 2, PixelFormat::rgba8());
    none_active.add_layer(pixel_layer(1));
    none_active.add_layer(pixel_layer(2));
    none_active.clear_active_layer();
    none_active.remove_layer(2);
    EXPECT_EQ(none_active.active_layer_id(), std::nullopt);
}

TEST(Document, RemovingAnUnknownLayerRenewsEveryLayerItSearched)
{
    Document document(2, 2, PixelFormat::rgba8());
    document.add_layer(group_of(1, {pixel_layer(2)}));
    std::uint64_t const before = document.layers().front().content_revision();
    EXPECT_FALSE(document.remove_layer(42));
    // The call removes nothing and returns false, yet the group's revision rises. Code that
    // compares revisions will therefore see a change after a failed removal.
    EXPECT_GT(document.layers().front().content_revision(), before);
}

TEST(Document, RemovingLayersDropsSmartFilterRecordsNoLayerPlacesAnyMore)
{
    // The value under smart_object_placed_key is what links a layer to the effects record with the
    // same id.
    auto placed = [](unsigned long long id, char const* uuid) {
        Layer layer = pixel_layer(id);
        layer.metadata()[smart_object_key] = "source";
        layer.metadata()[smart_object_placed_key] = uuid;
        return layer;
    };
    Document document(2, 2, PixelFormat::rgba8());
    SmartFilterEffectsBlock block;
    block.key = "FEid";
    for (char const* uuid : {"u-1", "u-2", "u-3"}) {
        SmartFilterEffectsRecord record;
        record.id = uuid;
        record.raw_id = uuid;
        block.records.push_back(record);
    }
    document.metadata().smart_filter_effects.add_block(block);
    document.add_layer(group_of(1, {placed(2, "u-1"), placed(3, "u-2")}));
    document.add_layer(placed(4, "u-2")); // a second placement of u-2
    document.add_layer(placed(5, "u-3"));

    // Removing the group takes away both its placements. Nothing else places u-1, so its record
    // goes; u-2 is still placed by layer 4, so its record stays until that layer is removed too.
    EXPECT_TRUE(document.remove_layer(1));
    SmartFilterEffectsStore const& store = document.metadata().smart_filter_effects;
    EXPECT_EQ(store.find_unique("u-1"), nullptr);
    EXPECT_NE(store.find_unique("u-2"), nullptr);
    EXPECT_NE(store.find_unique("u-3"), nullptr);
    EXPECT_TRUE(document.remove_layer(4));
    EXPECT_EQ(store.find_unique("u-2"), nullptr);
    EXPECT_NE(store.find_unique("u-3"), nullptr);
}

TEST(Document, ChannelsAreCheckedInOrderBeforeBeingAdded)
{
    Document document(4, 3, PixelFormat::rgba8());
    document.add_channel(DocumentChannel(1, "Alpha 1", DocumentChannelKind::alpha, gray(4, 3)));
    // Each refused channel here breaks one rule only, so the message shows which check caught it:
    // this one has the right size and format but a used id.
    expect_message<std::invalid_argument>(
        [&] { document.add_channel(DocumentChannel(1, "again", DocumentChannelKind::alpha, gray(4, 3))); },
        "Document channel ids must be unique");
    expect_message<std::invalid_argument>(
        [&] { document.add_channel(DocumentChannel(2, "small", DocumentChannelKind::alpha, gray(4, 2))); },
        "Document channels must match document dimensions");
    expect_message<std::invalid_argument>(
        [&] { DocumentChannel(0, "zero", DocumentChannelKind::alpha, gray(4, 3)); },
        "Document channel id 0 is reserved");
    expect_message<std::invalid_argument>(
        [&] { DocumentChannel(3, "rgba", DocumentChannelKind::alpha, PixelBuffer(4, 3, PixelFormat::rgba8())); },
        "Document channels must use 8-bit grayscale pixels");
    EXPECT_EQ(document.channels().size(), 1u);

    // An RGB document has three colour channels, which leaves 56 - 3 = 53 for saved ones. Id 500
    // below is unused and the size fits, so only the limit can refuse it.
    while (document.channels().size() < 53) {
        document.add_channel(DocumentChannel(document.allocate_channel_id(), "c", DocumentChannelKind::alpha, gray(4, 3)));
    }
    expect_message<std::length_error>(
        [&] { document.add_channel(DocumentChannel(500, "over", DocumentChannelKind::alpha, gray(4, 3))); },
        "Document has reached Photoshop's 56-channel limit");
}

TEST(Document, SavedChannelLimitDependsOnTheColourModel)
{
    // The limit is 56 less the colour channels: 56 - 1 for gray, 56 - 4 for CMYK and 56 - 3 for
    // RGB, where the alpha of RGBA8 is not counted. Passing true takes away one more.
    EXPECT_EQ(Document(1, 1, PixelFormat::gray8()).maximum_saved_channel_count(false), 55u);
    EXPECT_EQ(Document(1, 1, PixelFormat{ColorModel::cmyk, BitDepth::bits_8, 4}).maximum_saved_channel_count(false), 52u);
    EXPECT_EQ(Document(1, 1, PixelFormat::rgba8()).maximum_saved_channel_count(false), 53u);
    EXPECT_EQ(Document(1, 1, PixelFormat::rgb8()).maximum_saved_channel_count(true), 52u);
}

TEST(Document, ChannelIdsNamesAndOrder)
{
    Document document(2, 2, PixelFormat::rgba8());
    document.add_channel(DocumentChannel(1, "Alpha 1", DocumentChannelKind::alpha, gray(2, 2)));
    document.add_channel(DocumentChannel(2, "alpha 2", DocumentChannelKind::alpha, gray(2, 2)));
    document.add_channel(DocumentChannel(7, "Alpha 3", DocumentChannelKind::spot, gray(2, 2)));
    // The lowest free number is used, and case matters: the name "alpha 2" does not block "Alpha
    // 2", and it comes before the taken "Alpha 3".
    EXPECT_EQ(document.next_alpha_channel_name(), "Alpha 2");
    EXPECT_EQ(document.next_channel_id(), 8u);
    EXPECT_EQ(document.allocate_channel_id(), 8u);
    EXPECT_EQ(document.next_channel_id(), 9u);
    EXPECT_EQ(document.find_channel(7)->display_info().mode, 2);

    // With three channels the valid target indexes are 0 to 2. A bad index throws, while an
    // unknown id with a good index only returns false.
    expect_message<std::out_of_range>([&] { document.reorder_channel(1, 3); },
        "Document channel reorder index is out of range");
    EXPECT_FALSE(document.reorder_channel(99, 0));
    EXPECT_TRUE(document.reorder_channel(7, 0));
    std::vector<unsigned long long> ids;
    for (DocumentChannel const& c : document.channels()) {
        ids.push_back(c.id());
    }
    EXPECT_EQ(ids, (std::vector<unsigned long long>{7, 1, 2}));

    std::uint64_t const before = document.find_channel(2)->content_revision();
    EXPECT_TRUE(document.rename_channel(2, "Mask"));
    EXPECT_GT(document.find_channel(2)->content_revision(), before);
    EXPECT_FALSE(document.rename_channel(99, "x"));
    EXPECT_TRUE(document.remove_channel(2));
    EXPECT_FALSE(document.remove_channel(2));

    Document wrapping(2, 2, PixelFormat::rgba8());
    wrapping.add_channel(DocumentChannel(1, "a", DocumentChannelKind::alpha, gray(2, 2)));
    wrapping.add_channel(DocumentChannel(std::numeric_limits<unsigned long long>::max(), "b",
        DocumentChannelKind::alpha, gray(2, 2)));
    // Unlike layer ids, channel ids wrap. One past the largest value would be the reserved 0, so
    // the counter goes on to 1, and allocation then skips 1 because a channel has it and returns
    // 2.
    EXPECT_EQ(wrapping.next_channel_id(), 1u);
    EXPECT_EQ(wrapping.allocate_channel_id(), 2u);
}

TEST(DocumentChannel, DisplayInfoRefusesBadOpacityAndDropsTheKeptBytes)
{
    DocumentChannel channel(1, "Alpha 1", DocumentChannelKind::alpha, gray(2, 2));
    channel.set_raw_photoshop_display_info({1, 2, 3});
    // NaN compares false with everything, so a check written as below 0 or above 1 would let it
    // through.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 1.5f, -0.01f, std::numeric_limits<float>::infinity()}) {
        DocumentChannelDisplayInfo info;
        info.opacity = bad;
        expect_message<std::out_of_range>([&] { channel.set_display_info(info); },
            "Document channel display opacity must be in the inclusive range [0, 1]");
    }
    // A refused display info keeps the stored raw bytes; an accepted one drops them, as they would
    // no longer describe the new settings.
    EXPECT_EQ(channel.raw_photoshop_display_info().size(), 3u);
    std::uint64_t const before = channel.content_revision();
    channel.set_display_info(DocumentChannelDisplayInfo{{0, 0, 255}, 0.25f, 0});
    EXPECT_EQ(channel.display_info().opacity, 0.25f);
    EXPECT_TRUE(channel.raw_photoshop_display_info().empty());
    EXPECT_GT(channel.content_revision(), before);
    expect_message<std::invalid_argument>([&] { channel.set_pixels(PixelBuffer(2, 2, PixelFormat::rgb8())); },
        "Document channels must use 8-bit grayscale pixels");
}

TEST(Document, CopiesShareBytesKeepNumbersAndStayIndependent)
{
    Document document(8, 8, PixelFormat::rgba8());
    document.add_pixel_layer("Base", PixelBuffer(8, 8, PixelFormat::rgba8()));
    // C++ leaves the order of the two allocations open, so either the group or its child may get
    // id 2 and the other 3. The lookups below use only id 1.
    document.add_layer(group_of(document.allocate_layer_id(), {pixel_layer(document.allocate_layer_id())}));
    document.add_channel(DocumentChannel(1, "Alpha 1", DocumentChannelKind::alpha, gray(8, 8)));
    document.metadata().composite = PixelBuffer(8, 8, PixelFormat::rgb8());
    document.metadata().values["psd.version"] = "1";

    Document copy = document;
    // Reads go through const access, because mutable access is the path by which a copy gives up
    // its shared bytes.
    Document const& original = document;
    Layer const& original_base = document.layers().front();
    Layer const& copied_base = std::as_const(copy).layers().front();
    EXPECT_TRUE(copied_base.pixels().shares_bytes_with(original_base.pixels()));
    EXPECT_EQ(copied_base.pixel_revision(), original_base.pixel_revision());
    EXPECT_TRUE(std::as_const(copy).channels().front().pixels().shares_bytes_with(original.channels().front().pixels()));
    EXPECT_EQ(std::as_const(copy).channels().front().content_revision(), original.channels().front().content_revision());
    EXPECT_TRUE(std::as_const(copy).metadata().composite->shares_bytes_with(*document.metadata().composite));
    EXPECT_EQ(copy.next_layer_id(), document.next_layer_id());
    EXPECT_EQ(copy.active_layer_id(), document.active_layer_id());

    copy.find_layer(1)->pixels().pixel(3, 3)[3] = 255;
    copy.channels().front().pixels().pixel(0, 0)[0] = 9;
    copy.metadata().values["psd.version"] = "2";
    copy.add_pixel_layer("More", PixelBuffer(8, 8, PixelFormat::rgba8()));
    EXPECT_EQ(original.find_layer(1)->pixels().pixel(3, 3)[3], 0);
    EXPECT_EQ(original.channels().front().pixels().pixel(0, 0)[0], 0);
    EXPECT_EQ(document.metadata().values.at("psd.version"), "1");
    EXPECT_EQ(document.layers().size(), 2u);
    EXPECT_NE(copy.find_layer(1)->pixel_revision(), original.find_layer(1)->pixel_revision());
    EXPECT_NE(std::as_const(copy).channels().front().content_revision(), original.channels().front().content_revision());
    // The second document's new layer never gets a number the first has used.
    EXPECT_GT(copy.layers().back().render_revision(), document.layers().back().pixel_revision());
}

} // namespace
} // namespace velmor
