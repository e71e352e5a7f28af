#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"

#include <cstddef>
#include <cstdint>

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

// The pixels of a document whose only layer is a plain full-canvas RGBA8
// pixel layer (visible, Normal, full opacity and fill, no mask, style, Blend
// If, knockout, clipping or smart filters): the compositor would only copy
// them, so writers may read them directly. Null for any other document.
PixelBuffer const* plain_layer_rgba8(Document const& document);

} // namespace velmor::bmp

namespace velmor::render_detail {

// Straight RGBA8 over white, rounded to nearest: alpha 255 keeps the colour,
// alpha 0 gives white.
PixelBuffer rgba8_over_white(PixelBuffer const& rgba);
// One row of `count` straight RGBA8 pixels laid over white the same way, written
// as BGR triples (the byte order of 24-bit bitmaps).
void rgba8_row_over_white_bgr(std::uint8_t const* rgba, std::uint8_t* bgr, std::size_t count);

} // namespace velmor::render_detail
