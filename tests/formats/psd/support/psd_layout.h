#pragma once

// A plain walk over the layout of a PSD or PSB file, independent of the
// document reader: the image resources by id and every layer record as its
// bytes say, with each tagged block's length field as written. Tests of the
// writer check saved files with it the way another program would read them;
// any length that does not fit throws std::runtime_error.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmor::psd::test {

struct LayoutChannel {
    std::int16_t id = 0;
    std::uint64_t length = 0;      // as listed in the record, the compression word included
    std::uint16_t compression = 0; // from the channel image data
    std::vector<std::uint8_t> data; // after the compression word
};

struct LayoutBlock {
    std::string key;
    std::uint64_t length = 0; // the length field as written
    std::vector<std::uint8_t> payload;

    friend bool operator==(LayoutBlock const&, LayoutBlock const&) = default;
};

struct LayoutRecord {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    std::vector<LayoutChannel> channels;
    std::uint32_t extra_length = 0;
    std::vector<std::uint8_t> mask_data;
    std::string name; // the Pascal name
    std::vector<LayoutBlock> blocks;

    LayoutBlock const* block(std::string const& key) const;
    LayoutChannel const* channel(std::int16_t id) const;
};

struct PsdLayout {
    bool psb = false;
    std::uint16_t channels = 0;
    std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> resources; // in file order
    std::int16_t record_count = 0; // as written: negative with merged transparency
    std::vector<LayoutRecord> records;
    std::vector<LayoutBlock> global_blocks; // the document-wide blocks after the global layer mask information

    std::optional<std::vector<std::uint8_t>> resource(std::uint16_t id) const;
    // The first record with that Pascal name.
    LayoutRecord const& record(std::string const& name) const;
};

// How tagged blocks follow each other. Strict: by their length fields
// alone. As written elsewhere: some writers pad an odd payload with a zero
// byte their length does not count, which tolerant readers step over.
enum class BlockSpacing { strict, tolerant };

PsdLayout parse_psd_layout(std::vector<std::uint8_t> const& file, BlockSpacing spacing = BlockSpacing::strict);
std::vector<std::uint8_t> read_fixture_bytes(std::filesystem::path const& relative);

} // namespace velmor::psd::test
