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
    std::vector<std::uint8_t> indices; // width x height, rows top first
};

// A palette-mode document with its own palette-editing colours, in their
// order; transparent pixels take the entry the indexed palette marks
// transparent, or a black one appended when it marks none. Opaque pixels
// never take the transparent entry. Throws std::runtime_error "Document is not in palette mode" for any
// other document.
IndexedImage indexed_flatten_for_palette_mode(Document const& document);

// Any document, through a palette of at most `max_colors` (1..256; values
// outside are clamped) built from the flattened pixels. Pixels with alpha
// below the threshold become the transparent entry.
IndexedImage indexed_flatten_quantized(Document const& document, unsigned max_colors, std::uint8_t alpha_threshold);

// What a palette file writer stores: a palette-mode document as above; else
// a document whose picture shows only the colours of its indexed palette
// (an opened indexed file) with that palette, its order and its transparent
// entry; else at most 256 quantized colours. Alpha threshold 128 outside
// palette mode.
IndexedImage indexed_flatten_for_saving(Document const& document);

} // namespace velmor
