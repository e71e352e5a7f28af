/*
 * Builds filter-effects payloads byte by byte, parses them, changes them through a store, writes
 * them out and parses the result again to see what survived. A block that still holds its raw
 * payload is written back as those bytes, while one whose raw pointer is null is put together from
 * its records. Damage to the framing makes the block opaque and leaves it without records, whereas
 * damage inside a record costs only that record its decoding. The later cases replace masks, rekey
 * records and author new ones, and check both the accepted results and the refusals.
 */
#include "formats/psd/smart_objects/filter_effects_block.h"

#include "tests/formats/psd/smart_objects/smart_object_test_bytes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

// The last two parser arguments are held fixed, so cases differ only in payload and key.
SmartFilterEffectsBlock parse(Bytes const& payload, std::string_view key = "FEid")
{
    return parse_filter_effects_block(key, payload, false, 4);
}

// The buffer takes its size from the bounds, so the two agree until a test alters one of them.
// With one byte per pixel, a 5 x 2 mask holds ten bytes.
SmartFilterMask gray_mask(Rect bounds, std::uint8_t value)
{
    SmartFilterMask mask;
    mask.bounds = bounds;
    mask.pixels = PixelBuffer(bounds.width, bounds.height, PixelFormat::gray8());
    mask.pixels.clear(value);
    return mask;
}

// Parses afresh on each call, so several stores made from one payload can be changed
// independently.
SmartFilterEffectsStore store_of(Bytes const& payload)
{
    SmartFilterEffectsStore store;
    store.add_block(parse(payload));
    return store;
}

} // namespace

// The two zero bytes after the records are padding. They must come back on writing, which works
// because the block still holds its payload.
TEST(FilterEffectsBlock, ReadsRecordsThatPointIntoTheSharedPayload)
{
    const Bytes first = effects_record("one", effects_body({}), raw_mask_part(5, 6, 2, 1, 200));
    const Bytes second = effects_record("two", effects_body({}));
    const Bytes payload = effects_payload({first, second}, 3, Bytes{0, 0});
    const SmartFilterEffectsBlock block = parse(payload);
    ASSERT_FALSE(block.opaque);
    ASSERT_EQ(block.records.size(), 2u);
    const SmartFilterEffectsRecord& record = block.records[0];
    EXPECT_EQ(record.id, "one");
    EXPECT_EQ(record.raw_id, "one");
    EXPECT_TRUE(record.decoded);
    EXPECT_TRUE(record.unique);
    EXPECT_EQ(record.bounds, (Rect{0, 0, 3, 2}));
    // Both pointers lead to one buffer: a parsed record keeps no copy of its own and finds its
    // bytes by offset.
    EXPECT_EQ(record.raw.get(), block.raw.get());
    ASSERT_TRUE(record.mask);
    // The helper takes top before left, so 5, 6, 2, 1 reads back as x 6, y 5, width 2, height 1,
    // and the plane is two bytes long.
    EXPECT_EQ(record.mask->bounds, (Rect{6, 5, 2, 1}));
    EXPECT_EQ(*record.mask->pixels, (Bytes{200, 200}));
    const ByteSpan body = raw_filter_effects_record_body(record);
    EXPECT_EQ(Bytes(body.begin(), body.end()), first);
    EXPECT_TRUE(block.records[1].decoded);
    EXPECT_FALSE(block.records[1].has_mask);
    EXPECT_EQ(serialize_filter_effects_block(block), payload);
}

