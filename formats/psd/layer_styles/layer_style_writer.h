#pragma once

// A LayerStyle as the payload of an "lfx2" block: the object-based effects
// descriptor that the reader takes back. The shape is always the same and
// nothing of an earlier file is copied; switched-off effects are written
// too, so reopening keeps them.

#include "core/model/layer_style.h"
#include "core/pixels/blend_mode.h"
#include "formats/psd/primitives/big_endian.h"

#include <string_view>

namespace velmor::psd {

// Effects version 0, descriptor version 16, the effects descriptor. Throws
// "PSD field is too large: " + what only for counts beyond 32 bits.
Bytes photoshop_lfx2_layer_style_payload(LayerStyle const& style);

// The blend-mode names of effects descriptors (and smart-filter entries):
// "multiply", "blendSubtraction", ...; Pass Through and values outside the
// 22 modes are "normal".
std::string_view blend_mode_lfx2_string(BlendMode mode);
// Long names, 4-character codes and keys; anything else is Normal.
BlendMode blend_mode_from_lfx2_enum(std::string_view name);

} // namespace velmor::psd
