#pragma once

namespace velmor::ui {

class CanvasWidget;

// What a new document's canvas takes over from the canvas that was active:
// brush size, opacity, softness and build-up, the magic wand, the magnetic
// lasso, clone alignment, the gradient (its stops only when the old canvas
// had its own) and the transform controls.
void carry_tool_settings(CanvasWidget const& from, CanvasWidget& to);

} // namespace velmor::ui
