#pragma once

#include <QPoint>

#include <functional>

namespace velmor::ui {

// The global mouse buttons and cursor position, as the dock poll of a dragged
// floating window reads them. The window system sends no release after a
// system move, so the poll asks; tests (the offscreen platform has no
// pointer) put their own source in its place.
struct FloatPointerState {
    Qt::MouseButtons buttons = Qt::NoButton;
    QPoint global_position;
};

using FloatPointerSource = std::function<FloatPointerState()>;

FloatPointerState current_float_pointer_state();
// An empty source restores the toolkit's own reading.
void set_float_pointer_source(FloatPointerSource source);

} // namespace velmor::ui
