#pragma once

// What an undo step costs: an undo snapshot is a copy of the document taken
// before the change, so its price is the pixel bytes that the changed
// document no longer shares with it.
#include "core/model/document.h"

#include <cstdint>
#include <map>

namespace velmor::bench {

inline void collect_layer_pixels(std::vector<Layer> const& layers, std::map<std::uint64_t, PixelBuffer const*>& out)
{
    for (Layer const& layer : layers) {
        out[layer.id()] = &layer.pixels();
        collect_layer_pixels(layer.children(), out);
    }
}

// Pixel bytes of `after` that neither `before` nor `held` (a buffer kept
// elsewhere, such as the internal clipboard) shares.
inline std::uint64_t unshared_pixel_bytes(Document const& before, Document const& after,
    PixelBuffer const* held = nullptr)
{
    std::map<std::uint64_t, PixelBuffer const*> old_pixels;
    std::map<std::uint64_t, PixelBuffer const*> new_pixels;
    collect_layer_pixels(before.layers(), old_pixels);
    collect_layer_pixels(after.layers(), new_pixels);
    std::uint64_t bytes = 0;
    for (auto const& [id, pixels] : new_pixels) {
        if (pixels->empty() || (held != nullptr && pixels->shares_bytes_with(*held))) {
            continue;
        }
        bool shared = false;
        for (auto const& [old_id, old] : old_pixels) {
            shared = shared || pixels->shares_bytes_with(*old);
        }
        if (!shared) {
            bytes += pixels->byte_size();
        }
    }
    return bytes;
}

} // namespace velmor::bench
