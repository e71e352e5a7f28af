#include "core/model/layer_blending_options.h"

#include <cstddef>
#include <cstdint>

namespace velmor {

namespace {

UnknownPsdBlock const* find_block(Layer const& layer, char const* key)
{
    for (UnknownPsdBlock const& block : layer.unknown_psd_blocks()) {
        if (block.key == key) {
            return &block;
        }
    }
    return nullptr;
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
    UnknownPsdBlock const* block = find_block(layer, "knko");
    return block != nullptr && !block->data.empty() && block->data[0] != 0;
}

} // namespace velmor
