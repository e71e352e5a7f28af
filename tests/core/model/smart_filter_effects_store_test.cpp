/*
 * Checks the store that keeps smart filter effects records grouped in blocks: looking a record up
 * by id, and the edits that copy, take in, replace or remove one. The helpers build blocks with
 * known raw bytes, and shape_of turns a store into a comparable snapshot, so a refused edit is
 * checked by comparing snapshots taken before and after it. Two rules run through the tests: an id
 * that occurs more than once can be neither looked up nor edited, and an edit that succeeds leaves
 * the touched block's raw bytes null while the other blocks keep theirs.
 */
#include "core/model/smart_filter_effects_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Each call makes its own buffer, and the tests compare SharedBytes by pointer, so two buffers of
// equal size and content still count as different.
SharedBytes bytes_of_size(std::size_t size)
{
    return std::make_shared<std::vector<std::uint8_t> const>(size, std::uint8_t{7});
}

// The body covers bytes 8 to 47 of a 64-byte buffer, so changing one field is enough to push it
// out of range. id and raw_id start out equal, which lets a test see which of the two an edit
// rewrites.
SmartFilterEffectsRecord record_with_id(std::string id, std::string key = "FEid", std::uint32_t version = 3)
{
    SmartFilterEffectsRecord record;
    record.block_key = std::move(key);
    record.block_version = version;
    record.id = id;
    record.raw_id = id;
    record.record_version = 1;
    record.raw = bytes_of_size(64);
    record.body_offset = 8;
    record.body_length = 40;
    return record;
}

// Gives every record the key and version of its block, and the block raw bytes that are not null,
// so an edited block can be told by raw having turned null.
SmartFilterEffectsBlock block_with(std::vector<std::string> const& ids, std::string key = "FEid",
                                   std::uint32_t version = 3, std::uint64_t source_index = 0)
{
    SmartFilterEffectsBlock block;
    block.key = key;
    block.version = version;
    block.source_index = source_index;
    block.raw = bytes_of_size(128);
    for (auto const& id : ids)
        block.records.push_back(record_with_id(id, key, version));
    return block;
}

// Has raw bytes but no records, so it offers no ids that could be compared with those of other
// blocks.
SmartFilterEffectsBlock opaque_block()
{
    SmartFilterEffectsBlock block;
    block.key = "FEid";
    block.raw = bytes_of_size(10);
    block.opaque = true;
    return block;
}

// Everything an edit could change, to prove that a refusal changed nothing.
struct StoreShape {
    std::vector<std::string> keys;
    // Compared by pointer, not by content: a refused edit that swapped in an equal copy would
    // still show up. Holding the shared pointers also keeps the old buffers alive, so a new buffer
    // cannot land on the same address.
    std::vector<SharedBytes> raws;
    std::vector<std::vector<std::string>> ids;
    std::vector<std::vector<bool>> unique;
    // The defaulted comparison covers just the members listed here; a further field that should
    // count has to be added to the struct and filled in shape_of.
    friend bool operator==(StoreShape const&, StoreShape const&) = default;
};

StoreShape shape_of(SmartFilterEffectsStore const& store)
{
    StoreShape shape;
    for (auto const& block : store.blocks) {
        shape.keys.push_back(block.key);
        shape.raws.push_back(block.raw);
        // Opened before the record loop, so a block without records still gets an entry and the
        // outer vectors stay in step with store.blocks.
        shape.ids.emplace_back();
        shape.unique.emplace_back();
        for (auto const& record : block.records) {
            shape.ids.back().push_back(record.id);
            shape.unique.back().push_back(record.unique);
        }
    }
    return shape;
}

std::vector<std::string> ids_of(SmartFilterEffectsBlock const& block)
{
    std::vector<std::string> ids;
    for (auto const& record : block.records)
        ids.push_back(record.id);
    return ids;
}

