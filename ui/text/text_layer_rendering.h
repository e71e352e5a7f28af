#pragma once

// The window's text-layer renders: the re-render after a Free Transform
// that the canvas asks for, and the warp of a text layer. Holds no state of
// its own; what it needs of the window comes through its services.

#include "core/model/document.h"
#include "core/warp/text_warp.h"

#include <cstdint>
#include <functional>

namespace velmor::ui {

class CanvasWidget;

struct TextLayerServices {
    // The document the canvas shows, or null (no session).
    std::function<Document*(CanvasWidget const*)> document_for_canvas;
};

class TextLayerRendering {
public:
    explicit TextLayerRendering(TextLayerServices services);

    // The canvas's callback after Free Transform stored a text layer's new
    // placement: true when the layer's pixels and bounds were replaced.
    bool render_transformed_text_layer(CanvasWidget* canvas, std::uint64_t layer_id) const;
    // Warp Text and the commit of a warped layer.
    bool apply_text_warp_to_layer(Layer& layer, TextWarp const& warp) const;

private:
    TextLayerServices services_;
};

} // namespace velmor::ui
