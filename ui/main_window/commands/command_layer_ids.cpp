/*
 * Picks the ids a command works on, keeping the canvas's order and dropping ids that the
 * document's tree does not hold.
 */
#include "ui/main_window/commands/command_layer_ids.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"

namespace velmor::ui {

std::vector<std::uint64_t> command_layer_ids(Document const& document, CanvasWidget const* canvas)
{
    std::vector<std::uint64_t> ids;
    if (canvas != nullptr) {
        for (std::uint64_t id : canvas->selected_layer_ids()) {
            if (find_layer_in_tree(document.layers(), id) != nullptr) {
                ids.push_back(id);
            }
        }
    }
    // Also reached when none of the selected ids was found in the tree.
    if (ids.empty() && document.active_layer_id()) {
        ids.push_back(*document.active_layer_id());
    }
    return ids;
}

} // namespace velmor::ui
