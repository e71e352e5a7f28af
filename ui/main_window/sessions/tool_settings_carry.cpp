#include "ui/main_window/sessions/tool_settings_carry.h"

#include "ui/canvas/canvas_widget.h"

namespace velmor::ui {

void carry_tool_settings(CanvasWidget const& from, CanvasWidget& to)
{
    to.set_brush_size(from.brush_size());
    to.set_brush_opacity(from.brush_opacity());
    to.set_brush_softness(from.brush_softness());
    to.set_brush_build_up(from.brush_build_up());
    to.set_wand_tolerance(from.wand_tolerance());
    to.set_wand_contiguous(from.wand_contiguous());
    to.set_wand_sample_all_layers(from.wand_sample_all_layers());
    to.set_magnetic_lasso_width(from.magnetic_lasso_width());
    to.set_magnetic_lasso_edge_contrast(from.magnetic_lasso_edge_contrast());
    to.set_magnetic_lasso_frequency(from.magnetic_lasso_frequency());
    to.set_clone_aligned(from.clone_aligned());
    to.set_gradient_method(from.gradient_method());
    to.set_gradient_reverse(from.gradient_reverse());
    to.set_gradient_opacity(from.gradient_opacity());
    if (from.gradient_stops().has_value()) {
        to.set_gradient_stops(from.gradient_stops());
    }
    to.set_show_transform_controls(from.show_transform_controls());
}

} // namespace velmor::ui
