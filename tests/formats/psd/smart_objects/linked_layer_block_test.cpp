/*
 * Checks that a block of linked records parses into sources and is written back without touching
 * what did not change. Helpers build records into a payload, the readers turn it into sources, and
 * the serializer goes the other way from a SmartObjectLinkBlock. The strict reader refuses a block
 * with a malformed record, while the lenient one keeps that record as raw bytes and reports its
 * index. In the writing tests, a source's raw bytes and its reencode flag decide whether it is
 * copied or encoded anew.
 */
#include "formats/psd/smart_objects/linked_layer_block.h"

#include "tests/formats/psd/smart_objects/smart_object_test_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

// Nothing precedes the first record, not even a count, so no records give an empty payload, and a
// record's position here is its index in the parsed sources.
Bytes payload_of(std::vector<LinkedRecord> const& records)
{
    Bytes payload;
    for (LinkedRecord const& record : records) {
        append_linked_record(payload, linked_record_bytes(record));
    }
    return payload;
}

SmartObjectLinkBlock block_of(Bytes const& payload)
{
    SmartObjectLinkBlock block;
    block.raw = std::make_shared<const Bytes>(payload);
    // The lenient reader is used so that a payload with a malformed record still gives a block.
    // Its result is dereferenced unchecked, so the framing of the payload has to be valid.
    block.sources = *parse_linked_layer_records(payload, nullptr);
    return block;
}

LinkedRecord external(std::uint32_t version)
{
    LinkedRecord record;
    record.type = "liFE";
    record.version = version;
    record.id = "ext";
    record.external_descriptor = true;
    record.full_path = "/pictures/a.png";
    // The date belongs to the record from version 4 on, so the flag has to follow the version for
    // the bytes to be well formed.
    record.dated = version >= 4;
    return record;
}

} // namespace

TEST(LinkedLayerBlock, ReadsEmbeddedAndExternalSources)
{
    LinkedRecord embedded;
    const Bytes payload = payload_of({embedded, external(7)});
    const auto sources = parse_linked_layer_block(payload);
    ASSERT_TRUE(sources);
    ASSERT_EQ(sources->size(), 2u);
    const SmartObjectSource& first = (*sources)[0];
    EXPECT_EQ(first.kind, SmartObjectSourceKind::embedded);
    EXPECT_EQ(first.uuid, "uuid-1");
    EXPECT_EQ(first.name, "a.png");
    EXPECT_EQ(first.file_type, "png ");
    EXPECT_EQ(first.creator, "8BIM");
    ASSERT_TRUE(first.data);
    EXPECT_EQ(*first.data, (Bytes{1, 2, 3}));
    EXPECT_EQ(first.child_document_id, "child");
    EXPECT_EQ(first.asset_mod_time, 1.25);
    EXPECT_EQ(first.asset_locked, 1);
    EXPECT_FALSE(first.reencode);
    const SmartObjectSource& second = (*sources)[1];
    EXPECT_EQ(second.kind, SmartObjectSourceKind::external);
    EXPECT_EQ(second.full_path, "/pictures/a.png");
    EXPECT_EQ(second.desc_version, 2u);
    EXPECT_EQ(second.year, 2024u);
    EXPECT_EQ(second.minute, 8);
    EXPECT_EQ(second.file_size, 12345u);
    EXPECT_FALSE(second.data);
    // With raw set and no source marked for reencoding, the output has to match the input byte for
    // byte.
    EXPECT_EQ(serialize_linked_layer_block(block_of(payload)), payload);
}

TEST(LinkedLayerBlock, ReadsTheFieldsEachVersionHas)
{
    struct Case {
        std::uint32_t version;
        bool dated;
        bool child;
        bool time;
    };
    // Each version adds to the one before: 4 brings the date, 5 the child document id and 6 the
    // modification time. An absent field stays at zero or empty, which is how the checks below
    // tell it apart.
    for (const Case& c : {Case{3, false, false, false}, Case{4, true, false, false}, Case{5, true, true, false},
                          Case{6, true, true, true}}) {
        SCOPED_TRACE(c.version);
        const auto sources = parse_linked_layer_block(payload_of({external(c.version)}));
        ASSERT_TRUE(sources);
        const SmartObjectSource& source = sources->front();
        EXPECT_EQ(source.year != 0, c.dated);
        EXPECT_EQ(!source.child_document_id.empty(), c.child);
        EXPECT_EQ(source.asset_mod_time != 0, c.time);
        EXPECT_EQ(source.asset_locked, 0);
    }
}