// Uniqueness is counted over both blocks: "a" repeats inside the first, "b" occurs once in each,
// and the empty id is not unique although it occurs only once. That leaves "c" as the single true
// flag.
TEST(SmartFilterEffectsStore, AddBlockFlagsUniqueIdsAcrossTheWholeStore)
{
    SmartFilterEffectsStore store;
    EXPECT_TRUE(store.empty());
    store.add_block(block_with({"a", "b", "a", ""}));
    store.add_block(block_with({"b", "c"}, "FXid"));
    EXPECT_FALSE(store.empty());
    std::vector<std::vector<bool>> const expected{{false, false, false, false}, {false, true}};
    EXPECT_EQ(shape_of(store).unique, expected);
    // Blocks are taken as given, raw bytes and all.
    EXPECT_NE(store.blocks[0].raw, nullptr);

    // Must stop the test on null, because the next check reads through the pointer.
    ASSERT_NE(store.find_unique("c"), nullptr);
    EXPECT_EQ(store.find_unique("c")->block_key, "FXid");
    for (char const* id : {"a", "b", "", "missing"})
        EXPECT_EQ(store.find_unique(id), nullptr) << id;
    EXPECT_EQ(SmartFilterEffectsStore{}.find_unique("a"), nullptr);
}

// One opaque block is enough to stop edits in the whole store, also for a record in an ordinary
// block and for an id that would otherwise be appended.
TEST(SmartFilterEffectsStore, AnOpaqueBlockRefusesEveryEdit)
{
    SmartFilterEffectsStore store;
    store.add_block(block_with({"a"}));
    store.add_block(opaque_block());
    // "a" occurs only once among the readable records, yet its flag is false: the flags depend on
    // the store as a whole and not just on the block that holds the record.
    EXPECT_FALSE(store.blocks[0].records[0].unique);
    StoreShape const before = shape_of(store);

    EXPECT_EQ(store.find_unique("a"), nullptr);
    EXPECT_FALSE(store.clone_rekey("a", "z"));
    EXPECT_FALSE(store.adopt(record_with_id("x"), "z"));
    EXPECT_FALSE(store.upsert_authored(record_with_id("a")));
    EXPECT_FALSE(store.upsert_authored(record_with_id("new")));
    EXPECT_FALSE(store.remove("a"));
    EXPECT_EQ(shape_of(store), before);
}

// The repeat may sit inside one block or across two blocks with different keys, and both must
// refuse. It blocks only the repeated id: "b" stays reachable in the same stores.
TEST(SmartFilterEffectsStore, RepeatedIdsRefuseEditsByThatId)
{
    SmartFilterEffectsStore one_block;
    one_block.add_block(block_with({"a", "a", "b"}));
    SmartFilterEffectsStore two_blocks;
    two_blocks.add_block(block_with({"a", "b"}));
    two_blocks.add_block(block_with({"a"}, "FXid"));

    for (auto* store : {&one_block, &two_blocks}) {
        StoreShape const before = shape_of(*store);
        EXPECT_EQ(store->find_unique("a"), nullptr);
        EXPECT_FALSE(store->remove("a"));
        EXPECT_FALSE(store->clone_rekey("a", "z"));
        EXPECT_FALSE(store->upsert_authored(record_with_id("a")));
        EXPECT_EQ(shape_of(*store), before);
        EXPECT_NE(store->find_unique("b"), nullptr);
    }
}

TEST(SmartFilterEffectsStore, CloneRekeyPutsTheCopyRightAfterItsSource)
{
    SmartFilterEffectsStore store;
    store.add_block(block_with({"a", "b"}, "FEid", 3, 4));
    store.add_block(block_with({"c"}, "FXid", 2, 9));
    // Kept as a pointer so that the later check proves the second block still holds the same
    // buffer and not an equal one.
    SharedBytes const untouched = store.blocks[1].raw;

    ASSERT_TRUE(store.clone_rekey("a", "a2"));
    EXPECT_EQ(ids_of(store.blocks[0]), (std::vector<std::string>{"a", "a2", "b"}));
    // The old bytes no longer describe the block once it holds "a2", so the edit drops them.
    EXPECT_EQ(store.blocks[0].raw, nullptr);
    EXPECT_EQ(store.blocks[1].raw, untouched);
    auto const& copy = store.blocks[0].records[1];
    EXPECT_EQ(copy.raw_id, "a"); // the writer substitutes the new id in the body
    // The copy shares its source's buffer, so body_offset and body_length still fit it unchanged.
    EXPECT_EQ(copy.raw, store.blocks[0].records[0].raw);
    EXPECT_EQ(copy.body_offset, 8u);
    EXPECT_TRUE(copy.unique);
    EXPECT_TRUE(store.blocks[0].records[0].unique);

    // The copy stays in its source's block, here the "FXid" one, and not in the first block of the
    // store.
    ASSERT_TRUE(store.clone_rekey("c", "c2"));
    EXPECT_EQ(ids_of(store.blocks[1]), (std::vector<std::string>{"c", "c2"}));
    EXPECT_EQ(store.blocks[1].records[1].block_key, "FXid");

    // Refused before anything is touched: a taken target, which includes the source's own id, an
    // empty id on either side, and a source the store lacks.
    StoreShape const before = shape_of(store);
    EXPECT_FALSE(store.clone_rekey("a", "b"));  // target id in use
    EXPECT_FALSE(store.clone_rekey("a", "a"));
    EXPECT_FALSE(store.clone_rekey("a", ""));
    EXPECT_FALSE(store.clone_rekey("", "q"));
    EXPECT_FALSE(store.clone_rekey("missing", "q"));
    EXPECT_EQ(shape_of(store), before);
}

