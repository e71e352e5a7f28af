#pragma once

#include "ui/canvas/core/canvas_tool.h"

#include <QKeySequence>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace velmor::ui {

// What the palette asks of its window while it is built.
struct ToolPaletteHooks {
    // Registers a remappable shortcut (id, default key, category).
    std::function<void(QAction*, QString const&, QKeySequence const&, QString const&)> register_hotkey;
    // Marks an action as one that needs an open document.
    std::function<void(QAction*)> register_document_action;
    // A left double-click on the Zoom tool's button.
    std::function<void()> zoom_button_double_clicked;
};

// The left tool bar: the twenty tools in one exclusive group (flyouts for the
// marquees, lassos, wands and shapes), the colour actions and swatches.
struct ToolPalette {
    QToolBar* bar = nullptr;
    QActionGroup* group = nullptr;
    std::array<QAction*, 20> tool_actions{}; // indexed by the tool's value
    QToolButton* marquee_button = nullptr;
    QToolButton* lasso_button = nullptr;
    QToolButton* wand_button = nullptr;
    QToolButton* shape_button = nullptr;
    QToolButton* zoom_button = nullptr;
    QAction* default_colors_action = nullptr;
    QAction* swap_colors_action = nullptr;
    QPushButton* primary_color_button = nullptr;
    QPushButton* secondary_color_button = nullptr;

    QAction* action(CanvasTool tool) const;
};

// Builds the palette into the window's left tool-bar area with Brush
// checked. The caller connects the group's triggered signal, the colour
// actions and swatches, and adds the quick mask action at the end.
ToolPalette build_tool_palette(QMainWindow& window, ToolPaletteHooks const& hooks);

// Among the group's actions, in order, triggers the first whose data is the
// tool, exactly as a click would; nothing when none matches.
bool trigger_tool_action(QActionGroup const& group, CanvasTool tool);

} // namespace velmor::ui
