/*
 * Copies four brush values through the canvas setters and leaves the remaining tool options to
 * inherit_tool_settings.
 */
#include "ui/main_window/sessions/tool_settings_carry.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/tool_settings.h"

namespace velmor::ui {

void carry_tool_settings(CanvasWidget const& from, CanvasWidget& to)
{
    to.set_brush_size(from.brush_size());
    to.set_brush_opacity(from.brush_opacity());
    to.set_brush_softness(from.brush_softness());
    to.set_brush_build_up(from.brush_build_up());
    inherit_tool_settings(from, to);
}

} // namespace velmor::ui