// Records that a writer could not rebuild are never copied or stored.
TEST(SmartFilterEffectsStore, UnusableRecordsAreRefused)
{
    struct Case {
        char const* what;
        void (*spoil)(SmartFilterEffectsRecord&);
    };
    // With offset 8 in 64 bytes, length 57 ends at 65, one past the buffer. The largest 64-bit
    // length makes offset + length wrap round to 7, which a plain check of that sum would accept.
    // Offset 65 fails even though there is nothing to read there.
    Case const cases[] = {
        {"no bytes", [](SmartFilterEffectsRecord& r) { r.raw = nullptr; }},
        {"body past the end", [](SmartFilterEffectsRecord& r) { r.body_length = 57; }},
        {"offset past the end", [](SmartFilterEffectsRecord& r) { r.body_offset = 65; r.body_length = 0; }},
        {"huge length wrapping", [](SmartFilterEffectsRecord& r) { r.body_length = ~std::uint64_t{0}; }},
        {"empty raw id", [](SmartFilterEffectsRecord& r) { r.raw_id.clear(); }},
    };
    for (auto const& c : cases) {
        SmartFilterEffectsStore store;
        SmartFilterEffectsBlock block = block_with({"a"});
        // Spoiled before it is stored: add_block takes such a record, and it is the copying that
        // gets refused. A second record, spoiled the same way, then comes from outside through
        // adopt and upsert_authored.
        c.spoil(block.records[0]);
        store.add_block(block);
        StoreShape const before = shape_of(store);

        EXPECT_FALSE(store.clone_rekey("a", "z")) << c.what;
        SmartFilterEffectsRecord spoiled = record_with_id("x");
        c.spoil(spoiled);
        EXPECT_FALSE(store.adopt(spoiled, "z")) << c.what;
        EXPECT_FALSE(store.upsert_authored(spoiled)) << c.what;
        EXPECT_EQ(shape_of(store), before) << c.what;
    }
    // The edge of the buffer itself is fine.
    SmartFilterEffectsRecord exact = record_with_id("x");
    // Offset 64 plus length 0 ends exactly at 64, so an empty body at the very end passes; one
    // more on either field would not.
    exact.body_offset = 64;
    exact.body_length = 0;
    SmartFilterEffectsStore store;
    EXPECT_TRUE(store.adopt(exact, "z"));
}