TEST(FilterEffectsBlock, FramingFaultsMakeTheWholeBlockOpaque)
{
    const Bytes record = effects_record("id", effects_body({}));
    struct Case {
        const char* what;
        Bytes payload;
        std::string key;
        bool opaque;
    };
    // Up to three zero bytes may follow the last record. A non-zero byte there, or five bytes of
    // any value, breaks the framing. In the length case the eight extra bytes are read as another
    // record's length, 99, with nothing behind it.
    const Case cases[] = {
        {"version 4", effects_payload({record}, 4), "FEid", true},
        {"version 0", effects_payload({record}, 0), "FEid", true},
        {"version 1 under FXid", effects_payload({record}, 1), "FXid", false},
        {"three zero bytes of padding", effects_payload({record}, 3, Bytes{0, 0, 0}), "FEid", false},
        {"padding with a non-zero byte", effects_payload({record}, 3, Bytes{0, 1, 0}), "FEid", true},
        {"five trailing bytes", effects_payload({record}, 3, Bytes(5, 0)), "FEid", true},
        {"a record length past the payload", effects_payload({record}, 3, Bytes{0, 0, 0, 0, 0, 0, 0, 99}), "FEid", true},
        {"another key", effects_payload({record}), "FXi2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SmartFilterEffectsBlock block = parse(c.payload, c.key);
        EXPECT_EQ(block.opaque, c.opaque);
        if (c.opaque) {
            EXPECT_TRUE(block.records.empty());
            EXPECT_EQ(serialize_filter_effects_block(block), c.payload);
            // An opaque block has no records to rebuild from, so once its raw payload is gone
            // writing must throw rather than produce an empty block.
            SmartFilterEffectsBlock dropped = block;
            dropped.raw = nullptr;
            EXPECT_THROW(serialize_filter_effects_block(dropped), std::runtime_error);
        }
    }
    // Two bytes are too few even for an opaque block, so parsing throws instead.
    EXPECT_THROW(parse(Bytes{0, 0}), std::runtime_error);
}

TEST(FilterEffectsBlock, FaultsInsideOneRecordLeaveOnlyThatRecordUndecoded)
{
    struct Case {
        const char* what;
        Bytes record;
        bool bounds_valid;
        bool has_mask;
    };
    EffectsBody wide;
    wide.right = 300001;
    EffectsBody many_slots;
    many_slots.slots = 65;
    EffectsBody deep;
    deep.depth = 16;
    // The flags show how far reading got. A bad width or slot count leaves planes_valid false,
    // depth 16 leaves it true, and a faulty mask still sets has_mask although the record stays
    // undecoded.
    const Case cases[] = {
        {"record version 2", effects_record("a", effects_body({}), {}, 2), false, false},
        {"300,001 pixels wide", effects_record("a", effects_body(wide)), false, false},
        {"65 slots", effects_record("a", effects_body(many_slots)), false, false},
        {"depth 16", effects_record("a", effects_body(deep)), true, false},
        {"mask flag 2", effects_record("a", effects_body({}), raw_mask_part(0, 0, 1, 1, 0, 2)), true, true},
        {"mask plane one byte short", effects_record("a", effects_body({}), [] {
             Bytes part = raw_mask_part(0, 0, 2, 2, 9);
             // Index 24 is the last byte of an eight-byte length starting at 17. Lowering it and
             // dropping one data byte keeps length and data in step, so the only fault is a plane
             // too short for 2 x 2 pixels.
             part[17 + 7] -= 1; // the plane length
             part.pop_back();
             return part;
         }()), true, true},
        {"cut inside the id", Bytes{5, 'a', 'b'}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A sound record placed after the faulty one proves that parsing resumes at the right
        // offset.
        const Bytes good = effects_record("good", effects_body({}));
        const Bytes payload = effects_payload({c.record, good});
        const SmartFilterEffectsBlock block = parse(payload);
        ASSERT_FALSE(block.opaque);
        ASSERT_EQ(block.records.size(), 2u);
        EXPECT_FALSE(block.records[0].decoded);
        EXPECT_EQ(block.records[0].planes_valid, c.bounds_valid);
        EXPECT_EQ(block.records[0].has_mask, c.has_mask);
        EXPECT_TRUE(block.records[1].decoded);
        SmartFilterEffectsBlock rebuilt = block;
        // Without the payload the writer has to go through the records, including the undecoded
        // one, whose bytes must be carried over unread.
        rebuilt.raw = nullptr;
        Bytes padded = payload;
        // Rebuilding pads to a multiple of four: 41 bytes become 44, and 44 stay 44.
        padded.resize((padded.size() + 3) / 4 * 4, 0);
        EXPECT_EQ(serialize_filter_effects_block(rebuilt), padded) << "each record goes back byte for byte";
    }
}

// An empty id counts as not unique even when just one record has it, as the third record here
// does.
TEST(FilterEffectsBlock, RepeatedAndEmptyIdsAreNotUnique)
{
    const Bytes record = effects_record("same", effects_body({}));
    const SmartFilterEffectsBlock block = parse(effects_payload({record, record, effects_record("", effects_body({}))}));
    ASSERT_EQ(block.records.size(), 3u);
    for (const SmartFilterEffectsRecord& r : block.records) {
        EXPECT_FALSE(r.unique);
    }
    // The same id in two blocks: each unique in its own, but no mask can be
    // replaced, since the record cannot be told apart.
    const Bytes single = effects_payload({record});
    SmartFilterEffectsStore store;
    SmartFilterEffectsBlock a = parse(single);
    SmartFilterEffectsBlock b = parse(single);
    EXPECT_TRUE(a.records[0].unique);
    store.blocks = {a, b};
    EXPECT_FALSE(replace_filter_effects_mask(store, "same", gray_mask(Rect{0, 0, 1, 1}, 3)));
}

TEST(FilterEffectsBlock, ReplacingAMaskRebuildsOnlyThatRecord)
{
    const Bytes other = effects_record("other", effects_body({}));
    const Bytes target = effects_record("target", effects_body({}), raw_mask_part(1, 2, 2, 2, 50));
    const Bytes payload = effects_payload({other, target});

    SmartFilterEffectsStore same = store_of(payload);
    // This mask equals the stored one, since 1, 2, 2, 2 is top, left, width, height. True
    // therefore means the record now has the requested mask, not that bytes changed.
    EXPECT_TRUE(replace_filter_effects_mask(same, "target", gray_mask(Rect{2, 1, 2, 2}, 50)));
    EXPECT_TRUE(same.blocks[0].raw) << "an equal mask changes nothing";

    SmartFilterEffectsStore store = store_of(payload);
    const SmartFilterMask mask = gray_mask(Rect{-3, 4, 5, 2}, 7);
    ASSERT_TRUE(replace_filter_effects_mask(store, "target", mask));
    // The old payload no longer matches the records, so it must be dropped; otherwise writing
    // would return the bytes from before the replacement.
    EXPECT_FALSE(store.blocks[0].raw);
    const Bytes written = serialize_filter_effects_block(store.blocks[0]);
    EXPECT_EQ(written.size() % 4, 0u);
    const SmartFilterEffectsBlock reread = parse(written);
    ASSERT_EQ(reread.records.size(), 2u);
    EXPECT_EQ(Bytes(raw_filter_effects_record_body(reread.records[0]).begin(),
                    raw_filter_effects_record_body(reread.records[0]).end()),
              other);
    ASSERT_TRUE(reread.records[1].decoded);
    ASSERT_TRUE(reread.records[1].mask);
    EXPECT_EQ(reread.records[1].mask->bounds, mask.bounds);
    EXPECT_EQ(*reread.records[1].mask->pixels, Bytes(10, 7));

    SmartFilterEffectsStore cleared = store_of(payload);
    // A mask without pixels removes the stored one.
    ASSERT_TRUE(replace_filter_effects_mask(cleared, "target", SmartFilterMask{}));
    const SmartFilterEffectsRecord& bare = cleared.blocks[0].records[1];
    EXPECT_FALSE(bare.has_mask);
    // The record shrinks by the whole mask part, so no flag or empty rectangle stays behind.
    EXPECT_EQ(raw_filter_effects_record_body(bare).size(), target.size() - raw_mask_part(1, 2, 2, 2, 50).size());

    SmartFilterEffectsStore untouched = store_of(payload);
    EXPECT_FALSE(replace_filter_effects_mask(untouched, "missing", mask));
    EXPECT_FALSE(replace_filter_effects_mask(untouched, "", mask));
    SmartFilterMask wrong = mask;
    // The bounds now say 4 wide while the buffer is still 5 wide, and such a mismatch is refused.
    wrong.bounds.width = 4;
    EXPECT_FALSE(replace_filter_effects_mask(untouched, "target", wrong));
    // Refused replacements leave the payload in place, so the block still writes its original
    // bytes.
    EXPECT_TRUE(untouched.blocks[0].raw);
}

TEST(FilterEffectsBlock, RekeyedRecordsWriteTheirNewIdIntoTheirBytes)
{
    SmartFilterEffectsStore store = store_of(effects_payload({effects_record("old", effects_body({}))}));
    // The source record stays, and the clone follows it in the same block.
    ASSERT_TRUE(store.clone_rekey("old", "newer-id"));
    const SmartFilterEffectsBlock reread = parse(serialize_filter_effects_block(store.blocks[0]));
    ASSERT_EQ(reread.records.size(), 2u);
    EXPECT_EQ(reread.records[0].id, "old");
    EXPECT_EQ(reread.records[1].id, "newer-id");
    EXPECT_TRUE(reread.records[1].decoded);

    SmartFilterEffectsRecord broken = store.blocks[0].records[1];
    // raw_id has to match the id held in the raw bytes, because the new id is written in its
    // place. "olx" has the right length but wrong letters, and "ol" has the wrong length.
    broken.raw_id = "olx";
    EXPECT_THROW(filter_effects_record_bytes(broken), std::runtime_error);
    broken.raw_id = "ol";
    EXPECT_THROW(filter_effects_record_bytes(broken), std::runtime_error);
    // An offset beyond the buffer gives an empty body, not a span outside it, and writing such a
    // record throws.
    broken.body_offset = broken.raw->size() + 1;
    EXPECT_TRUE(raw_filter_effects_record_body(broken).empty());
    EXPECT_THROW(filter_effects_record_bytes(broken), std::runtime_error);
}

TEST(FilterEffectsBlock, AuthoredRecordsReadBackAsTheyWereBuilt)
{
    PixelBuffer pixels(2, 2, PixelFormat::rgb8());
    pixels.clear(90);
    SmartFilterMask mask = gray_mask(Rect{0, 0, 1, 3}, 10);
    mask.extend_with_white = false;
    mask.fill_value = 33;
    // The mask covers only the first column of the 3 x 3 bounds. With extend_with_white off, the
    // other two columns take the fill value, so each row becomes 10, 33, 33.
    const auto record = author_filter_effects_record("placed-1", Rect{0, 0, 3, 3}, pixels, Rect{1, 1, 2, 2}, mask);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->decoded && record->unique);
    EXPECT_EQ(record->channel_count, 24u);
    // An authored record's raw buffer holds that record alone, so it can be framed directly as a
    // payload.
    const SmartFilterEffectsBlock reread = parse(effects_payload({Bytes(record->raw->begin(), record->raw->end())}));
    ASSERT_EQ(reread.records.size(), 1u);
    const SmartFilterEffectsRecord& back = reread.records[0];
    EXPECT_TRUE(back.decoded);
    EXPECT_EQ(back.id, "placed-1");
    EXPECT_EQ(back.bounds, (Rect{0, 0, 3, 3}));
    ASSERT_TRUE(back.mask);
    EXPECT_EQ(*back.mask->pixels, (Bytes{10, 33, 33, 10, 33, 33, 10, 33, 33}));
    EXPECT_EQ(*back.mask->pixels, *record->mask->pixels);

    SmartFilterEffectsStore store;
    // The store starts empty, so the upsert has to create the block that is written next.
    EXPECT_TRUE(store.upsert_authored(*record));
    const SmartFilterEffectsBlock saved = parse(serialize_filter_effects_block(store.blocks[0]));
    EXPECT_EQ(saved.records.size(), 1u);
    EXPECT_TRUE(saved.records[0].decoded);

    EXPECT_FALSE(author_filter_effects_record("x", Rect{0, 0, 2, 2}, PixelBuffer(2, 2, PixelFormat::gray8()),
                                              Rect{0, 0, 2, 2}, SmartFilterMask{}));
    // The id's length is stored in one byte, which ends at 255, so 256 characters cannot be
    // written.
    EXPECT_FALSE(author_filter_effects_record(std::string(256, 'a'), Rect{0, 0, 2, 2}, pixels, Rect{0, 0, 2, 2},
                                              SmartFilterMask{}));
    // 8193 x 8192 is 67,117,056 pixels, one column more than 8192 squared. The size of the bounds
    // is what counts here, as the rendering is only 2 x 2.
    EXPECT_FALSE(author_filter_effects_record("x", Rect{0, 0, 8193, 8192}, pixels, Rect{0, 0, 2, 2},
                                              SmartFilterMask{}));
    // The rectangle for the rendering must have the buffer's own size; 3 x 2 for a 2 x 2 buffer is
    // refused, not scaled.
    EXPECT_FALSE(author_filter_effects_record("x", Rect{0, 0, 2, 2}, pixels, Rect{0, 0, 3, 2}, SmartFilterMask{}));
}
