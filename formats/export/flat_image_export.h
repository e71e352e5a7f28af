#pragma once

#include "core/model/document.h"
#include "formats/export/image_save_options.h"

#include <QString>

#include <string_view>

namespace velmor::ui {

// Writes the document as one flat image: our own writers for TGA, GIF, PCX,
// ILBM, ICO/CUR and BMP, the toolkit's image writer (format from the file
// name) for everything else; a palette document goes to PNG as an indexed
// image. Every path replaces the target only with a complete new file.
// Throws std::runtime_error with the writer's message; HEIF targets are
// refused before anything is written.
void write_flat_image_file(const Document& document, const QString& path, const QString& format,
                           const ImageSaveOptions& options);

// True for PNG, TIFF and WebP (any case, with or without the dot).
bool image_format_preserves_alpha(std::string_view format);

// The document enlarged by an integer factor (at least 2), every pixel an
// s x s block, at the same pixels per inch. A one-layer document whose alpha
// lives in a document-alpha mask keeps that layer and mask; anything else is
// flattened into "Background". Throws std::overflow_error when the scaled
// size does not fit.
Document scaled_export_document(const Document& document, int factor);

} // namespace velmor::ui
