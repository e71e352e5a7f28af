#pragma once

#include "core/paint/brush_dynamics.h"
#include "core/paint/brush_tip.h"

#include <QString>

#include <vector>

namespace velmor::ui {

// One factory brush tip. Factory tips have a base angle of 0 degrees and a
// base roundness of 100.
struct DefaultBrushTip {
    QString name; // translated
    double spacing = 0.25;
    BrushTip tip; // its spacing equals `spacing`
    BrushDynamics dynamics;
    std::int32_t introduced_in_version = 1; // 1 or 3
};

// The library folder of the factory tips, translated: "Velmor Defaults".
QString default_brush_tips_folder_name();

// The 36 factory tips, drawn afresh on every call and the same bytes on every
// call: sixteen of version 1, then twenty of version 3.
std::vector<DefaultBrushTip> generate_default_brush_tips();

} // namespace velmor::ui
