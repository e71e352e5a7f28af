/*
 * Picks the mouse cursor for the canvas from the running gesture, the tool, the modifier keys and
 * the brush. update_tool_cursor is a chain of early returns in which the first match wins, so the
 * order of its tests is their priority: gestures first, then the tools, with a plain cross at the
 * end. refresh_tool_cursor is the guarded way in and leaves the cursor alone while a gesture owns
 * it. Painted brush cursors depend on zoom and brush settings and are kept in brush_cursor_ until
 * one of those inputs changes the picture.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/cursors/tool_cursors.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// The mode a selection press would use with these modifiers.
SelectionMode cursor_selection_mode(Qt::KeyboardModifiers modifiers)
{
    bool const shift = (modifiers & Qt::ShiftModifier) != 0;
    bool const alt = (modifiers & Qt::AltModifier) != 0;
    // Both keys together must be tested first, or Shift alone would match and Intersect could not
    // be reached.
    if (shift && alt) {
        return SelectionMode::Intersect;
    }
    if (shift) {
        return SelectionMode::Add;
    }
    if (alt) {
        return SelectionMode::Subtract;
    }
    return SelectionMode::New;
}

} // namespace

// update_tool_cursor has its own answer for a pan and a zoom drag, but it does not test the free
// transform or the colour pick; a direct call during those would replace their cursor.
void CanvasWidget::refresh_tool_cursor()
{
    // These own the cursor while they last: the hand of a pan, the arrows of
    // a zoom drag and of the free transform's handles, the eyedropper.
    if (panning_ || zoom_drag_active_ || free_transform_.handle_drag || free_transform_.active
        || pointer_.color_pick_active) {
        return;
    }
    update_tool_cursor();
}

// Returns whether it set a cursor, so the caller can go on to its later tests when the tool is
// none of these.
bool CanvasWidget::apply_selection_cursor_for_mode(SelectionMode mode)
{
    switch (tool_) {
    case CanvasTool::Marquee:
    case CanvasTool::EllipticalMarquee:
    case CanvasTool::Lasso:
    case CanvasTool::MagneticLasso:
        setCursor(selection_crosshair_cursor(mode));
        return true;
    case CanvasTool::MagicWand:
        setCursor(magic_wand_cursor(mode));
        return true;
    default:
        return false;
    }
}

void CanvasWidget::apply_zoom_cursor(bool zoom_out)
{
    setCursor(zoom_cursor(zoom_out));
}

// Works out the drawn size and the pixmap side from brush size and zoom, then repaints the pixmap
// only when the result differs from the cached one.
void CanvasWidget::set_painted_brush_cursor()
{
    bool const eraser = tool_ == CanvasTool::Eraser;
    double const z = zoom();
    int drawn = 0;
    int side = 0;
    bool circle = false;
    if (brush_.size == 1) {
        // Below 4 pixels the square is drawn as 3 so it stays visible, on a pixmap of at least 17
        // that leaves room for the centre cross. At zoom 12.7 the square is 12 pixels on a side of
        // 19.
        int const zi = static_cast<int>(z);
        drawn = zi < 4 ? 3 : zi;
        side = zi <= 9 ? 17 : std::min(drawn, 1022) + 7;
    } else {
        // A brush of 20 at zoom 1.5 gives a circle of 30 on a side of 35; at zoom 0.1 it gives d =
        // 2, drawn as 3 on 17. The cap on the side also bounds the circle, since the painter takes
        // its radius from side - 5.
        int const d = static_cast<int>(z * brush_.size);
        drawn = d < 4 ? 3 : d;
        side = d <= 11 ? 17 : std::min(drawn, 1024) + 5;
        circle = true;
    }
    // Holds what the pixmap is painted from. The truncated size stands in for the zoom, so small
    // zoom steps that leave it unchanged reuse the cursor. A new input to the painting must be
    // added here, or stale cursors would be shown.
    BrushCursorCache::Key const key{static_cast<int>(tool_), brush_.size, brush_.softness, drawn, side, circle};
    if (!brush_cursor_.valid || brush_cursor_.key != key) {
        QPixmap const pixmap = circle ? brush_circle_cursor_pixmap(drawn, side, brush_.softness, eraser)
                                      : brush_square_cursor_pixmap(drawn, side, eraser);
        // The hot spot is the same side / 2 that the painters use as their centre.
        brush_cursor_.cursor = QCursor(pixmap, side / 2, side / 2);
        brush_cursor_.key = key;
        brush_cursor_.valid = true;
    }
    setCursor(brush_cursor_.cursor);
}

void CanvasWidget::update_tool_cursor()
{
    // The scope closes at whichever return is taken, so the time covers every branch below.
    ZoomTraceScope const trace("tool_cursor", zoom());
    if (panning_) {
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (zoom_drag_active_) {
        setCursor(Qt::SizeVerCursor);
        return;
    }
    // Comes before the tool tests, so holding the spacebar shows the open hand whatever the tool.
    if (spacebar_held_ || tool_ == CanvasTool::Pan) {
        setCursor(Qt::OpenHandCursor);
        return;
    }
    if (read_interaction_) {
        setCursor(read_interaction_cursor_);
        return;
    }
    if (tool_ == CanvasTool::Move) {
        setCursor(Qt::SizeAllCursor);
        return;
    }
    Qt::KeyboardModifiers const modifiers = QGuiApplication::keyboardModifiers();
    // An override, when set, replaces the keyboard's Alt state for the colour-pick test below; the
    // selection modes and the zoom cursor read the modifiers themselves.
    bool const alt = pointer_.alt_override.value_or((modifiers & Qt::AltModifier) != 0);
    if (tool_ == CanvasTool::Eyedropper || (alt && tool_uses_alt_left_for_color_pick(tool_))) {
        setCursor(eyedropper_cursor());
        return;
    }
    if (tool_ == CanvasTool::QuickSelect) {
        if (brush_outline_uses_overlay()) {
            // The overlay draws the brush; the pointer only marks its centre.
            setCursor(Qt::CrossCursor);
            // Changing the pointer repaints nothing on the canvas, so the outline's area needs its
            // own update, grown by 2 pixels on each side.
            if (outline_.hovering) {
                update(brush_hover_outline_rect().adjusted(-2, -2, 2, 2));
            }
            return;
        }
        // Quick select adds or subtracts; Shift with Alt shows as adding.
        SelectionMode mode = selection_operation(modifiers);
        if (mode == SelectionMode::Intersect) {
            mode = SelectionMode::Add;
        }
        setCursor(quick_select_cursor(mode));
        return;
    }
    if (apply_selection_cursor_for_mode(cursor_selection_mode(modifiers))) {
        return;
    }
    if (tool_ == CanvasTool::Zoom) {
        apply_zoom_cursor((modifiers & Qt::AltModifier) != 0);
        return;
    }
    if (tool_ == CanvasTool::Type) {
        setCursor(Qt::IBeamCursor);
        return;
    }
    if (brush_outline_uses_overlay()) {
        setCursor(Qt::CrossCursor);
        if (outline_.hovering) {
            update(brush_hover_outline_rect().adjusted(-2, -2, 2, 2));
        }
        return;
    }
    // A brush tip gets the first try. When apply_brush_tip_cursor returns false, the painted
    // circle or square below takes over; the clone stamp and smudge go straight there.
    if ((tool_ == CanvasTool::Brush || tool_ == CanvasTool::Eraser) && brush_.tip && apply_brush_tip_cursor()) {
        return;
    }
    if (tool_ == CanvasTool::Brush || tool_ == CanvasTool::CloneStamp || tool_ == CanvasTool::Smudge
        || tool_ == CanvasTool::Eraser) {
        set_painted_brush_cursor();
        return;
    }
    setCursor(Qt::CrossCursor);
}

} // namespace velmor::ui
