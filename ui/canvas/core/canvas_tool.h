#pragma once

#include <QString>

#include <cstdint>

namespace velmor::ui {

// The canvas tools; 1 to 6 are the selection tools.
enum class CanvasTool : std::int32_t {
    Move = 0,
    Marquee = 1,
    EllipticalMarquee = 2,
    Lasso = 3,
    MagneticLasso = 4,
    MagicWand = 5,
    QuickSelect = 6,
    Brush = 7,
    CloneStamp = 8,
    Smudge = 9,
    Eraser = 10,
    Gradient = 11,
    Line = 12,
    Rectangle = 13,
    Ellipse = 14,
    Fill = 15,
    Eyedropper = 16,
    Type = 17,
    Pan = 18,
    Zoom = 19,
};

bool is_selection_tool(CanvasTool tool);
// The translated display name; a value outside the tools is "Tool".
QString tool_name(CanvasTool tool);
// The tools that neither the quick mask nor a smart filter's mask can take:
// they select, move or sample colour pixels rather than paint grey.
bool tool_refused_on_mask_targets(CanvasTool tool);
// What such a tool says while the quick mask is on, translated.
QString quick_mask_tool_refusal();

} // namespace velmor::ui
