#pragma once

#include "core/paint/edit_options.h"
#include "ui/main_window/commands/command_selection.h"

#include <QColor>

#include <functional>

namespace velmor::ui {

class CanvasWidget;

struct CommandPaintSettings {
    QColor primary{0, 0, 0};
    QColor secondary{255, 255, 255};
    int brush_size = 12;
    int brush_softness = 0;
};

// The painting options of a window command: the colours (alpha raised to at
// least 1), the brush size and softness, the progress tick, and with a
// selection its bounds, its test and its coverage; the selection's
// rectangles only for a hard selection, since the primitives clear those at
// full strength.
EditOptions command_edit_options(CommandPaintSettings const& settings, CommandSelection const& selection,
    std::function<void()> progress_tick);

// The same from the canvas: its colours, brush and selection, ticking its
// processing operation.
EditOptions command_edit_options(CanvasWidget& canvas);

} // namespace velmor::ui
