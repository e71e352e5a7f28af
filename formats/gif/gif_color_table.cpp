#include "formats/gif/gif_color_table.h"

#include <cstring>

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

// Moves past the data sub-blocks of an extension; false when they run past
// the end.
bool skip_sub_blocks(std::span<std::uint8_t const> bytes, std::size_t& at)
{
    while (at < bytes.size()) {
        std::size_t const length = bytes[at++];
        if (length == 0) {
            return true;
        }
        if (bytes.size() - at < length) {
            return false;
        }
        at += length;
    }
    return false;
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
                transparent_index = (bytes[at + 1] & transparency_flag) != 0 ? bytes[at + 4] : -1;
            }
            if (!skip_sub_blocks(bytes, at)) {
                break;
            }
        } else if (introducer == image_separator) {
            if (bytes.size() - at < image_descriptor_size) {
                break;
            }
            std::uint8_t const image_packed = bytes[at + 8];
            at += image_descriptor_size;
            if ((image_packed & table_flag) == 0) {
                return {std::move(global), transparent_index};
            }
            std::vector<RgbColor> local;
            if (!read_table(bytes, at, image_packed, local)) {
                return {};
            }
            return {std::move(local), transparent_index};
        } else {
            // The trailer, or bytes that are no block.
            break;
        }
    }
    return {std::move(global), -1};
}

} // namespace velmor::gif
