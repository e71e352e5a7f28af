/*
 * Takes the canvas's selection into a plain value and answers coverage and bounds questions from
 * it, without asking the canvas again.
 */
#include "ui/main_window/commands/command_selection.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/selection/selection_geometry.h"

namespace velmor::ui {

int CommandSelection::alpha_at(int x, int y) const
{
    if (region.isEmpty()) {
        return 0;
    }
    // A soft selection answers from its mask alone; past the empty check the region is not
    // consulted.
    if (!mask.isNull()) {
        return mask_value_at(mask, mask_rect, QPoint(x, y));
    }
    return region.contains(QPoint(x, y)) ? 255 : 0;
}

std::optional<Rect> CommandSelection::bounds() const
{
    if (region.isEmpty()) {
        return std::nullopt;
    }
    return to_core_rect(region.boundingRect());
}

CommandSelection command_selection_of(CanvasWidget const& canvas)
{
    CommandSelection selection;
    selection.region = canvas.selected_document_region();
    // For a hard selection the mask stays null, which is what has_partial_alpha tests.
    if (canvas.selection_has_partial_alpha()) {
        selection.mask_rect = canvas.selection_mask_rect();
        selection.mask = canvas.selection_mask();
    }
    return selection;
}

} // namespace velmor::ui
