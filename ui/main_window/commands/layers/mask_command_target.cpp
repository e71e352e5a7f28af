/*
 * Decides between a layer's two kinds of mask by asking the canvas first and the layer second, so
 * a null canvas leaves the choice to the layer.
 */
#include "ui/main_window/commands/layers/mask_command_target.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/shell/helpers/layer_predicates.h"

namespace velmor::ui {

bool mask_commands_address_smart_filter_mask(Document const& document, Layer const& layer, CanvasWidget const* canvas)
{
    bool const painting_it = canvas != nullptr && canvas->editing_smart_filter_mask()
        && canvas->smart_filter_mask_target().owner_id == layer.id();
    return painting_it || (!layer.mask().has_value() && smart_filter_mask_present(document, layer));
}

} // namespace velmor::ui