TEST(SmartFilterEffectsStore, AdoptChoosesTheBlockByKeyVersionAndSourceId)
{
    SmartFilterEffectsStore store;
    // An empty store has no block to join, so adopt builds one from the record's own block_key,
    // block_version and block_long_length.
    SmartFilterEffectsRecord incoming = record_with_id("src");
    incoming.block_long_length = true;
    ASSERT_TRUE(store.adopt(incoming, "n1"));
    ASSERT_EQ(store.blocks.size(), 1u);
    EXPECT_EQ(store.blocks[0].key, "FEid");
    EXPECT_EQ(store.blocks[0].version, 3u);
    EXPECT_TRUE(store.blocks[0].long_length);
    EXPECT_EQ(store.blocks[0].source_index, block_made_by_program);
    EXPECT_EQ(store.blocks[0].raw, nullptr);
    EXPECT_EQ(store.blocks[0].records[0].id, "n1");
    EXPECT_EQ(store.blocks[0].records[0].raw_id, "src");
    EXPECT_TRUE(store.blocks[0].records[0].unique);

    // Another key or version than any stored block: a new block.
    ASSERT_TRUE(store.adopt(record_with_id("src", "FXid", 3), "n2"));
    ASSERT_TRUE(store.adopt(record_with_id("src", "FEid", 2), "n3"));
    ASSERT_EQ(store.blocks.size(), 3u);
    EXPECT_EQ(store.blocks[1].key, "FXid");
    EXPECT_EQ(store.blocks[2].version, 2u);
    EXPECT_FALSE(store.blocks[1].long_length);

    // Matching key and version but a source id the blocks lack: end of the
    // first candidate.
    ASSERT_TRUE(store.adopt(record_with_id("other"), "n4"));
    EXPECT_EQ(ids_of(store.blocks[0]), (std::vector<std::string>{"n1", "n4"}));
    // The block's own identity wins over the record's.
    EXPECT_TRUE(store.blocks[0].records[1].block_long_length);
}

