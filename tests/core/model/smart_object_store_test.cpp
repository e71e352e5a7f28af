/*
 * Pins the contract of the smart object store: link blocks keyed lnk2, lnk3 or lnkE, each holding
 * a list of sources looked up by uuid. Helpers build blocks shaped like ones read from a file,
 * with raw bytes set, so a test can tell a changed block (raw becomes null) from an untouched one.
 * The cases then cover adding, adopting, finding and removing sources, collecting the sources a
 * layer tree refers to, and the shape of generated ids.
 */
#include "core/model/smart_object_store.h"

#include "core/model/layer.h"
#include "core/model/smart_object_metadata.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Each call allocates a new buffer, and comparing two SharedBytes compares the pointers. An
// EXPECT_EQ on them therefore proves that the buffer is shared, not just that the contents match.
SharedBytes bytes(std::initializer_list<std::uint8_t> values)
{
    return std::make_shared<std::vector<std::uint8_t> const>(values);
}

// Every source made here has the same name, so a test that must tell two of them apart has to
// change the name itself.
SmartObjectSource source_with(std::string uuid)
{
    SmartObjectSource source;
    source.uuid = std::move(uuid);
    source.name = "file.psb";
    return source;
}

// Gives the block and its sources non-null raw bytes and clears reencode, the state in which a
// later edit becomes visible. An opaque block ignores the uuids and has no sources.
SmartObjectLinkBlock file_block(std::string key, std::vector<std::string> const& uuids, bool opaque = false)
{
    SmartObjectLinkBlock block;
    block.key = std::move(key);
    block.source_index = 3;
    block.raw = bytes({1, 2, 3});
    block.opaque = opaque;
    if (!opaque) {
        for (auto const& uuid : uuids) {
            SmartObjectSource source = source_with(uuid);
            source.raw = bytes({9});
            source.reencode = false;
            block.sources.push_back(source);
        }
    }
    return block;
}

std::vector<std::string> uuids_of(std::vector<SmartObjectSource> const& sources)
{
    std::vector<std::string> uuids;
    for (auto const& source : sources)
        uuids.push_back(source.uuid);
    return uuids;
}

Layer smart_layer(unsigned long long id, std::string uuid)
{
    Layer layer(id, "so", PixelBuffer(1, 1, PixelFormat::rgba8()));
    layer.metadata()[smart_object_key] = std::move(uuid);
    return layer;
}

TEST(SmartObjectStore, AddEmbeddedFillsANewSource)
{
    SmartObjectStore store;
    EXPECT_TRUE(store.empty());
    SharedBytes const data = bytes({1, 2, 3, 4});
    // Reads through this reference come before the second add_embedded below, which may grow the
    // vector and move its elements.
    SmartObjectSource& added = store.add_embedded("u1", "photo.psb", "8BPB", data);
    EXPECT_EQ(added.kind, SmartObjectSourceKind::embedded);
    EXPECT_EQ(added.uuid, "u1");
    EXPECT_EQ(added.name, "photo.psb");
    EXPECT_EQ(added.file_type, "8BPB");
    EXPECT_EQ(added.creator, "8BIM");
    EXPECT_EQ(added.data, data);
    EXPECT_EQ(added.desc_version, 2u);
    EXPECT_TRUE(added.full_path.empty());
    EXPECT_EQ(added.year, 0u);
    EXPECT_EQ(added.file_size, 0u);
    // A new source has no record bytes to copy out, so raw is null and reencode is set.
    EXPECT_EQ(added.raw, nullptr);
    EXPECT_TRUE(added.reencode);

    ASSERT_EQ(store.blocks.size(), 1u);
    EXPECT_EQ(store.blocks[0].key, "lnk2");
    EXPECT_FALSE(store.blocks[0].long_length);
    // All bits set marks a block the store made itself; file_block uses 3 instead.
    EXPECT_EQ(store.blocks[0].source_index, ~std::uint64_t{0});
    EXPECT_FALSE(store.blocks[0].opaque);

    // The uuid is not checked: the first of two wins every lookup.
    store.add_embedded("u1", "second.psb", "8BPB", nullptr);
    ASSERT_EQ(store.blocks[0].sources.size(), 2u);
    EXPECT_EQ(store.find("u1")->name, "photo.psb");
    // Removal takes one entry, the first match, so the second "u1" becomes the one that lookups
    // return.
    EXPECT_TRUE(store.remove("u1"));
    EXPECT_EQ(store.find("u1")->name, "second.psb");
}