TEST(LinkedLayerBlock, DescriptorVersionsOfAnyNumberKindBecomeWholeNumbers)
{
    // A file may store the version as any number; what no 32-bit integer
    // holds is pinned to the nearest one, and what is no number is the
    // default.
    struct Case {
        char const* what;
        DescriptorValue stored;
        std::uint32_t expected;
    };
    // Fractions are cut toward zero, so 3.75 gives 3 and -2.5 gives -2, held as the unsigned
    // 4294967294. The value 1e20 stops at 2147483647, and -1e20 at -2147483648, whose bits are
    // 0x80000000.
    for (const Case& c : {Case{"long", long_value(6), 6u}, Case{"double", double_value(3.75), 3u},
                          Case{"negative double", double_value(-2.5), static_cast<std::uint32_t>(-2)},
                          Case{"huge double", double_value(1e20), 2147483647u},
                          Case{"huge negative double", double_value(-1e20), 0x80000000u},
                          Case{"not a number", double_value(std::nan("")), 2u},
                          Case{"text", text_value("7"), 2u}}) {
        SCOPED_TRACE(c.what);
        LinkedRecord record = external(7);
        record.desc_version = c.stored;
        const auto sources = parse_linked_layer_block(payload_of({record}));
        ASSERT_TRUE(sources);
        EXPECT_EQ(sources->front().desc_version, c.expected);
    }
}

TEST(LinkedLayerBlock, OneMalformedRecordIsDroppedAloneAndKeptAsBytes)
{
    LinkedRecord good;
    LinkedRecord unknown_type = good;
    unknown_type.type = "liFX";
    unknown_type.id = "bad";
    LinkedRecord version_0 = good;
    version_0.version = 0;
    LinkedRecord version_33 = good;
    version_33.version = 33;
    LinkedRecord data_too_long = good;
    // The record claims 100 bytes of data, more than it holds, while its outer length stays right.
    // That is why the reader can still find the next record.
    data_too_long.declared_data = 100;
    for (const LinkedRecord& bad : {unknown_type, version_0, version_33, data_too_long}) {
        SCOPED_TRACE(bad.type + " " + std::to_string(bad.version));
        LinkedRecord other = good;
        other.id = "other";
        const Bytes payload = payload_of({bad, other});
        EXPECT_FALSE(parse_linked_layer_block(payload)) << "the strict reader refuses the block";
        std::vector<std::size_t> skipped;
        const auto sources = parse_linked_layer_records(payload, &skipped);
        ASSERT_TRUE(sources);
        ASSERT_EQ(sources->size(), 2u);
        // The dropped record keeps its slot as a source with an empty uuid, so the indices of the
        // later sources do not shift.
        EXPECT_EQ(skipped, std::vector<std::size_t>{0});
        EXPECT_EQ((*sources)[0].uuid, "");
        EXPECT_EQ((*sources)[1].uuid, "other");

        // An edit elsewhere in the block still writes the bad record back.
        SmartObjectLinkBlock block = block_of(payload);
        // Without the raw bytes of the whole block the serializer has to work source by source,
        // and marking the second one makes this a real edit.
        block.raw = nullptr;
        block.sources[1].reencode = true;
        const Bytes written = serialize_linked_layer_block(block);
        const Bytes bad_bytes(block.sources[0].raw->begin(), block.sources[0].raw->end());
        // The size check has to stop the test first, since std::equal would otherwise read past
        // the end of a shorter output.
        ASSERT_GE(written.size(), bad_bytes.size());
        EXPECT_TRUE(std::equal(bad_bytes.begin(), bad_bytes.end(), written.begin()));
    }
}

