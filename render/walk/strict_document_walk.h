#pragma once

#include "render/walk/layer_tree_compositor.h"

#include "core/model/document.h"

namespace velmor::render_detail {

// The file writers' walk over a document's layers: no overrides, no
// style-mask cache (every effect computes its own masks), the document's
// patterns, and an unsupported pixel layer fails the call instead of being
// left out.
template <class Target>
void composite_document_strict(Target& target, Document const& document, Rect clip)
{
    composite_layers(target, document.layers(), clip, nullptr, true, nullptr, &document.metadata().patterns);
}

} // namespace velmor::render_detail