TEST(SmartObjectStore, NewSourcesGoToTheFirstReadableLnk2Block)
{
    struct Case {
        char const* what;
        std::vector<SmartObjectLinkBlock> blocks;
        std::size_t target;      // index of the block that receives the source
        std::size_t block_count; // after the adoption
    };
    // An opaque lnk2 cannot take a source, so a new lnk2 is appended at index 1 and the count
    // becomes 2. The same happens when only a sister key exists. With a readable lnk2 present no
    // block is added, even if a sister key stands before it.
    Case const cases[] = {
        {"empty store", {}, 0, 1},
        {"only an opaque lnk2", {file_block("lnk2", {}, true)}, 1, 2},
        {"sister key first", {file_block("lnk3", {"a"}), file_block("lnk2", {"b"})}, 1, 2},
        {"only a sister key", {file_block("lnkE", {"a"})}, 1, 2},
        {"two lnk2", {file_block("lnk2", {"a"}), file_block("lnk2", {"b"})}, 0, 2},
    };
    for (auto const& c : cases) {
        SmartObjectStore store;
        store.blocks = c.blocks;
        store.adopt(source_with("new"));
        ASSERT_EQ(store.blocks.size(), c.block_count) << c.what;
        auto const& target = store.blocks[c.target];
        EXPECT_EQ(target.key, "lnk2") << c.what;
        EXPECT_EQ(target.sources.back().uuid, "new") << c.what;
        // The receiving block loses its raw bytes because they no longer describe its sources.
        EXPECT_EQ(target.raw, nullptr) << c.what;
        // Blocks that did not change keep their bytes.
        for (std::size_t i = 0; i < store.blocks.size(); ++i) {
            if (i != c.target) {
                EXPECT_NE(store.blocks[i].raw, nullptr) << c.what << " block " << i;
            }
        }
    }
}

TEST(SmartObjectStore, AdoptKeepsTheStoredSourceOfAUuid)
{
    SmartObjectStore store;
    store.blocks.push_back(file_block("lnk2", {"a"}));
    store.blocks.push_back(file_block("lnk3", {"b"}));
    // Holds the original pointer, so the later comparison shows that a refused adoption did not
    // even touch the block that would have received the source.
    SharedBytes const raw_before = store.blocks[0].raw;

    SmartObjectSource other = source_with("b");
    other.name = "other";
    // "b" lives in the lnk3 block, not in the lnk2 block where new sources go, so the duplicate
    // check has to span all blocks.
    store.adopt(other);
    EXPECT_EQ(store.find("b")->name, "file.psb");
    EXPECT_EQ(store.blocks[0].raw, raw_before);
    EXPECT_EQ(store.blocks[0].sources.size(), 1u);

    // A copy keeps its record bytes and how it is to be written.
    SmartObjectSource incoming = source_with("c");
    incoming.raw = bytes({7, 7});
    incoming.reencode = false;
    store.adopt(incoming);
    SmartObjectSource const* stored = store.find("c");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->raw, incoming.raw);
    EXPECT_FALSE(stored->reencode);

    // An empty uuid is refused only once one is stored.
    store.adopt(source_with(""));
    store.adopt(source_with(""));
    EXPECT_EQ(uuids_of(store.blocks[0].sources), (std::vector<std::string>{"a", "c", ""}));
}

