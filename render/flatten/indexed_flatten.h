#pragma once

#include "core/pixels/colors.h"
#include "core/model/document.h"

#include <cstdint>
#include <vector>

namespace velmor {

// One palette index per pixel, for the palette file formats.
struct IndexedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<RgbColor> palette; // at most 256 entries
    // The entry that stands for transparent pixels: the one the document's
    // indexed palette marks, else an appended black last entry; -1 when
    // there is none.
    std::int32_t transparent_index = -1;
    // One alpha per palette entry (the transparent entry's is 0).
    std::vector<std::uint8_t> alphas;
    // Some opaque pixel shows a colour only a clear or translucent entry
    // holds, and the full palette had no room for an opaque one: it was
    // written in the nearest opaque colour.
    bool lost_colors = false;
    std::vector<std::uint8_t> indices; // width x height, rows top first
};

// For each canvas pixel, rows top first, the index its file gave it: from
// the topmost visible layer that still has the bounds its indices were kept
// for and shows something there (or a clear pixel's, when none does); -1
// where no layer kept one. Empty when no layer kept indices. Hints only:
// a writer trusts one where the pixel still shows that entry.
std::vector<std::int16_t> palette_index_hints(Document const& document);

// A palette-mode document with its own palette-editing colours, in their
// order, and their alphas; transparent pixels take the entry the indexed
// palette marks transparent, or a black one appended when it marks none.
// Each pixel keeps the index its file gave it while it still shows that
// entry; the others are chosen as PaletteIndexChoice says, so opaque pixels
// never take the transparent entry. Throws std::runtime_error "Document is not in palette mode" for any
// other document.
IndexedImage indexed_flatten_for_palette_mode(Document const& document);

// The same for formats without transparency: the picture laid over white
// first, as JPEG and BMP save it, so every pixel is opaque and no entry is
// transparent. The same exception.
IndexedImage indexed_flatten_over_white_for_palette_mode(Document const& document);

// Any document, through a palette of at most `max_colors` (1..256; values
// outside are clamped) built from the flattened pixels. Pixels with alpha
// below the threshold become the transparent entry.
IndexedImage indexed_flatten_quantized(Document const& document, unsigned max_colors, std::uint8_t alpha_threshold);

// For formats whose one transparent entry is all they know of alpha (GIF,
// ILBM): pixels of any other clear entry take the transparent one.
void send_clear_entries_to_transparent(IndexedImage& image);

// What a palette file writer stores: a palette-mode document as above; else
// a document whose picture shows only the colours of its indexed palette
// (an opened indexed file) with that palette, its order and its transparent
// entry; else at most 256 quantized colours. Alpha threshold 128 outside
// palette mode.
IndexedImage indexed_flatten_for_saving(Document const& document);

} // namespace velmor
