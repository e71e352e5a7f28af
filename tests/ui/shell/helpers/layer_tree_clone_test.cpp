/*
 * Exercises copying a layer tree within one document. The copies get fresh document ids, layers
 * that carry a Photoshop layer id get a new one, and a smart object with smart filters gets a new
 * placed uuid together with its own copy of the filter effects record. The fixture puts a group
 * and the matching record into a document; the tests then run the availability check and the
 * clone, and compare the number of stored records before and after. With a null pending list the
 * records come from the store, otherwise from the list. The id allocator is also driven on its
 * own.
 */
#include "ui/shell/helpers/layer_tree_clone.h"

#include "core/model/smart_object_metadata.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The body must lie inside the raw bytes for the record to be copyable: here it ends at 8 + 40 =
// 48 of 64.
SmartFilterEffectsRecord effect_record(std::string const& id)
{
    SmartFilterEffectsRecord record;
    record.id = id;
    record.raw_id = id;
    record.record_version = 1;
    record.raw = std::make_shared<std::vector<std::uint8_t> const>(64, std::uint8_t{7});
    record.body_offset = 8;
    record.body_length = 40;
    return record;
}

// Sums over every block, so the tests don't depend on which block a clone puts its new record in.
std::size_t record_count(Document const& document)
{
    std::size_t count = 0;
    for (SmartFilterEffectsBlock const& block : document.metadata().smart_filter_effects.blocks) {
        count += block.records.size();
    }
    return count;
}

// The layer id comes from the given document, so pass the one the layer will live in. An empty
// filter stack is enough to make the layer count as filtered, and a clone then insists on finding
// a record for its uuid.
Layer smart_object(Document& document, std::string const& uuid, std::uint32_t lyid, bool filtered)
{
    Layer layer(document.allocate_layer_id(), "Smart", PixelBuffer(4, 4, PixelFormat::rgba8()));
    layer.metadata()[smart_object_key] = "source-1";
    layer.metadata()[smart_object_placed_key] = uuid;
    set_photoshop_layer_id(layer, lyid);
    if (filtered) {
        layer.set_smart_filter_stack(SmartFilterStack{});
    }
    return layer;
}

// A group holding a pixel layer and a smart object with smart filters; every
// layer has a Photoshop layer id, the record of the smart object is stored.
class LayerTreeClone : public ::testing::Test {
protected:
    // The Photoshop ids 5, 9 and 7 are deliberately out of order: the highest, 9, belongs to the
    // middle layer, so new ids must be found by searching the whole tree, not from the last layer.
    void SetUp() override
    {
        Layer group(document.allocate_layer_id(), "Group", LayerKind::group);
        set_photoshop_layer_id(group, 5);
        Layer pixel(document.allocate_layer_id(), "Pixel", PixelBuffer(2, 2, PixelFormat::rgba8()));
        set_photoshop_layer_id(pixel, 9);
        group.add_child(std::move(pixel));
        group.add_child(smart_object(document, "uuid-old", 7, true));
        SmartFilterEffectsBlock block;
        block.key = "FEid";
        block.records.push_back(effect_record("uuid-old"));
        document.metadata().smart_filter_effects.add_block(std::move(block));
        document.add_layer(std::move(group));
    }

    // A clone is returned without being added to the document, so this still names the source
    // group afterwards.
    Layer const& group() const { return document.layers().back(); }

    Document document{8, 8, PixelFormat::rgba8()};
};

TEST_F(LayerTreeClone, NewIdsEverywhereAndOneMoreRecord)
{
    ASSERT_TRUE(smart_filter_records_available_for_clone(group(), document.metadata().smart_filter_effects, nullptr));
    std::size_t const records_before = record_count(document);
    std::optional<Layer> const copy = clone_layer_tree_with_document_ids(document, group(), nullptr, nullptr);
    ASSERT_TRUE(copy.has_value());

    // Three source ids and three copied ids make six entries only if none repeats, because a set
    // drops duplicates.
    std::set<unsigned long long> ids{group().id(), group().children()[0].id(), group().children()[1].id()};
    ids.insert({copy->id(), copy->children()[0].id(), copy->children()[1].id()});
    EXPECT_EQ(ids.size(), 6u); // every copy has an id of its own
    ASSERT_EQ(copy->children().size(), 2u);
    EXPECT_EQ(copy->children()[0].name(), "Pixel"); // bottom to top, as in the source

    // Fresh "lyid" numbers above the highest in use, one per layer that had one.
    std::set<std::uint32_t> const lyids{*photoshop_layer_id(*copy), *photoshop_layer_id(copy->children()[0]),
        *photoshop_layer_id(copy->children()[1])};
    // The highest id in use is 9, so the three copies share out 10, 11 and 12. Comparing sets
    // leaves open which layer gets which number.
    EXPECT_EQ(lyids, (std::set<std::uint32_t>{10, 11, 12}));

    Layer const& smart = copy->children()[1];
    std::string const new_uuid = smart_object_placed_uuid(smart);
    EXPECT_FALSE(new_uuid.empty());
    EXPECT_NE(new_uuid, "uuid-old");
    EXPECT_TRUE(layer_smart_object_block_dirty(smart));
    EXPECT_EQ(record_count(document), records_before + 1);
    // The copy's record is found under the new uuid and the original under the old one, so the
    // record was duplicated and not renamed.
    EXPECT_NE(document.metadata().smart_filter_effects.find_unique(new_uuid), nullptr);
    EXPECT_NE(document.metadata().smart_filter_effects.find_unique("uuid-old"), nullptr);
}

