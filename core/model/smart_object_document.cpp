#include "core/model/smart_object_metadata.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace velmor {
namespace {

bool tree_uses_placed_id(std::vector<Layer> const& layers, std::string_view placed_id)
{
    return std::any_of(layers.begin(), layers.end(), [placed_id](Layer const& layer) {
        auto const entry = layer.metadata().find(smart_object_placed_key);
        if (entry != layer.metadata().end() && entry->second == placed_id)
            return true;
        return tree_uses_placed_id(layer.children(), placed_id);
    });
}

} // namespace

void strip_layer_smart_object_data(Document& document, Layer& layer)
{
    std::string const placed_id = smart_object_placed_uuid(layer);
    strip_layer_smart_object_data(layer);
    // The cached filter result belongs to the placed instance; copies of the
    // smart object that share the id still need it.
    if (!placed_id.empty() && !tree_uses_placed_id(std::as_const(document).layers(), placed_id))
        document.metadata().smart_filter_effects.remove(placed_id);
}

} // namespace velmor
