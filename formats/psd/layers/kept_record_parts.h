#pragma once

// Parts of a layer record that the model has no field for, kept in the
// layer's metadata so that a save gives them back: the tagged blocks of the
// divider record that closes a group, and the pixel copy that a file keeps
// of a mask made from other data (a vector mask). Neither is drawn or edited
// here; both go back to the file as they came.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/layer.h"

namespace velmor::psd {

struct KeptRenderedMask {
    LayerMask mask;            // where it sits, its colour elsewhere and its pixels
    std::uint8_t flags = 0x08; // the mask flags as the file had them
};

void keep_group_end_blocks(Layer& group, const std::vector<UnknownPsdBlock>& blocks);
std::vector<UnknownPsdBlock> kept_group_end_blocks(const Layer& group);

void keep_rendered_mask(Layer& layer, const LayerMask& mask, std::uint8_t flags);
// Nothing when the layer kept none or what it kept does not decode.
std::optional<KeptRenderedMask> kept_rendered_mask(const Layer& layer);
bool has_kept_rendered_mask(const Layer& layer);

} // namespace velmor::psd
