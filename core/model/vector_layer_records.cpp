/*
 * Finds, drops and remaps the raw fill, stroke and path blocks that a layer keeps from a Photoshop
 * file. The queries and the removal go by the block keys alone, while remapping goes into the
 * payload of the path blocks. There each knot point is read as big-endian fixed point, turned into
 * document pixels, sent through the caller's map and stored again in place. Bytes other than the
 * knot points keep their values, so the block stays the same size.
 */
#include "core/model/vector_layer_records.h"

#include "core/model/layer_metadata_flags.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace velmor {
namespace {

// A shape's fill is a fill record of its own kind ("vscg") in newer files.
constexpr std::array<std::string_view, 4> fill_keys{"SoCo", "GdFl", "PtFl", "vscg"};
constexpr std::array<std::string_view, 4> vector_keys{"vstk", "vogk", "vmsk", "vsms"};

bool is_one_of(std::string const& key, auto const& keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool is_path_key(std::string const& key)
{
    return key == "vmsk" || key == "vsms";
}

std::int32_t read_be_i32(std::uint8_t const* bytes)
{
    // Each byte is widened to unsigned before the shift, because a top byte of 0x80 or more
    // shifted as a signed int would reach the sign bit. The bytes FF 00 00 00 give -16777216,
    // which is -1.0 in 8.24.
    return std::int32_t((std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16)
        | (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]));
}

void write_be_i32(std::uint8_t* bytes, std::int32_t value)
{
    std::uint32_t const bits = std::uint32_t(value);
    bytes[0] = std::uint8_t(bits >> 24);
    bytes[1] = std::uint8_t(bits >> 16);
    bytes[2] = std::uint8_t(bits >> 8);
    bytes[3] = std::uint8_t(bits);
}

std::int32_t fixed_fraction(double pixels, int extent)
{
    // 16777216 is 2^24, the value of 1.0 in 8.24: 50 pixels of an extent of 200 give 0.25, stored
    // as 4194304. A result that is not finite becomes 0, and the clamp below keeps the conversion
    // to 32 bits in range for points far outside the document.
    double const scaled = std::round(pixels * 16777216.0 / double(extent));
    if (!std::isfinite(scaled)) {
        return 0;
    }
    return std::int32_t(std::clamp(scaled, double(std::numeric_limits<std::int32_t>::min()),
        double(std::numeric_limits<std::int32_t>::max())));
}

} // namespace

// Path records of 26 bytes after an 8-byte head (version and flags); knot
// records (selectors 1, 2, 4, 5) hold three (vertical, horizontal) points.
void visit_vector_path_points(
    std::vector<std::uint8_t>& payload, std::function<void(std::int32_t& vertical, std::int32_t& horizontal)> const& visit)
{
    constexpr std::size_t head = 8;
    constexpr std::size_t record = 26;
    // The bound is tested for a whole record, so leftover bytes shorter than 26 at the end are
    // neither read nor written.
    for (std::size_t at = head; at + record <= payload.size(); at += record) {
        std::uint8_t* r = payload.data() + at;
        unsigned const selector = (unsigned(r[0]) << 8) | r[1];
        if (selector != 1 && selector != 2 && selector != 4 && selector != 5) {
            continue;
        }
        // Bytes 0 and 1 hold the selector, so the three points of 8 bytes each start at 2, 10 and
        // 18 and end exactly at 26.
        for (std::size_t point : {2u, 10u, 18u}) {
            std::int32_t vertical = read_be_i32(r + point);
            std::int32_t horizontal = read_be_i32(r + point + 4);
            visit(vertical, horizontal);
            write_be_i32(r + point, vertical);
            write_be_i32(r + point + 4, horizontal);
        }
    }
}

bool layer_has_fill_record(Layer const& layer)
{
    auto const& blocks = layer.unknown_psd_blocks();
    return std::any_of(
        blocks.begin(), blocks.end(), [](UnknownPsdBlock const& block) { return is_one_of(block.key, fill_keys); });
}

bool layer_has_vector_paths(Layer const& layer)
{
    auto const& blocks = layer.unknown_psd_blocks();
    return std::any_of(blocks.begin(), blocks.end(), [](UnknownPsdBlock const& block) { return is_path_key(block.key); });
}

bool layer_vector_paths_follow_pixels(Layer const& layer)
{
    return layer_has_vector_paths(layer) && (layer_has_fill_record(layer) || layer_mask_linked(layer));
}

bool strip_vector_layer_records(Layer& layer)
{
    auto const dropped = [](UnknownPsdBlock const& block) {
        return is_one_of(block.key, fill_keys) || is_one_of(block.key, vector_keys);
    };
    // Asked through the read-only form first: a layer with nothing to drop
    // keeps its revisions.
    Layer const& view = layer;
    if (std::none_of(view.unknown_psd_blocks().begin(), view.unknown_psd_blocks().end(), dropped)) {
        return false;
    }
    std::erase_if(layer.unknown_psd_blocks(), dropped);
    return true;
}

void map_layer_vector_paths(Layer& layer, DocumentPointMap const& map, int document_width, int document_height)
{
    map_layer_vector_paths(layer, map, document_width, document_height, document_width, document_height);
}

void map_layer_vector_paths(
    Layer& layer, DocumentPointMap const& map, int old_width, int old_height, int new_width, int new_height)
{
    // The sizes are multiplied and divided by below, so none may be zero or negative. Asking for
    // paths first keeps a layer without them from being opened for writing.
    if (old_width <= 0 || old_height <= 0 || new_width <= 0 || new_height <= 0 || !layer_has_vector_paths(layer)) {
        return;
    }
    for (UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
        if (!is_path_key(block.key)) {
            continue;
        }
        visit_vector_path_points(block.data, [&](std::int32_t& vertical, std::int32_t& horizontal) {
            // With a map that moves nothing, a stored 0.5 in a document 400 high is y = 200, and
            // is written back as 0.25 when the new height is 800.
            double const y = double(vertical) / 16777216.0 * old_height;
            double const x = double(horizontal) / 16777216.0 * old_width;
            auto const [to_x, to_y] = map(x, y);
            vertical = fixed_fraction(to_y, new_height);
            horizontal = fixed_fraction(to_x, new_width);
        });
    }
}

} // namespace velmor
