/*
 * Flattens a document by one of two routes. document_alpha_rgba8 is tried first and may decline by
 * returning nothing; then the layers are walked onto a transparent buffer. An active Blend If
 * anywhere in the tree skips the first route.
 */
#include "render/flatten/flatten_rgba8.h"

#include "render/walk/layer_tree_compositor.h"
#include "render/targets/rgba_buffer_target.h"

#include "core/pixels/layer_alpha.h"

#include <stdexcept>

namespace velmor {

namespace render_detail {

bool layers_have_active_blend_if(std::vector<Layer> const& layers)
{
    for (Layer const& layer : layers) {
        if (blend_if_active(layer)) {
            return true;
        }
        // A group's own Blend If was tested above; its children are searched at every depth.
        if (layer.kind() == LayerKind::group && layers_have_active_blend_if(layer.children())) {
            return true;
        }
    }
    return false;
}

} // namespace render_detail

PixelBuffer flatten_document_rgba8(Document const& document)
{
    // Rejected before either route runs, so both work on at least one pixel.
    if (document.width() < 1 || document.height() < 1) {
        throw std::runtime_error("Cannot flatten an empty document");
    }
    if (!render_detail::layers_have_active_blend_if(document.layers())) {
        if (std::optional<PixelBuffer> flat = document_alpha_rgba8(document)) {
            return *flat;
        }
    }
    // A new buffer is zero-filled already: transparent black, what the walk
    // starts from.
    PixelBuffer buffer(document.width(), document.height(), PixelFormat::rgba8());
    render_detail::RgbaBufferTarget target(buffer);
    render_detail::composite_layers(target, document.layers(), Rect::from_size(document.width(), document.height()),
        nullptr, true, nullptr, &document.metadata().patterns);
    return buffer;
}

} // namespace velmor
