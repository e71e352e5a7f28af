#pragma once

#include "core/model/document.h"
#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"
#include "ui/main_window/commands/internal_clipboard.h"

#include <optional>

namespace velmor::ui {

// A layer paste done on a copy of the document (cheap: pixel bytes are
// shared), so that a failure leaves nothing half done: the copied layers
// become fresh clones on top of the stack, the first clipboard layer
// top-most and active, each named as a copy ("Sky copy", "Sky copy 2"),
// with the sources and patterns they reference adopted. Nothing when a
// smart-filter record cannot be duplicated safely.
std::optional<Document> document_with_pasted_layers(Document const& document, InternalClipboard const& clipboard);

// Where a foreign image pastes: centred, with truncation, never above or
// left of the canvas (an image larger than the document pastes at (0, 0)).
PointI32 centered_paste_origin(int document_width, int document_height, int image_width, int image_height);

// Adds the pixels (shared, not copied) as a new active layer "Pasted Layer"
// with its top-left corner at `origin`; they may lie partly off the canvas.
Layer& add_pasted_pixel_layer(Document& document, PixelBuffer pixels, PointI32 origin);

} // namespace velmor::ui
