#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"

#include <vector>

namespace velmor {

// The whole document as one straight-alpha RGBA8 image of its size. Throws
// std::runtime_error for an empty document and std::invalid_argument for a
// visible pixel layer that is not 8-bit RGB or RGBA.
PixelBuffer flatten_document_rgba8(Document const& document);

namespace render_detail {

// Whether any layer of the tree, hidden or not, has an active Blend If.
bool layers_have_active_blend_if(std::vector<Layer> const& layers);

} // namespace render_detail

} // namespace velmor
