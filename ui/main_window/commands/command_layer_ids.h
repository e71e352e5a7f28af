#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <vector>

namespace velmor::ui {

class CanvasWidget;

// The layers a document command acts on: those selected in the Layers panel
// (as the window hands them to the canvas, top-most first), or else the
// active layer; empty when there is neither.
std::vector<std::uint64_t> command_layer_ids(Document const& document, CanvasWidget const* canvas);

} // namespace velmor::ui
