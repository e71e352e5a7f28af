#pragma once

#include "core/adjust/curves.h"
#include "ui/canvas/render/curves_clipping_preview.h"

#include <QColor>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <optional>

namespace velmor::ui {

class CanvasWidget;

// What the Curves dialog borrows the canvas's mouse for.
enum class CurvesCanvasMode : std::int32_t {
    none = 0,
    targeted_adjustment = 1,
    black_point = 2,
    gray_point = 3,
    white_point = 4,
};

// One report from the canvas to the dialog.
struct CurvesCanvasSample {
    QColor color; // the sampled colour at a press; invalid for every other phase
    QPoint document_point;
    QPoint global_point;
    int modifiers = 0;
    int phase = 0; // 0 press, 1 drag, 2 release, 3 cancelled, 4 Escape with no press in progress
};

// How the Curves dialog reaches a canvas; any callback may be empty.
struct CurvesDialogHooks {
    std::function<void(CurvesCanvasMode, std::function<void(CurvesCanvasSample const&)>)> begin_sampling;
    std::function<void()> end_sampling;
    std::function<void(std::optional<CurvesClippingMode>, CurvesChannel)> show_clipping;
};

// Hooks over a canvas, which must outlive every dialog that uses them;
// `sampler` gives the colour at a document point. Without a canvas or a
// sampler all three hooks are empty.
CurvesDialogHooks curves_canvas_hooks(CanvasWidget* canvas, std::function<QColor(QPoint)> sampler);

} // namespace velmor::ui
