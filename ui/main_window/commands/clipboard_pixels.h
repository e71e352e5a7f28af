#pragma once

#include "core/model/document.h"
#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "ui/main_window/commands/command_selection.h"

#include <QImage>

#include <vector>

namespace velmor::ui {

// The layer's own pixels over a document rectangle as a new RGBA8 buffer of
// the rectangle's size: colour as stored, alpha scaled by the layer mask
// (opacity, blend mode and effects are not applied); transparent black where
// the layer has no pixels or is not 8-bit with at least three channels. Then
// restricted to the selection when one is given.
PixelBuffer layer_pixels_in_document_rect(Layer const& layer, Rect rect, CommandSelection const* selection);

// Restricts an RGBA8 buffer that covers the document rectangle `rect` to the
// selection. A hard selection makes the alpha outside it 0, a soft one
// scales every alpha by the coverage (floor(a * s / 255)); only alpha bytes
// change, so colour survives under a transparent pixel. Does nothing without
// a selection or for a buffer that is not 8-bit RGBA.
void mask_pixels_to_selection(PixelBuffer& pixels, Rect rect, CommandSelection const& selection);

// The composite of the layers alone (each at the top level, in the given
// order, the first at the bottom) over the rectangle, RGBA8 with
// transparency kept, restricted to the selection.
PixelBuffer composite_pixels_in_document_rect(Document const& document, std::vector<Layer const*> const& layers,
    Rect rect, CommandSelection const& selection);

// The RGBA8888 image of a copy for the system clipboard. An RGBA8 buffer is
// shown without copying its bytes (the image shares them, read-only); other
// buffers convert as qimage_from_pixel_buffer does. Throws std::bad_alloc
// when the image cannot be had.
QImage clipboard_image_of(PixelBuffer const& pixels);

} // namespace velmor::ui
