#pragma once

#include "core/model/layer.h"

#include <cstdint>

namespace velmor::ui {

// The mask value at a document point: 255 without a mask or with a disabled
// one, the mask pixel inside its bounds, the default colour elsewhere.
std::uint8_t layer_mask_value_at(Layer const& layer, int x, int y);

// Multiplies the layer's alpha by its mask: floor(m * a / 255) on RGBA
// pixels; an RGB buffer becomes RGBA with the mask as alpha. False, with
// nothing changed, for pixels that are not 8-bit with at least 3 channels.
bool apply_mask_to_layer_pixels(Layer& layer);

// 255 minus every byte and minus the default colour; twice is the original.
void invert_layer_mask(LayerMask& mask);

} // namespace velmor::ui
