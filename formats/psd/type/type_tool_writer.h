#pragma once

// Decides whether a text layer's record gets a generated type-tool block and
// builds its payload from the layer's text metadata: the kept block with the
// text replaced in place when only the characters changed, or a complete new
// block with generated engine data.

#include <optional>

#include "core/model/layer.h"
#include "core/pixels/rect.h"
#include "formats/psd/layers/layer_record_writer.h"
#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// False for an imported layer whose preview was never regenerated and never
// moved: its kept block is written back as read.
bool should_write_generated_text_block(const EncodedLayer& record);
// Nothing when the layer has no text; the writer then keeps its blocks.
std::optional<Bytes> photoshop_type_tool_payload_for_layer(const Layer& layer, const Rect& record_rect);

} // namespace velmor::psd
