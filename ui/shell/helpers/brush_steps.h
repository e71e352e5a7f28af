#pragma once

namespace velmor::ui {

// The step of the brush-size keys, proportional to the size: a tenth (coarse:
// three tenths) up, and down the step that led up to this size, so that up and
// down undo each other. At least 1 (coarse: 2).
int proportional_brush_step(int current_size, int direction, bool coarse);

// The preset applied at start-up and to every newly opened document.
char const* default_startup_brush_preset_id();

} // namespace velmor::ui
