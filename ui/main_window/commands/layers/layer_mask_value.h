#pragma once

#include "core/model/layer.h"

#include <cstdint>

namespace velmor::ui {

// The mask value the layer shows at a document point: 255 without a mask or
// with a disabled one, the mask pixel inside its bounds, else its default.
std::uint8_t layer_mask_value_at(Layer const& layer, int x, int y);

// Multiplies every alpha byte of an RGBA8 layer by its mask value (an RGB8
// layer gains alpha equal to the mask); the mask itself is left in place.
void bake_layer_mask_into_alpha(Layer& layer);

} // namespace velmor::ui
