#pragma once

#include <QCoreApplication>

namespace velmor::ui {

// The canvas's status and history texts, in CanvasWidget's own translation
// context. Its member functions name the context through this instead of their
// inherited tr(): lupdate stops reading canvas_widget.h at the opaque enum
// declaration near its top, never learns the class's namespace, and would file
// their texts under a context the program never asks for.
struct CanvasTexts {
    Q_DECLARE_TR_FUNCTIONS(velmor::ui::CanvasWidget)
};

} // namespace velmor::ui