TEST_F(LayerTreeClone, PendingRecordsTravelWithCopiedLayers)
{
    std::vector<SmartFilterEffectsRecord> const pending{effect_record("uuid-old")};
    std::size_t const records_before = record_count(document);
    std::optional<Layer> const copy = clone_layer_tree_with_document_ids(document, group(), &pending, nullptr);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(record_count(document), records_before + 1);
    EXPECT_NE(document.metadata().smart_filter_effects.find_unique(smart_object_placed_uuid(copy->children()[1])),
        nullptr);

    // A pending list holding the record twice, or not at all, refuses.
    std::vector<SmartFilterEffectsRecord> const twice{effect_record("uuid-old"), effect_record("uuid-old")};
    EXPECT_FALSE(smart_filter_records_available_for_clone(group(), document.metadata().smart_filter_effects, &twice));
    EXPECT_FALSE(clone_layer_tree_with_document_ids(document, group(), &twice, nullptr).has_value());
    // The store still holds "uuid-old" here, yet the clone refuses: a pending list that is not
    // null replaces the store as the source, even when it is empty.
    std::vector<SmartFilterEffectsRecord> const none;
    EXPECT_FALSE(clone_layer_tree_with_document_ids(document, group(), &none, nullptr).has_value());
}

TEST_F(LayerTreeClone, RecordsThatCannotBeCopiedRefuse)
{
    SmartFilterEffectsStore& store = document.metadata().smart_filter_effects;
    SmartFilterEffectsRecord* record = store.find_unique("uuid-old");
    ASSERT_NE(record, nullptr);
    record->body_length = 100; // beyond the 64 bytes held
    EXPECT_FALSE(smart_filter_records_available_for_clone(group(), store, nullptr));
    // Each damaged field is repaired before the next is broken, so every refusal has a single
    // cause. The check that passes below confirms that the record is whole again before the
    // duplicate is added.
    record->body_length = 40;
    record->raw_id.clear();
    EXPECT_FALSE(smart_filter_records_available_for_clone(group(), store, nullptr));
    record->raw_id = "uuid-old";
    EXPECT_TRUE(smart_filter_records_available_for_clone(group(), store, nullptr));
    // The same record twice in the store: no unique record to follow.
    SmartFilterEffectsBlock again;
    again.key = "FEid";
    again.records.push_back(effect_record("uuid-old"));
    store.add_block(std::move(again));
    EXPECT_FALSE(smart_filter_records_available_for_clone(group(), store, nullptr));
    EXPECT_FALSE(clone_layer_tree_with_document_ids(document, group(), nullptr, nullptr).has_value());
}

// The second smart object has no record: the record already adopted for the
// first must not stay in the store.
TEST_F(LayerTreeClone, AFailedCloneLeavesTheStoreAsItWas)
{
    Layer outer(document.allocate_layer_id(), "Outer", LayerKind::group);
    // The group that can be cloned goes in before the layer without a record, so the failure comes
    // after a record may already have been adopted.
    outer.add_child(group());
    outer.add_child(smart_object(document, "uuid-missing", 20, true));
    std::vector<SmartFilterEffectsRecord> const pending{effect_record("uuid-old")};
    std::size_t const records_before = record_count(document);
    EXPECT_FALSE(clone_layer_tree_with_document_ids(document, outer, &pending, nullptr).has_value());
    EXPECT_EQ(record_count(document), records_before);
    // The same failure with the store as the source, since undoing must work for both origins of
    // the records.
    EXPECT_FALSE(clone_layer_tree_with_document_ids(document, outer, nullptr, nullptr).has_value());
    EXPECT_EQ(record_count(document), records_before);
}

TEST(PhotoshopLayerIdAllocator, HandsOutUnusedIdsAndWrapsPastTheTop)
{
    PhotoshopLayerIdAllocator allocator;
    allocator.used_ids = {1, 2, 4, 4294967295u};
    allocator.next_id = 4294967295u;
    // The search starts at the top value, which is used, and wraps to 1. It does not wrap to 0:
    // that is not in the used set and would have been returned.
    EXPECT_EQ(allocator.allocate(), 3u); // the top is used, 1 and 2 too
    // The search goes on after the 3 just handed out; 4 is used, so the answer is 5.
    EXPECT_EQ(allocator.allocate(), 5u);

    Document empty(4, 4, PixelFormat::rgba8());
    PhotoshopLayerIdAllocator fresh = PhotoshopLayerIdAllocator::from_document(empty);
    EXPECT_EQ(fresh.next_id, 1u);
    EXPECT_EQ(fresh.allocate(), 1u);

    PhotoshopLayerIdAllocator full;
    full.used_ids = {1, 2, 3};
    full.next_id = 1;
    // Only as many tries as ids are used, plus one: 4 is found in time.
    EXPECT_EQ(full.allocate(), 4u);
}

} // namespace
