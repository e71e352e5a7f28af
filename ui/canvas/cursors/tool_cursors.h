#pragma once

#include "ui/canvas/selection/selection_mode.h"
// The eyedropper is the shell's one cursor, shared with the colour picker.
#include "ui/shell/icons/eyedropper_cursor.h"

#include <QCursor>
#include <QPixmap>

namespace velmor::ui {

// Painted cursors of the canvas tools; each pixmap's hot spot is given.

// The 1-pixel brush: a square of `drawn` pixels on a `side` x `side` pixmap,
// hot spot (side / 2, side / 2). `eraser` swaps the outer and inner colours.
QPixmap brush_square_cursor_pixmap(int drawn, int side, bool eraser);
// Larger brushes: a circle of radius min(drawn, side - 5) / 2 (at least 2),
// and the dashed hardness ring when `softness` > 0 and not erasing.
QPixmap brush_circle_cursor_pixmap(int drawn, int side, int softness, bool eraser);

// The marquee and lasso crosshair with its mode badge, hot spot (10, 10).
QCursor selection_crosshair_cursor(SelectionMode mode);
// The magic wand with its mode badge, hot spot (6, 6).
QCursor magic_wand_cursor(SelectionMode mode);
// The magnifier, plus or minus, hot spot (10, 10).
QCursor zoom_cursor(bool zoom_out);

} // namespace velmor::ui
