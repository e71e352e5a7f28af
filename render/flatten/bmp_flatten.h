#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"

namespace velmor::bmp {

// The document flattened over white, for encodings without alpha: an RGB8
// buffer of the document's size. White is an opaque backdrop the layers
// blend with, unless some layer's Blend If reads the underlying colour: then
// the layers are composited onto transparency and the result is laid over
// white afterwards, so that the Blend If sees what really lies below.
PixelBuffer flatten_document_rgb8(Document const& document);

// Every layer composited into `buffer` (RGBA8 of the document's size, as the
// caller prepared it) with the file writers' strict walk. Throws
// std::invalid_argument for another format or size.
void composite_document_rgba8(Document const& document, PixelBuffer& buffer);

} // namespace velmor::bmp

namespace velmor::render_detail {

// Straight RGBA8 over white, rounded to nearest: alpha 255 keeps the colour,
// alpha 0 gives white.
PixelBuffer rgba8_over_white(PixelBuffer const& rgba);

} // namespace velmor::render_detail
