#pragma once

#include "ui/main_window/tools/options_bar_builder.h"

#include <QSize>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velmor::ui {

// The selection tools' mode buttons, feather, anti-alias, corner radius and
// marquee drag style with its fixed size.
struct SelectionControls {
    std::array<QAction*, 4> mode_actions{}; // New, Add, Subtract, Intersect
    QActionGroup* mode_group = nullptr;
    QSpinBox* feather_spin = nullptr;
    QCheckBox* antialias_check = nullptr;
    QSpinBox* corner_radius_spin = nullptr;
    QComboBox* style_combo = nullptr;
    QSpinBox* fixed_width_spin = nullptr;
    QSpinBox* fixed_height_spin = nullptr;
};

// `current_tool` tells the mode handler which tool's mode to remember;
// `memory` receives every choice and must outlive the controls.
SelectionControls build_selection_controls(OptionsBarBuilder const& builder, ToolOptionsMemory& memory,
    std::function<CanvasTool()> current_tool, QSize document_size);

// Checks the action of the mode and unchecks the others, signals blocked.
void update_selection_mode_buttons(SelectionControls const& controls, SelectionMode mode);

} // namespace velmor::ui
