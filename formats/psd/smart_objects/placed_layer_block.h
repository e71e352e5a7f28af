#pragma once

// The placed-layer block of a smart-object layer: the descriptor form under
// "SoLd" or "SoLE", or the older fixed layout under "PlLd" or "plLd". It says
// where the contents are placed, which smart filters and which warp apply,
// and whether this program can edit the smart object at all: every construct
// it cannot reproduce faithfully is named in one short lock reason, and the
// editor then shows the stored preview and refuses to edit the contents.

#include "core/model/smart_filter_stack.h"
#include "core/model/smart_object_placement.h"
#include "core/warp/smart_object_warp.h"
#include "formats/psd/primitives/big_endian.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmor::psd {

struct PlacedLayerBlock {
    SmartObjectPlacement placement;
    // The id under which the document's smart-filter effect records are found.
    std::string placed_uuid;
    // "legacy", "warp", "non_affine", "filters", or empty when editable.
    std::string lock_reason;
    std::optional<SmartFilterStack> smart_filters;
    std::optional<SmartObjectWarp> warp;
};

// True for the four placed-layer block keys.
bool is_placed_layer_block_key(std::string_view key);

// Nothing for another key, a wrong signature or version, a truncated payload
// or a descriptor without its identity and corners. Never throws.
std::optional<PlacedLayerBlock> parse_placed_layer_block(std::string_view key, ByteSpan payload);

} // namespace velmor::psd
