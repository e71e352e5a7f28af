/*
 * Keeps a document's patterns unique by id and gathers the ones a layer tree uses. Collecting goes
 * layer by layer: the style yields ids, each id is looked up in the store, and the patterns found
 * are copied out before the children are visited. Searches are linear, and empty ids are never
 * added.
 */
#include "core/model/pattern_store.h"

#include "core/model/layer.h"
#include "core/model/layer_style.h"
#include "core/model/random_id.h"

#include <algorithm>

namespace velmor {
namespace {

void append_unique_pattern_id(std::vector<std::string>& ids, std::string const& id)
{
    if (id.empty() || std::find(ids.begin(), ids.end(), id) != ids.end())
        return;
    ids.push_back(id);
}

bool holds_pattern(std::vector<PatternResource> const& resources, std::string_view id)
{
    return std::any_of(resources.begin(), resources.end(),
                       [id](PatternResource const& resource) { return resource.id == id; });
}

} // namespace

PatternResource const* PatternStore::find(std::string_view id) const
{
    for (auto const& pattern : patterns) {
        if (pattern.id == id)
            return &pattern;
    }
    return nullptr;
}

void PatternStore::adopt(PatternResource const& resource)
{
    if (resource.id.empty() || find(resource.id))
        return;
    patterns.push_back(resource);
}

void collect_referenced_pattern_ids(LayerStyle const& style, std::vector<std::string>& ids)
{
    // Disabled effects and bevels without texture still keep their pattern:
    // turning the effect back on must find it in the document.
    for (auto const& overlay : style.pattern_overlays)
        append_unique_pattern_id(ids, overlay.pattern_id);
    for (auto const& bevel : style.bevels)
        append_unique_pattern_id(ids, bevel.texture_pattern_id);
}

void collect_referenced_pattern_resources(Layer const& layer, PatternStore const& store,
                                          std::vector<PatternResource>& out)
{
    // `ids` covers this layer only. Repeats across layers are caught by checking `out`, which also
    // respects patterns the caller put there earlier.
    std::vector<std::string> ids;
    collect_referenced_pattern_ids(layer.layer_style(), ids);
    for (auto const& id : ids) {
        // An id the store lacks is skipped, and the caller is not told.
        PatternResource const* resource = store.find(id);
        if (resource && !holds_pattern(out, id))
            out.push_back(*resource);
    }
    for (auto const& child : layer.children())
        collect_referenced_pattern_resources(child, store, out);
}

std::string generate_pattern_uuid()
{
    // Seeded on the first call only; later calls continue the same sequence without reading the
    // device again.
    static std::mt19937_64 engine = detail::engine_seeded_from_system_random_device();
    return detail::random_uuid_text(engine);
}

} // namespace velmor
