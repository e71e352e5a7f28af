#pragma once

#include <QMargins>

class QWidget;

namespace velmor::ui {

// How far a top-level window's frame reaches past the window on each side;
// none until the window manager has framed it.
QMargins window_frame_margins(QWidget const& window);

} // namespace velmor::ui
