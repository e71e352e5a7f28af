/*
 * Reads blending options straight from a layer's kept blocks, decoding on each call and storing
 * nothing. A lookup by key feeds either a channel list or an on/off switch, and a missing block
 * gives the option's default.
 */
#include "core/model/layer_blending_options.h"

#include <cstddef>
#include <cstdint>

namespace velmor {

namespace {

// Returns the first match; changing the layer's block list can leave the pointer dangling.
UnknownPsdBlock const* find_block(Layer const& layer, char const* key)
{
    for (UnknownPsdBlock const& block : layer.unknown_psd_blocks()) {
        if (block.key == key) {
            return &block;
        }
    }
    return nullptr;
}

// A block whose first byte is an on/off switch; `absent` without one.
bool flag_block(Layer const& layer, char const* key, bool absent)
{
    UnknownPsdBlock const* block = find_block(layer, key);
    // A block without data counts as missing, so an empty "clbl" still means on.
    if (block == nullptr || block->data.empty()) {
        return absent;
    }
    return block->data[0] != 0;
}

} // namespace

BlendChannels layer_blend_channels(Layer const& layer)
{
    BlendChannels channels;
    UnknownPsdBlock const* block = find_block(layer, "brst");
    if (block == nullptr) {
        return channels;
    }
    std::vector<std::uint8_t> const& data = block->data;
    // Ignores a tail shorter than four bytes. The data 00 00 00 00 00 00 00 02 turns red and blue
    // off.
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
        std::uint32_t const number = (std::uint32_t(data[i]) << 24) | (std::uint32_t(data[i + 1]) << 16)
            | (std::uint32_t(data[i + 2]) << 8) | std::uint32_t(data[i + 3]);
        if (number == 0) {
            channels.red = false;
        } else if (number == 1) {
            channels.green = false;
        } else if (number == 2) {
            channels.blue = false;
        }
    }
    return channels;
}

bool layer_knocks_out(Layer const& layer)
{
    return flag_block(layer, "knko", false);
}

bool layer_has_default_group_blending(Layer const& layer)
{
    return flag_block(layer, "clbl", true) && !flag_block(layer, "infx", false);
}

} // namespace velmor
