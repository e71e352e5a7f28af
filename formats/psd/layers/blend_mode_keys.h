#pragma once

#include <optional>
#include <string_view>

#include "core/pixels/blend_mode.h"
#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// The layer-record key of a mode; `norm` for a value outside the 22 modes.
BlockKey blend_mode_key(BlendMode mode);
// Keys and descriptor codes of the 22 modes; every other key gives Normal.
BlendMode blend_mode_from_key(BlockKey key);
// The mode of a key when it names one of the 22 modes or their descriptor
// codes; empty for keys such as dissolve or hard mix that have no mode here.
std::optional<BlendMode> known_blend_mode_from_key(BlockKey key);
// Descriptor enumeration values: long names, then 4-character codes, then
// the fallback key.
BlendMode blend_mode_from_descriptor_enum(std::string_view name, BlockKey fallback_key);

} // namespace velmor::psd
