// Every Photoshop fixture, opened as File > Open reads it and saved without
// an edit, gives back what the program does not interpret byte for byte:
// every tagged block of every layer record, every document-wide block and
// every image resource. The walk over both files is the plain layout walk of
// the format, not the document reader. What the program rewrites on purpose
// is listed below with the reason, and compared under that allowance only.
// A record's blocks are compared key by key, each key's blocks in file
// order: the blocks made from the model come first in a saved record.

#include "formats/psd/composite_image.h"
#include "formats/psd/document_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/formats/psd/support/fixture_blocks.h"
#include "tests/formats/psd/support/psd_layout.h"

using namespace velmor;
using namespace velmor::psd;
using velmor::psd::test::BlockSpacing;
using velmor::psd::test::LayoutBlock;
using velmor::psd::test::LayoutRecord;
using velmor::psd::test::PsdLayout;

namespace {

using ByteList = std::vector<std::uint8_t>;

// A block of a layer record that the program makes from the model rather
// than keeping it: why, and what must still hold between the file's first
// block of that key and the saved one (either may be missing).
struct RewrittenBlock {
    const char* key;
    const char* reason;
    bool (*comes_back)(const ByteList* original, const ByteList* saved, bool cmyk);
};

// The UTF-16 units of a Unicode name block, without a NUL some writers count
// at its end.
std::vector<std::uint16_t> unicode_name(const ByteList& payload)
{
    std::vector<std::uint16_t> units;
    if (payload.size() < 4) {
        return units;
    }
    const std::uint32_t count = (std::uint32_t(payload[0]) << 24) | (std::uint32_t(payload[1]) << 16) |
                                (std::uint32_t(payload[2]) << 8) | payload[3];
    for (std::size_t i = 0; i < count && 4 + 2 * i + 1 < payload.size(); ++i) {
        units.push_back(static_cast<std::uint16_t>((payload[4 + 2 * i] << 8) | payload[5 + 2 * i]));
    }
    if (!units.empty() && units.back() == 0) {
        units.pop_back();
    }
    return units;
}

bool all_zero(const ByteList& payload)
{
    return std::all_of(payload.begin(), payload.end(), [](std::uint8_t b) { return b == 0; });
}

const RewrittenBlock rewritten_layer_blocks[] = {
    {"luni",
     "the Unicode name is written from the layer name: a NUL that the file counted at the end of the name, and "
     "padding after it, are not written; a record without the block gains one",
     [](const ByteList* original, const ByteList* saved, bool) {
         return !original || (saved && unicode_name(*saved) == unicode_name(*original));
     }},
    {"lsct",
     "a group's divider is written from whether the group is open and from its blend mode: a divider that gave only "
     "its type gains the blend key; a divider record that had no block gains one",
     [](const ByteList* original, const ByteList* saved, bool) {
         if (!original) {
             return true;
         }
         if (!saved || saved->size() < 4 || !std::equal(original->begin(), original->begin() + 4, saved->begin())) {
             return false;
         }
         return original->size() <= 4 || *saved == *original;
     }},
    {"lspf",
     "the protection flags are written from the layer's locks and the bits kept beside them; a value of 0 (nothing "
     "locked) is left out, which is what a record without the block says",
     [](const ByteList* original, const ByteList* saved, bool) {
         return !original ? true : (saved ? *saved == *original : all_zero(*original));
     }},
    {"iOpa", "the fill opacity is written from the layer; a record without it gains one only when the fill is below 255",
     [](const ByteList* original, const ByteList* saved, bool) {
         return !original || (saved && *saved == *original);
     }},
    {"vmAD", "the program's own adjustment block is written from the settings of every adjustment layer",
     [](const ByteList*, const ByteList*, bool) { return true; }},
};

// Adjustment payloads, rewritten from the settings they were read into; in
// an RGB file what the saving program wrote comes back.
const RewrittenBlock rewritten_adjustment_blocks[] = {
    {"levl",
     "written from the levels settings: the 29 records come back, the extra records of newer writers after them "
     "do not; a CMYK file's ink records become those of red, green and blue",
     [](const ByteList* original, const ByteList* saved, bool cmyk) {
         constexpr std::size_t records = 2 + 29 * 10;
         return saved && (cmyk || (original->size() >= records && saved->size() == records &&
                                   std::equal(saved->begin(), saved->end(), original->begin())));
     }},
    {"curv",
     "written from the curves settings, as the file had it while they read back the same; a CMYK file's ink "
     "curves become those of red, green and blue",
     [](const ByteList* original, const ByteList* saved, bool cmyk) {
         return saved && (cmyk || *saved == *original);
     }},
    {"hue2", "the first 14 bytes are written from the settings; the range data after them is kept",
     [](const ByteList* original, const ByteList* saved, bool) { return saved && *saved == *original; }},
    {"blnc", "written from the colour balance settings",
     [](const ByteList* original, const ByteList* saved, bool) { return saved && *saved == *original; }},
};

// Image resources the writer builds from the document model: resolution,
// alpha channel names and identifiers, display info, grid and guides, the
// profile and the palette; the version resource tells that the file now
// holds a real merged picture.
bool resource_rebuilt_from_the_model(std::uint16_t id)
{
    return id == 1005 || id == 1006 || id == 1007 || id == 1032 || id == 1039 || id == 1045 || id == 1053 ||
           id == 1077 || id == 4210;
}

std::vector<std::string> fixture_names()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::psd_fixture_dir())) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".psd" || extension == ".psb") &&
            entry.path().string().find("/unsupported/") == std::string::npos) {
            names.push_back(std::filesystem::relative(entry.path(), test::psd_fixture_dir()).string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}


// A payload as the writer gives it back: an odd payload gains the zero byte
// that pads it to an even size, counted in its length, because readers that
// step from block to block by the length alone refuse an odd one.
ByteList as_written(ByteList payload)
{
    if (payload.size() % 2 != 0) {
        payload.push_back(0);
    }
    return payload;
}

// The payloads of one key in a record, in file order.
std::map<std::string, std::vector<ByteList>> payloads_by_key(const std::vector<LayoutBlock>& blocks)
{
    std::map<std::string, std::vector<ByteList>> by_key;
    for (const LayoutBlock& block : blocks) {
        by_key[block.key].push_back(block.payload);
    }
    return by_key;
}

bool is_adjustment_record(const LayoutRecord& record)
{
    return std::any_of(record.blocks.begin(), record.blocks.end(), [](const LayoutBlock& block) {
        return block.key == "levl" || block.key == "curv" || block.key == "hue2" || block.key == "blnc";
    });
}

template <std::size_t N>
const RewrittenBlock* rewritten(const RewrittenBlock (&list)[N], const std::string& key)
{
    for (const RewrittenBlock& entry : list) {
        if (key == entry.key) {
            return &entry;
        }
    }
    return nullptr;
}

void expect_record_blocks_back(const std::string& file, std::size_t index, const LayoutRecord& before,
                               const LayoutRecord& after, bool cmyk)
{
    const auto original = payloads_by_key(before.blocks);
    const auto saved = payloads_by_key(after.blocks);
    const bool adjustment = is_adjustment_record(before);
    const std::string where = file + ", record " + std::to_string(index) + " (" + before.name + "): block ";
    for (const auto& [key, payloads] : original) {
        const RewrittenBlock* rule = rewritten(rewritten_layer_blocks, key);
        if (!rule && adjustment) {
            rule = rewritten(rewritten_adjustment_blocks, key);
        }
        const auto found = saved.find(key);
        if (rule) {
            EXPECT_TRUE(rule->comes_back(&payloads.front(), found == saved.end() ? nullptr : &found->second.front(),
                                         cmyk))
                << where << key << " is not written as the program rewrites it: " << rule->reason;
            continue;
        }
        if (found == saved.end()) {
            ADD_FAILURE() << where << key << " is dropped";
            continue;
        }
        std::vector<ByteList> expected;
        for (const ByteList& payload : payloads) {
            expected.push_back(as_written(payload));
        }
        EXPECT_TRUE(found->second == expected) << where << key << " changed";
    }
}

void expect_resources_back(const std::string& file, const PsdLayout& before, const PsdLayout& after)
{
    std::vector<std::pair<std::uint16_t, ByteList>> original;
    std::vector<std::pair<std::uint16_t, ByteList>> saved;
    for (const auto& resource : before.resources) {
        if (!resource_rebuilt_from_the_model(resource.first)) {
            original.push_back(resource);
        }
    }
    for (const auto& resource : after.resources) {
        if (!resource_rebuilt_from_the_model(resource.first)) {
            saved.push_back(resource);
        }
    }
    // The version resource says whether the file holds a real merged
    // picture: a save that stores its own render sets that byte.
    for (std::size_t i = 0; i < std::min(original.size(), saved.size()); ++i) {
        ByteList& payload = original[i].second;
        if (original[i].first == 1057 && payload.size() >= 5 && saved[i].second.size() == payload.size() &&
            saved[i].second[4] == 1) {
            payload[4] = 1;
        }
    }
    ASSERT_EQ(saved.size(), original.size()) << file << ": image resources";
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(saved[i].first, original[i].first) << file << ": image resource " << i;
        EXPECT_TRUE(saved[i].second == original[i].second) << file << ": image resource " << original[i].first;
    }
}