TEST(SmartFilterEffectsStore, AdoptGoesRightAfterASisterOfTheSameSource)
{
    SmartFilterEffectsStore store;
    store.add_block(block_with({"p", "q"}));
    store.add_block(block_with({"r", "src", "s"}));
    // Both blocks match by key and version; the second wins because it holds "src". That "src" is
    // already taken does no harm, since only the new id "copy" has to be free.
    ASSERT_TRUE(store.adopt(record_with_id("src"), "copy"));
    EXPECT_EQ(ids_of(store.blocks[0]), (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(ids_of(store.blocks[1]), (std::vector<std::string>{"r", "src", "copy", "s"}));
    EXPECT_NE(store.blocks[0].raw, nullptr);
    EXPECT_EQ(store.blocks[1].raw, nullptr);

    // Two sisters make the place ambiguous.
    SmartFilterEffectsStore ambiguous;
    ambiguous.add_block(block_with({"src", "src"}));
    EXPECT_FALSE(ambiguous.adopt(record_with_id("src"), "copy"));
}

// Each row breaks one rule and leaves the rest valid, so a refusal can come only from that rule.
// Versions 0 and 4 are refused, while 2 and 3 are adopted in an earlier test.
TEST(SmartFilterEffectsStore, AdoptRefusals)
{
    struct Case {
        char const* what;
        SmartFilterEffectsRecord record;
        std::string new_id;
    };
    Case const cases[] = {
        {"new id in use", record_with_id("x"), "a"},
        {"empty new id", record_with_id("x"), ""},
        {"foreign key", record_with_id("x", "lnk2"), "z"},
        {"version 0", record_with_id("x", "FEid", 0), "z"},
        {"version 4", record_with_id("x", "FXid", 4), "z"},
    };
    for (auto const& c : cases) {
        SmartFilterEffectsStore store;
        store.add_block(block_with({"a"}));
        StoreShape const before = shape_of(store);
        EXPECT_FALSE(store.adopt(c.record, c.new_id)) << c.what;
        EXPECT_EQ(shape_of(store), before) << c.what;
    }
}

TEST(SmartFilterEffectsStore, UpsertAuthoredReplacesOrAppends)
{
    SmartFilterEffectsStore store;
    // The record's own "FXid" and version 1 do not decide its place: a new authored id goes to a
    // version-3 "FEid" block, and the stored copy has its block fields and raw_id rewritten to
    // match.
    SmartFilterEffectsRecord authored = record_with_id("obj", "FXid", 1);
    authored.raw_id = "stale";
    ASSERT_TRUE(store.upsert_authored(authored));
    ASSERT_EQ(store.blocks.size(), 1u);
    EXPECT_EQ(store.blocks[0].key, "FEid");
    EXPECT_EQ(store.blocks[0].version, 3u);
    EXPECT_FALSE(store.blocks[0].long_length);
    auto const& stored = store.blocks[0].records[0];
    EXPECT_EQ(stored.block_key, "FEid");
    EXPECT_EQ(stored.block_version, 3u);
    EXPECT_EQ(stored.raw_id, "obj");
    EXPECT_TRUE(stored.unique);

    // Replacing keeps the record's place, in whatever block holds it.
    SmartFilterEffectsStore file_store;
    file_store.add_block(block_with({"a", "obj", "b"}, "FXid", 2));
    SmartFilterEffectsRecord fresh = record_with_id("obj");
    // record_with_id does not set depth, so reading 16 back shows that the new content was stored,
    // while key and version stay those of the block.
    fresh.depth = 16;
    ASSERT_TRUE(file_store.upsert_authored(fresh));
    ASSERT_EQ(file_store.blocks.size(), 1u);
    EXPECT_EQ(ids_of(file_store.blocks[0]), (std::vector<std::string>{"a", "obj", "b"}));
    EXPECT_EQ(file_store.blocks[0].records[1].depth, 16u);
    EXPECT_EQ(file_store.blocks[0].records[1].block_key, "FXid");
    EXPECT_EQ(file_store.blocks[0].records[1].block_version, 2u);
    EXPECT_EQ(file_store.blocks[0].raw, nullptr);

    // A new id goes to the first plain version-3 "FEid" block only.
    struct Case {
        char const* what;
        SmartFilterEffectsBlock block;
        std::size_t blocks_after;
    };
    SmartFilterEffectsBlock long_block = block_with({"a"});
    long_block.long_length = true;
    Case const cases[] = {
        {"long length", long_block, 2},
        {"version 2", block_with({"a"}, "FEid", 2), 2},
        {"FXid", block_with({"a"}, "FXid"), 2},
        {"plain", block_with({"a"}), 1},
    };
    // blocks_after is 2 where the existing block does not qualify and a new one is appended, and 1
    // where it takes the record. Either way the record ends up last in the last block.
    for (auto const& c : cases) {
        SmartFilterEffectsStore s;
        s.add_block(c.block);
        ASSERT_TRUE(s.upsert_authored(record_with_id("new"))) << c.what;
        EXPECT_EQ(s.blocks.size(), c.blocks_after) << c.what;
        EXPECT_EQ(s.blocks.back().records.back().id, "new") << c.what;
        EXPECT_EQ(s.blocks.back().key, "FEid") << c.what;
    }

    SmartFilterEffectsRecord nameless = record_with_id("");
    // Filled in so that the empty id alone causes the refusal.
    nameless.raw_id = "x";
    EXPECT_FALSE(store.upsert_authored(nameless));
}

TEST(SmartFilterEffectsStore, RemoveDropsEmptiedBlocks)
{
    SmartFilterEffectsStore store;
    store.add_block(block_with({"a", "b", "c"}, "FEid", 3, 2));
    store.add_block(block_with({"only"}, "FEid", 3, 5));
    store.add_block(block_with({"d", "b"}, "FXid", 3, 7));
    SharedBytes const last_raw = store.blocks[2].raw;

    // "only" is the sole record of the middle block, so the block goes with it and the "FXid"
    // block moves from index 2 to 1. That block keeps source_index 7 and its raw bytes, since its
    // own content has not changed.
    ASSERT_TRUE(store.remove("only"));
    ASSERT_EQ(store.blocks.size(), 2u);
    EXPECT_EQ(store.blocks[1].source_index, 7u);
    EXPECT_EQ(store.blocks[1].raw, last_raw);

    EXPECT_FALSE(store.remove("b")); // in two blocks
    ASSERT_TRUE(store.remove("a"));
    EXPECT_EQ(ids_of(store.blocks[0]), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(store.blocks[0].raw, nullptr);
    EXPECT_EQ(store.blocks[1].raw, last_raw);
    // The second block is left with "b", which therefore still occurs twice, and its flag in the
    // first block must stay false.
    ASSERT_TRUE(store.remove("d"));
    EXPECT_FALSE(store.blocks[0].records[0].unique);
    EXPECT_EQ(store.blocks[1].records[0].id, "b");
    EXPECT_FALSE(store.remove("a"));
    EXPECT_FALSE(store.remove(""));
    EXPECT_FALSE(SmartFilterEffectsStore{}.remove("a"));
}

} // namespace
} // namespace velmor
