#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

// Toolkit images to documents and back: flat files the toolkit decodes become
// one-layer documents with their print resolution. Reentrant; the only state
// is the toolkit's default density, cached once.
namespace velmor::ui {

// The image as straight RGBA8 of its size.
PixelBuffer pixels_from_image_rgba(QImage const& image);

// Pixels per inch (horizontal, vertical) when the image carries a density
// of its own rather than the toolkit's default; an axis of 0 or less is 300.
std::optional<std::pair<double, double>> explicit_qimage_density_ppi(QImage const& image);

// Sets the print resolution of an imported document: a density stored in
// the PNG or JPEG bytes wins, a PNG or JPEG without one is 72 x 72, and
// other files take the image's own density or 72 x 72. An unusable value on
// one axis becomes 300 there.
void apply_imported_image_density(Document& document, std::span<std::uint8_t const> file_bytes, QImage const& image);

// A one-layer document of the image: RGBA8 when it has alpha, else RGB8; an
// empty name becomes "Imported Image". A colour table of 1 to 256 entries
// becomes the document's indexed palette, less its fully transparent
// entries. Throws std::invalid_argument for a null image.
Document document_from_qimage(QImage const& image, std::string layer_name);

// A document imported without a colour table gets the one its file's own
// bytes give, when they are a GIF: the toolkit decodes a GIF to 32-bit pixels
// and drops its table. Read as in gif::first_image_palette, less the entry
// the image marks transparent and the black entries that only fill the table
// up to its power of two (trailing ones that repeat an earlier entry or that
// no pixel shows); anything else, or a table already there, leaves the
// document as it is.
void apply_imported_color_table(Document& document, std::span<std::uint8_t const> file_bytes);

// A flat one-layer RGBA8 document becomes RGB8; partial transparency moves
// into a layer mask marked as the document's alpha. True exactly when a mask
// was set; any other document is left untouched.
bool promote_flat_alpha_to_layer_mask(Document& document);

} // namespace velmor::ui
