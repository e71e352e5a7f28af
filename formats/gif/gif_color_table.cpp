/*
 * Walks the blocks of a GIF stream up to its first image and returns that image's colour table,
 * transparent index and, where possible, decoded pixel indices. first_image_palette drives the
 * walk with one offset, `at`, which read_table and skip_sub_blocks move forward as they consume
 * bytes. At an image separator, screen_filling_indices gathers the data, decode_lzw expands it and
 * deinterlace reorders the rows if needed. Broken pixel data only empties the indices, while a
 * truncated colour table empties the whole result.
 */
#include "formats/gif/gif_color_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmor::gif {
namespace {

constexpr std::size_t header_size = 6;
constexpr std::size_t screen_descriptor_size = 7;
constexpr std::size_t image_descriptor_size = 9; // after its separator
constexpr std::uint8_t extension_introducer = 0x21;
constexpr std::uint8_t image_separator = 0x2c;
constexpr std::uint8_t table_flag = 0x80;
constexpr std::uint8_t graphic_control_label = 0xf9;
constexpr std::uint8_t transparency_flag = 0x01;

// A table of 2^(n+1) entries flagged in a packed field, read at `at` and
// moved past; false when the bytes end inside it.
bool read_table(std::span<std::uint8_t const> bytes, std::size_t& at, std::uint8_t packed, std::vector<RgbColor>& table)
{
    // The low three bits give n: 0 means 2 entries in 6 bytes, 7 means 256 entries in 768 bytes.
    // The subtraction below is unsigned, so `at` must not lie past the end on entry.
    std::size_t const entries = std::size_t(2) << (packed & 0x07);
    if (bytes.size() - at < 3 * entries) {
        return false;
    }
    table.clear();
    table.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i, at += 3) {
        table.push_back(RgbColor{bytes[at], bytes[at + 1], bytes[at + 2]});
    }
    return true;
}

