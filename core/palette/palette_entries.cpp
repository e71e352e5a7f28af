/*
 * Looks up the alphas that belong to palette entries and keeps the per-layer index planes stored
 * in the document's indexed palette. The palette-editing record holds colours alone, so their
 * alphas are taken from the indexed palette wherever both agree on an entry, and the lookup for
 * editing is built from the pair. Index planes are stored with the layer's bounds and handed out
 * only while those still match.
 */
#include "core/palette/palette_entries.h"

#include "core/palette/palette_lut.h"

namespace velmor {

std::uint8_t palette_entry_alpha(IndexedPalette const& palette, std::size_t index)
{
    // A listed alpha wins even for the transparent entry; transparent_index matters only past the
    // end of the list.
    if (index < palette.alphas.size()) {
        return palette.alphas[index];
    }
    return palette.transparent_index >= 0 && std::size_t(palette.transparent_index) == index ? 0 : 255;
}

std::vector<std::uint8_t> palette_entry_alphas(IndexedPalette const& palette)
{
    std::vector<std::uint8_t> alphas(palette.colors.size());
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        alphas[i] = palette_entry_alpha(palette, i);
    }
    return alphas;
}

std::vector<std::uint8_t> palette_editing_alphas(Document const& document)
{
    auto const& editing = document.palette_editing();
    if (!editing) {
        return {};
    }
    std::vector<std::uint8_t> alphas(editing->colors.size(), 255);
    auto const& indexed = document.indexed_palette();
    if (!indexed) {
        return alphas;
    }
    // Only where the indexed palette still holds the same colour in the same
    // place: an alpha belongs to its entry.
    for (std::size_t i = 0; i < alphas.size() && i < indexed->colors.size(); ++i) {
        if (indexed->colors[i] == editing->colors[i]) {
            alphas[i] = palette_entry_alpha(*indexed, i);
        }
    }
    return alphas;
}

void build_palette_editing_lut(PaletteLut& lut, Document const& document)
{
    auto const& editing = document.palette_editing();
    if (!editing) {
        lut.build({});
        return;
    }
    // The alphas run parallel to the colours, one for each, as the lookup pairs them by position.
    std::vector<std::uint8_t> const alphas = palette_editing_alphas(document);
    lut.build(editing->colors, alphas);
}

void keep_layer_indices(Document& document, Layer const& layer, std::vector<std::uint8_t> indices)
{
    auto& indexed = document.indexed_palette();
    Rect const bounds = layer.bounds();
    // Negative sizes are refused before the casts, which would turn them into huge counts.
    if (!indexed || bounds.width < 0 || bounds.height < 0
        || indices.size() != std::size_t(bounds.width) * std::size_t(bounds.height)) {
        return;
    }
    // A plane already kept under this layer's id is replaced.
    indexed->layer_indices[layer.id()] =
        LayerIndexPlane{bounds, std::make_shared<std::vector<std::uint8_t> const>(std::move(indices))};
}

LayerIndexPlane const* layer_index_plane(Document const& document, Layer const& layer)
{
    auto const& indexed = document.indexed_palette();
    if (!indexed) {
        return nullptr;
    }
    auto const found = indexed->layer_indices.find(layer.id());
    if (found == indexed->layer_indices.end() || !found->second.indices || !(found->second.bounds == layer.bounds())) {
        return nullptr;
    }
    // The pointer leads into the document's own map, so it must not be held across a call that
    // replaces the indexed palette, as sync_document_indexed_palette does.
    return &found->second;
}

} // namespace velmor
