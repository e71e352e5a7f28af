#include "ui/text/text_layer_rendering.h"

#include "ui/text/text_transform_rerender.h"
#include "ui/text/text_warp_render.h"

namespace velmor::ui {

TextLayerRendering::TextLayerRendering(TextLayerServices services)
    : services_(std::move(services))
{
}

bool TextLayerRendering::render_transformed_text_layer(CanvasWidget* canvas, std::uint64_t layer_id) const
{
    Document* document = services_.document_for_canvas ? services_.document_for_canvas(canvas) : nullptr;
    Layer* layer = document != nullptr ? document->find_layer(layer_id) : nullptr;
    return layer != nullptr && render_text_layer_after_transform(*layer);
}

bool TextLayerRendering::apply_text_warp_to_layer(Layer& layer, TextWarp const& warp) const
{
    return velmor::ui::apply_text_warp_to_layer(layer, warp);
}

} // namespace velmor::ui
