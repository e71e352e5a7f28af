#pragma once

#include "core/model/document.h"

#include <vector>

namespace velmor::aseprite {

// What of a document an Aseprite file cannot keep, so that a save can ask
// first. Layer masks of pixel layers are not among them: the writer applies
// them into the cel's alpha.
enum class Loss {
    adjustment_layers, // left out of the file
    layer_styles,
    clipping,          // clipped layers draw unclipped
    locks,
    group_masks,       // a group has no pixels to carry its mask
};

// Each loss the document has, once, in the order of the enumeration.
std::vector<Loss> losses_of(Document const& document);

} // namespace velmor::aseprite
