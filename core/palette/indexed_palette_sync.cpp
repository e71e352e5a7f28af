#include "core/palette/indexed_palette_sync.h"

#include "core/model/document.h"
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
    document.indexed_palette() = std::move(palette);
}

} // namespace velmor
