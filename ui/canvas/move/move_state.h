#pragma once

#include "core/pixels/rect.h"
#include "render/screen/document_render.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::ui {

// One layer being dragged by the Move tool, as it was at the press.
struct MovingLayer {
    std::uint64_t layer_id = 0;
    Rect bounds;
    std::optional<Rect> outline;
    bool has_effects = false;
};

// A Move drag from the press to the release; the document is untouched
// until the release commits.
struct MoveState {
    bool pending = false;
    bool dragging = false;
    QPoint press_document;
    QPoint press_widget;
    QPoint delta;
    std::vector<MovingLayer> layers;
    std::vector<RenderedDocumentPatch> preview_patches;
    bool preview_valid = false;
    QPoint preview_delta;
    bool outline_mode = false;
    std::optional<QRect> hover_outline;
    std::optional<std::uint64_t> transform_controls_layer;
};

// Keeps a Shift-held delta on its dominant axis.
QPoint axis_constrained_move_delta(QPoint delta, Qt::KeyboardModifiers modifiers);

} // namespace velmor::ui