bool has_unicode_name(const LayoutRecord& record)
{
    const LayoutBlock* name = record.block("luni");
    return name && name->payload.size() >= 4 &&
           std::any_of(name->payload.begin(), name->payload.begin() + 4, [](std::uint8_t b) { return b != 0; });
}

class PsdRoundTripBlocks : public testing::TestWithParam<std::string> {};

} // namespace

TEST_P(PsdRoundTripBlocks, WhatTheProgramDoesNotInterpretComesBackByteForByte)
{
    const std::string& file = GetParam();
    const ByteList bytes = test::read_fixture_bytes(file);
    MergedComposite picture;
    ReadOptions read;
    read.for_editing = true;
    read.keep_merged_composite = true;
    read.stored_picture = &picture;
    const Document document = DocumentIo::read(Bytes(bytes.begin(), bytes.end()), read);
    WriteOptions write;
    write.psb = document.metadata().values.at("psd.version") == "PSB";
    write.stored_picture = picture.pixels.empty() ? nullptr : &picture;
    const Bytes saved_bytes = DocumentIo::write_layered_rgb8(document, write);
    const bool cmyk = document.metadata().values.at("psd.color_mode") == "CMYK";

    const PsdLayout before = test::parse_psd_layout(bytes, BlockSpacing::tolerant);
    const PsdLayout after = test::parse_psd_layout(ByteList(saved_bytes.begin(), saved_bytes.end()));
    expect_resources_back(file, before, after);

    // In the file's order, each with its own bytes; none is rewritten here
    // (the linked files and filter effects come back as they were read).
    EXPECT_TRUE(after.global_blocks == before.global_blocks) << file << ": document-wide blocks";

    ASSERT_EQ(after.records.size(), before.records.size()) << file << ": layer records";
    for (std::size_t i = 0; i < before.records.size(); ++i) {
        const LayoutRecord& original = before.records[i];
        const LayoutRecord& saved = after.records[i];
        // Pascal names are cut at 31 bytes or stored in a legacy code page by
        // some writers, and the Unicode name is the layer's name; a record
        // without either stays without a name.
        if (original.name.empty() && !has_unicode_name(original)) {
            EXPECT_EQ(saved.name, original.name) << file << ", record " << i;
        }
        expect_record_blocks_back(file, i, original, saved, cmyk);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PsdRoundTripBlocks, testing::ValuesIn(fixture_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });
