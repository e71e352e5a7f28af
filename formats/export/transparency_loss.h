#pragma once

#include "core/model/document.h"
#include "formats/export/image_save_options.h"

#include <string_view>

namespace velmor::ui {

// Why a flat file of the document would come out opaque where its picture
// is transparent.
enum class TransparencyLoss {
    none,
    // The format, or the chosen encoding, stores no transparency at all
    // (JPEG, PCX, BMP other than 32-bit).
    format,
    // The palette fills all 256 indices, so an indexed file has none left
    // to mark transparent pixels with.
    full_palette,
    // The format marks pixels only clear or opaque (GIF, ILBM): pixels the
    // window shows half transparent become one or the other.
    partial_alpha,
    // The palette fills all 256 indices and opaque pixels show the colour
    // of its transparent (or a translucent) entry: no index is left to
    // write them opaque, so they take the nearest opaque colour.
    full_palette_colors,
};

// What a flat save of the document to this format (any case, with or without
// the dot) with these options would lose. Transparency counts where the
// flattened picture has alpha below 255, or in palette mode below the
// palette's alpha threshold (the rest is written opaque by that mode's rule);
// half transparency counts where the window shows it (in palette mode, only
// the pixels of translucent entries).
// Formats this program does not write flat count as none.
TransparencyLoss flat_save_transparency_loss(
    Document const& document, std::string_view format, ImageSaveOptions const& options);

} // namespace velmor::ui
