#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <vector>

namespace velmor {

struct PaletteLut;

// The alpha of one entry of the palette as the file lists it; past the
// listed alphas the transparent entry is clear and the others opaque. (A
// format whose header names the transparent entry, as Aseprite's does, may
// list another alpha for it: its pixels are clear all the same.)
std::uint8_t palette_entry_alpha(IndexedPalette const& palette, std::size_t index);
// One alpha for each of the palette's colours.
std::vector<std::uint8_t> palette_entry_alphas(IndexedPalette const& palette);

// The alphas of the palette-editing colours: the indexed palette keeps them
// beside its copy of those colours. Empty without a palette-editing record.
std::vector<std::uint8_t> palette_editing_alphas(Document const& document);
// Builds the lookup of the palette-editing colours and their alphas.
void build_palette_editing_lut(PaletteLut& lut, Document const& document);

// Keeps the indices a file gave the layer (its bounds' width x height, rows
// top first) in the document's indexed palette, which must be present.
// Indices of the wrong count are not kept.
void keep_layer_indices(Document& document, Layer const& layer, std::vector<std::uint8_t> indices);
// The indices kept for the layer while it still has the bounds they were
// kept for; null otherwise.
LayerIndexPlane const* layer_index_plane(Document const& document, Layer const& layer);

} // namespace velmor
