#pragma once

#include "core/model/document.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <string>

namespace velmor::ui {

// A new two-layer document: a position-locked "Background" of the colour
// (RGB8, or RGBA8 when the colour is fully transparent) under an empty RGBA8
// "Paint Layer", which is active. A finite resolution above 0 becomes both
// print resolutions, kept in 1..9999; otherwise the model's 300 stays.
// Throws std::bad_alloc (or the model's std::overflow_error) when the pixels
// cannot be had; nothing is left behind then.
Document make_new_document(int width, int height, QColor const& background, double resolution);

// A one-layer RGBA8 document of the image at 72 ppi, the layer named
// `layer_name` (UTF-8). Throws like make_new_document; the caller refuses a
// null image before.
Document make_clipboard_document(QImage const& image, std::string const& layer_name);

// The status message for a document whose pixels could not be had:
// "Not enough memory to create a 30000 x 30000 px document."
QString new_document_memory_message(int width, int height);

} // namespace velmor::ui
