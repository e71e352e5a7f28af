#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QObject;
class QWidget;

namespace velmor::ui {

// The largest size a window can take with its frame (`frame`, how far the
// frame reaches past the window on each side) inside `area`.
QSize window_room_in(QRect const& area, QMargins const& frame);

// The top-left corner that keeps a frame of `frame_size` inside `area`, as
// near `wanted` as it can; a frame larger than the area keeps its top-left
// corner on the area.
QPoint frame_position_in(QRect const& area, QSize frame_size, QPoint wanted);

// How far the window's frame reaches past it on each side: its own once
// the window manager has framed it; before that none for a window without
// a frame, and its parent window's for one the same manager will frame.
QMargins expected_window_frame(QWidget const& window);

// Puts the window's frame at `place`. A window whose native window exists
// but is not framed yet is placed by its own corner (the window manager keeps
// that and draws the frame around it), so it goes in by the frame it will get.
void move_window_frame_to(QWidget& window, QPoint place);

// Keeps the dialog, frame included, inside its screen's available area as it
// shows and whenever it grows: one larger than the area shrinks to it, down
// to what its controls need; below that, its content scrolls, while the row
// of its OK and Cancel buttons and the title bar of the dark chrome stay
// outside the scrolled part, always in view. Only the first call on a dialog
// does anything.
void keep_dialog_on_screen(QDialog& dialog);
// The same for every dialog the application shows while `owner` (the main
// window) lives.
void keep_every_dialog_on_screen(QObject& owner);

} // namespace velmor::ui
