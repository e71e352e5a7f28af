#pragma once

#include "ui/canvas/core/canvas_tool.h"

#include <QIcon>
#include <QKeySequence>
#include <QString>

namespace velmor::ui {

// One row of the tool palette's table, indexed by the tool's value.
struct ToolPaletteEntry {
    char const* palette_text; // translation source in the window's context
    char const* hotkey_id;
    char const* icon_name; // ":/velmor/icons/<name>.svg"
    char const* default_key; // portable text; empty: no shortcut until the user assigns one
};

// The row of a tool; a value outside the twenty tools gives "Tool",
// "tools.unknown", "tool-move" and no key.
ToolPaletteEntry const& tool_palette_entry(CanvasTool tool);
QKeySequence tool_default_key(CanvasTool tool);
// The tool's embedded SVG icon.
QIcon tool_icon(CanvasTool tool);
// "tool" + the palette text without spaces + "Action": toolPickAction.
QString tool_action_object_name(CanvasTool tool);

inline constexpr int canvas_tool_count = 20;

} // namespace velmor::ui
