#pragma once

#include "core/select/live_wire_engine.h"

#include <QImage>
#include <QList>
#include <QPolygon>

namespace velmor::ui {

// An open magnetic lasso: its anchors, the frozen outline, the live path to
// the pointer, and the engine with the image it searches (kept alive here,
// since the engine reads its bytes without copying them).
struct MagneticLassoState {
    bool open = false;
    QPolygon anchors;
    QList<int> anchor_indices;
    QPolygon fixed_points;
    QPolygon live_path;
    QImage search_image;
    LiveWireEngine engine;
    int width = 10;
    int edge_contrast = 10;
    int frequency = 57;
};

} // namespace velmor::ui