TEST(LinkedLayerBlock, BrokenFramingGivesNoResult)
{
    // An empty payload is a valid block with no sources, unlike the five bytes below, which cannot
    // even hold the 8-byte length in front of a record.
    const auto empty = parse_linked_layer_block(Bytes{});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(parse_linked_layer_block(Bytes(5, 0)));
    Bytes too_long = payload_of({LinkedRecord{}});
    // Byte 7 is the lowest byte of the first record's big-endian length, so the length no longer
    // agrees with the bytes that follow.
    too_long[7] += 50;
    EXPECT_FALSE(parse_linked_layer_block(too_long));
    Bytes trailing = payload_of({LinkedRecord{}});
    // Leftover bytes are refused even when they are zero; padding counts only as part of a record.
    trailing.insert(trailing.end(), {0, 0, 0});
    EXPECT_FALSE(parse_linked_layer_block(trailing));
}

TEST(LinkedLayerBlock, PadsRecordsToFourBytes)
{
    LinkedRecord record;
    const Bytes bytes = linked_record_bytes(record);
    const Bytes payload = payload_of({record, record});
    // The length field takes 8 bytes and the record is rounded up to a multiple of four: 101 bytes
    // would take 8 + 104 = 112, and 104 bytes would take the same.
    EXPECT_EQ(payload.size(), 2 * (8 + (bytes.size() + 3) / 4 * 4));
    const auto sources = parse_linked_layer_block(payload);
    ASSERT_TRUE(sources);
    // A source's raw bytes include the length field and the padding, so they can be copied into a
    // new block as they are.
    EXPECT_EQ((*sources)[0].raw->size(), 8 + (bytes.size() + 3) / 4 * 4);
}

TEST(LinkedLayerBlock, RewritesOnlyChangedSources)
{
    LinkedRecord first;
    LinkedRecord second = first;
    second.id = "uuid-2";
    LinkedRecord alias = first;
    alias.type = "liFA";
    alias.id = "alias";
    const Bytes payload = payload_of({first, second, alias});
    SmartObjectLinkBlock block = block_of(payload);
    block.raw = nullptr;
    block.sources[1].data = std::make_shared<const Bytes>(Bytes{9, 9});
    block.sources[1].file_type = "jpg";
    block.sources[1].creator = "";
    // The uuid is cut to 255 characters, the largest count one byte can hold. The three-letter
    // file type and the empty creator are filled up to four characters with spaces.
    block.sources[1].uuid = std::string(300, 'u');
    block.sources[1].reencode = true;
    block.sources[2].reencode = true; // an alias has no new form: its bytes stay
    const Bytes written = serialize_linked_layer_block(block);
    const auto reread = parse_linked_layer_block(written);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->size(), 3u);
    EXPECT_EQ(*(*reread)[0].raw, *block.sources[0].raw);
    EXPECT_EQ(*(*reread)[2].raw, *block.sources[2].raw);
    const SmartObjectSource& changed = (*reread)[1];
    EXPECT_EQ(changed.uuid, std::string(255, 'u'));
    EXPECT_EQ(*changed.data, (Bytes{9, 9}));
    EXPECT_EQ(changed.file_type, "jpg ");
    EXPECT_EQ(changed.creator, "    ");

    // These sources are built by hand and have no raw bytes to copy, so the record must be encoded
    // from the fields although nothing here sets reencode.
    SmartObjectLinkBlock linked;
    SmartObjectSource source;
    source.kind = SmartObjectSourceKind::external;
    source.uuid = "new-link";
    source.name = "b.tif";
    source.file_type = "TIFF";
    source.full_path = "/x/b.tif";
    source.relative_path = "b.tif";
    source.file_size = 77;
    linked.sources.push_back(source);
    const auto external_back = parse_linked_layer_block(serialize_linked_layer_block(linked));
    ASSERT_TRUE(external_back);
    EXPECT_EQ((*external_back)[0].full_path, "/x/b.tif");
    EXPECT_EQ((*external_back)[0].relative_path, "b.tif");
    EXPECT_EQ((*external_back)[0].file_size, 77u);
    // A creator that was never set comes back as four NUL bytes here, unlike the emptied creator
    // of the embedded source above, which came back as four spaces.
    EXPECT_EQ((*external_back)[0].creator, std::string(4, '\0'));
}
