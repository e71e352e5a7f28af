#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmor::render_detail {

// Everything that changes the rendered image of a cached layer. The document
// is named by a key its owner hands to the render (never by an address, which
// a later document may reuse); the position of the layer is not part of it, so
// a moved layer draws its cached image at its new place.
struct LayerImageKey {
    std::uint64_t document_key = 0;
    unsigned long long layer_id = 0;
    std::uint64_t content_revision = 0;
    std::uint32_t opacity_bits = 0;
    std::uint32_t fill_opacity_bits = 0;
    std::int32_t blend_mode = 0;
    std::int32_t pixel_width = 0;
    std::int32_t pixel_height = 0;
    std::int32_t effects_width = 0;
    std::int32_t effects_height = 0;

    friend bool operator==(LayerImageKey const&, LayerImageKey const&) = default;
};

inline constexpr std::uint64_t layer_image_cache_budget_bytes = 805306368;

// The process-wide cache of rendered layer images, under one mutex. A hit is
// an implicitly shared copy taken under the lock.
std::optional<QImage> find_cached_layer_image(LayerImageKey const& key);
// Null images and images above the budget are not stored; a store that would
// pass the budget empties the cache first.
void store_cached_layer_image(LayerImageKey const& key, QImage image);

std::size_t cached_layer_image_count();
std::uint64_t cached_layer_image_bytes();
void clear_layer_image_cache();

} // namespace velmor::render_detail
