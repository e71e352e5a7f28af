#pragma once

#include "core/model/layer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// Where a smart object's contents sit on the canvas: the contents' size and
// resolution and the four canvas corners their pixels map to.
struct SmartObjectPlacement {
    std::string source_uuid; // the value of "velmor.smart_object"
    // x0 y0 (top left), x1 y1 (top right), x2 y2 (bottom right), x3 y3 (bottom left)
    std::array<double, 8> transform{};
    double width = 0.0;
    double height = 0.0;
    double resolution = 72.0; // pixels per inch
    std::int32_t type = 2;        // kept for the placed-layer descriptor
    std::int32_t anti_alias = 16; // kept for the placed-layer descriptor

    friend bool operator==(SmartObjectPlacement const&, SmartObjectPlacement const&) = default;
};

// None without the source or a readable transform; other keys fall back to
// their defaults.
std::optional<SmartObjectPlacement> smart_object_placement_from_layer(Layer const& layer);

void store_smart_object_placement(Layer& layer, SmartObjectPlacement const& placement);

// Every smart-object key except the warp and the dirty mark. An empty placed
// id keeps the stored one; an empty lock removes the stored one.
void set_layer_smart_object_metadata(Layer& layer, SmartObjectPlacement const& placement,
    std::string_view placed_uuid, std::string_view source_block, std::string_view lock,
    std::string_view raster_status);

// The placement for contents of a new size and resolution: same centre,
// rotation and shear, and the same physical size per pixel.
SmartObjectPlacement rescaled_smart_object_placement(
    SmartObjectPlacement const& placement, double width, double height, double resolution);

} // namespace velmor
