#pragma once

namespace velmor::ui {

class CanvasWidget;

// What a new document's canvas takes over from the canvas that was active:
// brush size, opacity, softness and build-up, and every tool option the
// settings file keeps (wand, quick select, magnetic lasso, transform
// controls and interpolation, clone alignment, corner radius, fill and the
// gradient), so that a save while the new canvas is active writes back what
// the user chose rather than a fresh canvas's defaults.
void carry_tool_settings(CanvasWidget const& from, CanvasWidget& to);

} // namespace velmor::ui
