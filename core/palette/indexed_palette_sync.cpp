#include "core/palette/indexed_palette_sync.h"

#include "core/model/document.h"
#include "core/palette/palette_entries.h"
#include "core/palette/palette_lut.h"

#include <algorithm>

namespace velmor {

void sync_document_indexed_palette(Document& document)
{
    std::optional<PaletteEditing> const& editing = document.palette_editing();
    if (!editing || editing->colors.empty())
        return;
    std::size_t const kept = std::min(editing->colors.size(), max_palette_colors);
    IndexedPalette palette;
    palette.colors.assign(editing->colors.begin(), editing->colors.begin() + static_cast<std::ptrdiff_t>(kept));
    palette.bits_per_index = kept <= 4 ? 2 : kept <= 16 ? 4 : 8;
    // The transparent entry is a place in the palette, not a colour: it stays
    // marked while the palette still reaches it.
    if (auto const& previous = document.indexed_palette();
        previous && previous->transparent_index >= 0 && std::size_t(previous->transparent_index) < kept) {
        palette.transparent_index = previous->transparent_index;
    }
    if (auto const& previous = document.indexed_palette()) {
        // The same colours keep the depth of the file they came from.
        if (previous->colors == palette.colors && previous->bits_per_index >= 1 && previous->bits_per_index <= 8) {
            palette.bits_per_index = previous->bits_per_index;
        }
        // An entry's alpha stays while its colour does; the indices files
        // gave the layers stay, since writers check them against the pixels.
        palette.alphas.assign(kept, 255);
        for (std::size_t i = 0; i < kept && i < previous->colors.size(); ++i) {
            if (previous->colors[i] == palette.colors[i]) {
                palette.alphas[i] = palette_entry_alpha(*previous, i);
            }
        }
        palette.layer_indices = previous->layer_indices;
    }
    document.indexed_palette() = std::move(palette);
}

} // namespace velmor
