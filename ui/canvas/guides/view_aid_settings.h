#pragma once

#include "core/model/document.h"
#include "ui/canvas/core/measurement_units.h"

#include <QColor>

namespace velmor::ui {

// The per-canvas settings of the rulers, grid, guides and snapping; the
// window loads them from its preferences and pushes them into every canvas.
struct ViewAidSettings {
    bool selection_edges_visible = true;
    bool rulers_visible = false;
    MeasurementUnit ruler_unit = MeasurementUnit::Pixels;
    bool grid_visible = false;
    bool guides_visible = true;
    bool guides_locked = false;
    bool snap_enabled = true;
    bool snap_to_guides = true;
    bool snap_to_grid = true;
    bool snap_to_document = true;
    bool snap_to_layers = true;
    bool snap_to_selection = true;
    int grid_subdivisions = 4; // 1..64
    int grid_style = 0;        // 0 or 1
    QColor grid_color{78, 154, 255, 105};
    QColor guide_color{255, 70, 180, 230};
};

// A guide being dragged out of a ruler or along the document.
struct GuideDragState {
    bool active = false;
    bool creating_new = false;
    bool remove_on_release = false;
    Guide guide;
    Guide starting_guide;
};

// The ruler bands in widget pixels: the top band 24 high, the left band 32
// wide; the corner where they meet belongs to neither.
inline constexpr int top_ruler_height = 24;
inline constexpr int left_ruler_width = 32;

} // namespace velmor::ui
