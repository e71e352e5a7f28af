#pragma once

// What a layer's effects descriptor asks for that the effects here do not
// draw, so that the user is told the picture on the canvas is incomplete.

#include <string>
#include <vector>

#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// One full sentence per effect setting, naming the layer, for the enabled
// effects of an "lfx2" or "lmfx" payload: glows filled with a gradient
// (drawn in one colour), shadow and glow contours other than the identity
// line (drawn as the identity), and noise gradients (drawn with this
// program's own noise). Empty for a payload that cannot be read.
std::vector<std::string> unrendered_effect_notes(ByteSpan payload, const std::string& layer_name);

} // namespace velmor::psd