TEST(SmartObjectStore, FindAndRemove)
{
    SmartObjectStore store;
    store.blocks.push_back(file_block("lnk2", {"a", "x"}));
    store.blocks.push_back(file_block("lnk2", {}, true));
    store.blocks.push_back(file_block("lnk3", {"x", "b"}));

    // Comparing addresses shows that find returns the stored element itself, which is what makes
    // the rename through the pointer below stick.
    EXPECT_EQ(store.find("x"), &store.blocks[0].sources[1]);
    EXPECT_EQ(store.find("b"), &store.blocks[2].sources[1]);
    EXPECT_EQ(store.find("X"), nullptr);
    EXPECT_EQ(store.find(""), nullptr);
    SmartObjectStore unreadable;
    unreadable.blocks.push_back(file_block("lnk2", {""}));
    EXPECT_EQ(unreadable.find(""), nullptr) << "a record kept only as bytes is never found";
    store.find("b")->name = "renamed";
    EXPECT_EQ(std::as_const(store).find("b")->name, "renamed");

    // "x" is in blocks 0 and 2. Only the first copy goes, so block 0 loses its raw bytes while
    // block 2 keeps them and now answers the lookup.
    EXPECT_TRUE(store.remove("x"));
    EXPECT_EQ(uuids_of(store.blocks[0].sources), (std::vector<std::string>{"a"}));
    EXPECT_EQ(store.blocks[0].raw, nullptr);
    EXPECT_NE(store.blocks[2].raw, nullptr);
    EXPECT_EQ(store.find("x"), &store.blocks[2].sources[0]);

    // The last source of a block goes; the block stays, to be written empty.
    EXPECT_TRUE(store.remove("a"));
    ASSERT_EQ(store.blocks.size(), 3u);
    EXPECT_TRUE(store.blocks[0].sources.empty());
    EXPECT_FALSE(store.remove("a"));
    EXPECT_FALSE(SmartObjectStore{}.remove("a"));
}

TEST(SmartObjectStore, ReferencedSourcesOfALayerTree)
{
    SmartObjectStore store;
    store.add_embedded("s1", "one", "8BPB", nullptr);
    store.add_embedded("s2", "two", "8BPB", nullptr);
    store.add_embedded("s3", "three", "8BPB", nullptr);

    Layer group(1, "group", LayerKind::group);
    group.metadata()[smart_object_key] = "s3"; // a group's own key counts first
    group.add_child(smart_layer(2, "s2"));
    group.add_child(smart_layer(3, "missing"));
    Layer inner(4, "inner", LayerKind::group);
    inner.add_child(smart_layer(5, "s2"));
    inner.add_child(smart_layer(6, "s1"));
    group.add_child(inner);
    group.add_child(Layer(7, "plain", PixelBuffer(1, 1, PixelFormat::rgba8())));

    std::vector<SmartObjectSource> out{source_with("s1")};
    // The walk visits a layer before its children: s3 from the group, then s2. "missing" has no
    // source in the store, the inner s2 is a repeat, and s1 is already in out, so the result is
    // s1, s3, s2.
    collect_referenced_smart_object_sources(group, store, out);
    EXPECT_EQ(uuids_of(out), (std::vector<std::string>{"s1", "s3", "s2"}));
    EXPECT_EQ(out[1].name, "three");
}

TEST(SmartObjectStore, GeneratedIdsHaveTheVariantDigit)
{
    std::set<std::string> seen;
    std::set<char> variants;
    for (int i = 0; i < 400; ++i) {
        std::string const id = generate_smart_object_uuid();
        ASSERT_EQ(id.size(), 36u);
        for (std::size_t k : {8u, 13u, 18u, 23u})
            EXPECT_EQ(id[k], '-') << id;
        // Index 19 is the first digit after the third hyphen. The values 8, 9, a and b are the
        // ones whose top two bits are 10.
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        for (char c : id)
            EXPECT_NE(std::string("0123456789abcdef-").find(c), std::string::npos) << id;
        variants.insert(id[19]);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 400u);
    // If the four digits are equally likely, the chance that one is absent from 400 ids is about 4
    // * 0.75^400, far too small to make this test flaky.
    EXPECT_EQ(variants.size(), 4u);
}

} // namespace
} // namespace velmor
