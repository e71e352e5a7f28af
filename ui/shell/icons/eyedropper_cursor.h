#pragma once

#include <QCursor>

namespace velmor::ui {

// The eyedropper: a 32 x 32 painted cursor whose hot spot (5, 27) is the
// dropper's tip. Built once, returned by copy.
QCursor eyedropper_cursor();

} // namespace velmor::ui
