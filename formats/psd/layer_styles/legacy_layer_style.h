#pragma once

// The two fixed-layout effects blocks: "lrFX", the older Photoshop layout
// (only its drop shadows are read), and "vmFX", the program's own compact
// block, kept as read while it holds the layer's style. Neither reader
// throws.

#include "core/model/layer_style.h"
#include "formats/psd/primitives/big_endian.h"

#include <optional>

namespace velmor::psd {

// Effects shown and the enabled drop shadows in entry order. The default
// style when the payload is malformed.
LayerStyle parse_lrfx_layer_style(ByteSpan payload);
// The same, empty when the payload is malformed, so that the caller can
// record a warning.
std::optional<LayerStyle> read_lrfx_layer_style(ByteSpan payload);

// Empty unless the payload is a readable version-1 block.
std::optional<LayerStyle> parse_velmor_layer_style(ByteSpan payload);

} // namespace velmor::psd