// Moves past data sub-blocks, appending their bytes to `joined` when given;
// false when they run past the end.
bool skip_sub_blocks(std::span<std::uint8_t const> bytes, std::size_t& at, std::vector<std::uint8_t>* joined = nullptr)
{
    // A zero length ends the chain: 03 a b c 00 moves `at` by five and joins three bytes. Running
    // out of bytes before that zero counts as failure, even when the blocks so far were complete.
    while (at < bytes.size()) {
        std::size_t const length = bytes[at++];
        if (length == 0) {
            return true;
        }
        if (bytes.size() - at < length) {
            return false;
        }
        if (joined != nullptr) {
            joined->insert(joined->end(), bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
        }
        at += length;
    }
    return false;
}

// The LZW-coded indices of an image of `count` pixels, in stored order;
// empty when the stream is broken or holds fewer pixels.
std::vector<std::uint8_t> decode_lzw(std::uint8_t min_code_size, std::vector<std::uint8_t> const& data, std::size_t count)
{
    if (min_code_size < 2 || min_code_size > 8) {
        return {};
    }
    constexpr int max_codes = 4096;
    // With a minimum size of 2, codes 0 to 3 are plain indices, 4 clears, 5 ends and 6 is the
    // first table entry. The upper limit of 8 keeps plain indices within a byte.
    int const clear = 1 << min_code_size;
    int const end = clear + 1;
    std::vector<std::uint16_t> prefix(max_codes, 0);
    std::vector<std::uint8_t> suffix(max_codes, 0);
    std::vector<std::uint8_t> first(max_codes, 0);
    std::vector<std::uint8_t> stack;
    for (int i = 0; i < clear; ++i) {
        suffix[std::size_t(i)] = std::uint8_t(i);
        first[std::size_t(i)] = std::uint8_t(i);
    }
    std::vector<std::uint8_t> out;
    out.reserve(count);
    int code_size = min_code_size + 1;
    int next = end + 1;
    int previous = -1;
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t at = 0;
    while (out.size() < count) {
        // Codes are packed lowest bit first. At most 11 bits are held when a byte is added, so 32
        // bits are enough.
        while (held < code_size && at < data.size()) {
            bits |= std::uint32_t(data[at++]) << held;
            held += 8;
        }
        if (held < code_size) {
            return {};
        }
        int const code = int(bits & ((1u << code_size) - 1));
        bits >>= code_size;
        held -= code_size;
        if (code == clear) {
            code_size = min_code_size + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end) {
            break;
        }
        // After a clear there is no previous string to extend, so the first code must be a plain
        // index and adds no table entry.
        if (previous < 0) {
            if (code >= clear) {
                return {};
            }
            out.push_back(std::uint8_t(code));
            previous = code;
            continue;
        }
        int walk = code;
        std::uint8_t lead = 0;
        // A code equal to `next` names the entry this very step will create: the previous string
        // plus its own first index. With minimum size 2, the codes 4, 1, 6 clear the table, then
        // give 1, then 1 1.
        if (code < next) {
            lead = first[std::size_t(code)];
        } else if (code == next) {
            lead = first[std::size_t(previous)];
            walk = previous;
        } else {
            return {};
        }
        stack.clear();
        if (code == next) {
            stack.push_back(lead);
        }
        // Follows prefixes from the last index back to the first, hence the stack and the reversed
        // copy below. A prefix is lower than the entry that holds it, so the walk ends at a plain
        // index.
        while (walk > end) {
            stack.push_back(suffix[std::size_t(walk)]);
            walk = prefix[std::size_t(walk)];
        }
        stack.push_back(std::uint8_t(walk));
        for (auto it = stack.rbegin(); it != stack.rend() && out.size() < count; ++it) {
            out.push_back(*it);
        }
        // The new entry is the previous string plus the first index of the current one. Codes
        // widen once `next` no longer fits, as from 3 to 4 bits when it reaches 8. A table of 4096
        // entries stays as it is, with 12-bit codes, until a clear.
        if (next < max_codes) {
            prefix[std::size_t(next)] = std::uint16_t(previous);
            suffix[std::size_t(next)] = lead;
            first[std::size_t(next)] = first[std::size_t(previous)];
            ++next;
            if (next == (1 << code_size) && code_size < 12) {
                ++code_size;
            }
        }
        previous = code;
    }
    if (out.size() < count) {
        return {};
    }
    return out;
}

// Rows of an interlaced image put in picture order.
std::vector<std::uint8_t> deinterlace(std::vector<std::uint8_t> const& stored, std::size_t width, std::size_t height)
{
    std::vector<std::uint8_t> rows(stored.size());
    std::size_t source = 0;
    // Stored rows come in four passes. For a height of 10 they are rows 0 and 8, then 4, then 2
    // and 6, then 1, 3, 5, 7 and 9. `source` runs on across the passes.
    for (auto [start, step] : {std::pair<std::size_t, std::size_t>{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (std::size_t y = start; y < height; y += step, ++source) {
            std::memcpy(rows.data() + y * width, stored.data() + source * width, width);
        }
    }
    return rows;
}

// The indices of the image whose descriptor follows `at` when it fills the
// logical screen from its corner; empty otherwise.
std::vector<std::uint8_t> screen_filling_indices(std::span<std::uint8_t const> bytes, std::size_t descriptor,
    std::size_t data_at, std::uint16_t screen_width, std::uint16_t screen_height)
{
    // Offsets within the descriptor: left 0, top 2, width 4, height 6, packed fields 8. The caller
    // has checked that these nine bytes exist.
    auto word = [&](std::size_t offset) { return std::uint16_t(bytes[descriptor + offset] | bytes[descriptor + offset + 1] << 8); };
    std::uint16_t const width = word(4);
    std::uint16_t const height = word(6);
    if (word(0) != 0 || word(2) != 0 || width != screen_width || height != screen_height || width == 0 || height == 0
        || data_at >= bytes.size()) {
        return {};
    }
    std::vector<std::uint8_t> data;
    // `data_at` is the byte holding the minimum code size, so the sub-blocks start one further on.
    std::size_t blocks_at = data_at + 1;
    if (!skip_sub_blocks(bytes, blocks_at, &data)) {
        return {};
    }
    std::size_t const count = std::size_t(width) * height;
    std::vector<std::uint8_t> indices = decode_lzw(bytes[data_at], data, count);
    if (indices.empty() || (bytes[descriptor + 8] & 0x40) == 0) {
        return indices;
    }
    return deinterlace(indices, width, height);
}

} // namespace

std::vector<RgbColor> first_image_color_table(std::span<std::uint8_t const> bytes)
{
    return first_image_palette(bytes).colors;
}

FirstImagePalette first_image_palette(std::span<std::uint8_t const> bytes)
{
    if (bytes.size() < header_size + screen_descriptor_size
        || (std::memcmp(bytes.data(), "GIF87a", header_size) != 0 && std::memcmp(bytes.data(), "GIF89a", header_size) != 0)) {
        return {};
    }
    int transparent_index = -1;
    std::size_t at = header_size;
    std::uint16_t const screen_width = std::uint16_t(bytes[at] | bytes[at + 1] << 8);
    std::uint16_t const screen_height = std::uint16_t(bytes[at + 2] | bytes[at + 3] << 8);
    std::uint8_t const screen_packed = bytes[at + 4];
    at += screen_descriptor_size;
    std::vector<RgbColor> global;
    if ((screen_packed & table_flag) != 0 && !read_table(bytes, at, screen_packed, global)) {
        return {};
    }
    while (at < bytes.size()) {
        std::uint8_t const introducer = bytes[at++];
        if (introducer == extension_introducer) {
            // The label, then the sub-blocks.
            if (at >= bytes.size()) {
                break;
            }
            std::uint8_t const label = bytes[at++];
            // A graphic control block: length 4, packed fields, delay (2),
            // transparent index.
            if (label == graphic_control_label && bytes.size() - at >= 5 && bytes[at] == 4) {
                // A later control block replaces an earlier one, and one without the flag sets the
                // index back to -1. `at` stays on the length byte, so skip_sub_blocks still passes
                // over the whole block.
                transparent_index = (bytes[at + 1] & transparency_flag) != 0 ? bytes[at + 4] : -1;
            }
            if (!skip_sub_blocks(bytes, at)) {
                break;
            }
        } else if (introducer == image_separator) {
            if (bytes.size() - at < image_descriptor_size) {
                break;
            }
            std::size_t const descriptor = at;
            std::uint8_t const image_packed = bytes[at + 8];
            at += image_descriptor_size;
            std::vector<RgbColor> table = std::move(global);
            if ((image_packed & table_flag) != 0 && !read_table(bytes, at, image_packed, table)) {
                return {};
            }
            std::vector<std::uint8_t> indices = screen_filling_indices(bytes, descriptor, at, screen_width, screen_height);
            // One index beyond the table discards them all, so a caller can look up the returned
            // indices in the colours without a range check. With no table at all, a decoded image
            // is dropped this way too.
            if (std::any_of(indices.begin(), indices.end(), [&](std::uint8_t index) { return index >= table.size(); })) {
                indices.clear();
            }
            return {std::move(table), transparent_index, std::move(indices)};
        } else {
            // The trailer, or bytes that are no block.
            break;
        }
    }
    // Without an image the transparent index is -1, even if a control block had set one.
    return {std::move(global), -1};
}

} // namespace velmor::gif
