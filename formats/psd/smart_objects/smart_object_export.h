#pragma once

// Where the smart-object writers meet the document writer: the document's
// linked-layer and filter-effects stores as document-wide blocks, and each
// smart-object layer's placed-layer blocks, regenerated after an edit or
// authored for a smart object made in this program.

#include "core/model/document.h"
#include "core/model/layer.h"

#include <string>
#include <vector>

namespace velmor::psd {

// The stores' blocks in store order, each with the payload to write and its
// position among the file's document-wide blocks (blocks made here sort
// last). Throws the filter-effects writer's errors.
std::vector<UnknownPsdBlock> smart_object_global_blocks(Document const& document);

// Whether the writer leaves this kept block to placed_layer_blocks_for_writing.
bool placed_layer_block_is_regenerated(Layer const& layer, UnknownPsdBlock const& block);

// The placed-layer blocks that follow the layer's other blocks: its kept ones
// regenerated from the model when the layer is marked dirty, or a new "SoLd"
// for a smart object that has none. A block that cannot be regenerated goes
// back as kept, with a warning, since its placement is then stale.
std::vector<UnknownPsdBlock> placed_layer_blocks_for_writing(Layer const& layer, std::vector<std::string>* warnings);

} // namespace velmor::psd
