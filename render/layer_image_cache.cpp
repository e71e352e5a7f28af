/*
 * Maps a key that describes a layer's rendered state to its QImage and keeps a running byte total
 * beside the map. The functions that read or change the two hold the same mutex throughout, so map
 * and total move together. A lookup neither reorders nor evicts; room is made by a store that
 * drops the whole map, or by an explicit clear.
 */
#include "render/layer_image_cache.h"

#include <functional>
#include <mutex>
#include <unordered_map>

namespace velmor::render_detail {

namespace {

// Mixes in the same ten fields that the defaulted equality compares, so equal keys hash equally; a
// field added to the key belongs here too.
struct LayerImageKeyHash {
    std::size_t operator()(LayerImageKey const& key) const
    {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](std::uint64_t v) {
            h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        };
        mix(key.document_key);
        mix(key.layer_id);
        mix(key.content_revision);
        mix(key.opacity_bits);
        mix(key.fill_opacity_bits);
        mix(std::uint64_t(std::uint32_t(key.blend_mode)));
        // The cast through uint32 keeps a negative height from sign-extending into the half that
        // holds the width: 2 by 3 packs to 0x0000000200000003.
        mix((std::uint64_t(std::uint32_t(key.pixel_width)) << 32) | std::uint32_t(key.pixel_height));
        mix((std::uint64_t(std::uint32_t(key.effects_width)) << 32) | std::uint32_t(key.effects_height));
        return std::size_t(h);
    }
};

struct LayerImageCache {
    std::mutex mutex;
    std::unordered_map<LayerImageKey, QImage, LayerImageKeyHash> images;
    std::uint64_t total_bytes = 0;
};

LayerImageCache& cache()
{
    static LayerImageCache instance;
    return instance;
}

std::uint64_t image_bytes(QImage const& image)
{
    return std::uint64_t(image.sizeInBytes());
}

} // namespace

std::optional<QImage> find_cached_layer_image(LayerImageKey const& key)
{
    LayerImageCache& c = cache();
    std::lock_guard lock(c.mutex);
    auto const it = c.images.find(key);
    if (it == c.images.end()) {
        return std::nullopt;
    }
    return it->second;
}

void store_cached_layer_image(LayerImageKey const& key, QImage image)
{
    if (image.isNull() || image_bytes(image) > layer_image_cache_budget_bytes) {
        return;
    }
    LayerImageCache& c = cache();
    std::lock_guard lock(c.mutex);
    auto const it = c.images.find(key);
    // A replaced image leaves the total before the budget test, so overwriting an entry does not
    // count both versions.
    if (it != c.images.end()) {
        c.total_bytes -= image_bytes(it->second);
    }
    // With 700000000 bytes held, a 200000000-byte image would pass 805306368, so the map is
    // emptied and the total restarts at 200000000. The clear invalidates `it`, which is why the
    // insert goes by key.
    if (c.total_bytes + image_bytes(image) > layer_image_cache_budget_bytes) {
        c.images.clear();
        c.total_bytes = 0;
    }
    c.total_bytes += image_bytes(image);
    c.images[key] = std::move(image);
}

std::size_t cached_layer_image_count()
{
    LayerImageCache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.images.size();
}

std::uint64_t cached_layer_image_bytes()
{
    LayerImageCache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.total_bytes;
}

void clear_layer_image_cache()
{
    LayerImageCache& c = cache();
    std::lock_guard lock(c.mutex);
    c.images.clear();
    c.total_bytes = 0;
}

} // namespace velmor::render_detail
