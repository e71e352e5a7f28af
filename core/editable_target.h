#pragma once

#include "core/document.h"
#include "core/edit_options.h"
#include "core/layer.h"

#include <utility>

namespace velmor::detail {

// The editable layer, looked up and tested through the read-only accessors,
// so that a refused target is not counted as changed: the writable pixel
// accessor renews the layer's revisions.
inline Layer* editable_target(Document& document, unsigned long long layer_id)
{
    return editable_layer(std::as_const(document), layer_id) != nullptr ? document.find_layer(layer_id) : nullptr;
}

} // namespace velmor::detail
