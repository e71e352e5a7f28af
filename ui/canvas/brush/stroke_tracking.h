#pragma once

#include "core/palette/palette_lut.h"
#include "ui/canvas/brush/compositor_dab.h"
#include "ui/canvas/brush/stroke_compositor.h"
#include "ui/canvas/core/canvas_tool.h"

#include <QPointF>

#include <cstdint>
#include <optional>
#include <unordered_set>

namespace velmor::ui {

// What one brush stroke remembers from event to event: the Shift axis, the
// smoother, the dab walk and the per-pixel coverage that keeps the stroke
// within its opacity.
struct StrokeTracking {
    CanvasTool tool = CanvasTool::Brush; // the tool the running stroke acts as
    bool integer_points = false;         // a 1-pixel brush: no smoothing, whole pixels

    QPointF axis_start;
    int axis = 0; // 0 undecided, 1 horizontal, 2 vertical

    QPointF smoothing_last_input;
    QPointF smoothing_curve_end;
    bool smoothing_active = false;
    bool smoothing_drew = false;

    std::optional<StrokeLayerSnapshot> snapshot;
    std::unordered_set<std::uint64_t> visited;
    StrokeCoveragePlane capped_coverage;
    StrokePixelPlane compositor_pixels; // accumulated alpha and pre-stroke value per pixel
    bool compositor_active = false;     // the last option block got the compositor
    StrokeCompositorSettings compositor;

    QPointF last_dab;
    bool has_last_dab = false;
    double carried_distance = 0.0;
};

// The palette lookup of an indexed document, rebuilt only when its colours change.
struct PaletteSnapCache {
    PaletteLut lut;
    std::optional<std::uint64_t> revision;
    PaletteSnapContext context;
};

} // namespace velmor::ui
