// The window's text-layer renders, each handing over to the text family's
// own class.
#include "ui/main_window/main_window.h"

namespace velmor::ui {

TextLayerRendering& MainWindow::text_layer_rendering()
{
    if (!text_layers_) {
        TextLayerServices services;
        services.document_for_canvas = [this](CanvasWidget const* canvas) -> Document* {
            DocumentSession* session = session_for_canvas(canvas);
            return session != nullptr ? &session->document : nullptr;
        };
        text_layers_.emplace(std::move(services));
    }
    return *text_layers_;
}

bool MainWindow::render_transformed_text_layer(CanvasWidget* canvas, std::uint64_t layer_id)
{
    return text_layer_rendering().render_transformed_text_layer(canvas, layer_id);
}

bool MainWindow::apply_text_warp_to_layer(Layer& layer, TextWarp const& warp)
{
    return text_layer_rendering().apply_text_warp_to_layer(layer, warp);
}

} // namespace velmor::ui
