#pragma once

#include "core/pixels/blend_mode.h"

#include <cstdint>
#include <optional>

namespace velmor::aseprite {

// The mode of a layer chunk's code; nothing for codes without an equivalent.
std::optional<BlendMode> blend_mode_for_code(std::uint16_t code);
// The code written for a mode; modes Aseprite lacks are written as Normal.
std::uint16_t code_for_blend_mode(BlendMode mode);

} // namespace velmor::aseprite
