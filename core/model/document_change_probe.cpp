/*
 * Folds a document's size, layer revisions and palette revision into one 64-bit hash, so polling
 * for a changed picture costs a walk over the layer tree. The probe with identity wraps the
 * picture probe: it mixes in the address, then the finished picture hash.
 */
#include "core/model/document_change_probe.h"

#include <vector>

namespace velmor {

namespace {

void fold_probe_value(std::uint64_t& hash, std::uint64_t value)
{
    // Both shifts feed the old hash back in, so the result depends on the order of the folds.
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

void fold_probe_layers(std::uint64_t& hash, std::vector<Layer> const& layers)
{
    for (Layer const& layer : layers) {
        fold_probe_value(hash, layer.render_revision());
        fold_probe_value(hash, layer.visible() ? 1 : 0);
        if (!layer.children().empty()) {
            fold_probe_layers(hash, layer.children());
        }
    }
    // The count goes in after the entries; an empty top-level list still folds a 0.
    fold_probe_value(hash, layers.size());
}

} // namespace

std::uint64_t document_change_probe(Document const* document)
{
    if (document == nullptr) {
        return 0;
    }
    std::uint64_t hash = 0x811c9dc5ull;
    fold_probe_value(hash, reinterpret_cast<std::uintptr_t>(document));
    fold_probe_value(hash, document_picture_probe(*document));
    return hash;
}

std::uint64_t document_picture_probe(Document const& document)
{
    std::uint64_t hash = 0x811c9dc5ull;
    fold_probe_value(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(document.width())));
    fold_probe_value(hash, static_cast<std::uint64_t>(static_cast<std::int64_t>(document.height())));
    fold_probe_layers(hash, document.layers());
    if (document.palette_editing()) {
        fold_probe_value(hash, document.palette_editing()->revision);
    }
    return hash;
}

} // namespace velmor
