#pragma once

#include "ui/main_window/tools/options_bar_builder.h"

#include <QKeySequence>
#include <QSize>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QSlider;
class QSpinBox;
class QWidget;

namespace velmor::ui {

// The Quick Select, Magnetic Lasso, Magic Wand, shape and Fill controls.
struct SelectAndFillControls {
    QSpinBox* quick_select_size_spin = nullptr;
    QSlider* quick_select_size_slider = nullptr;
    QCheckBox* quick_select_sample_all_layers_check = nullptr;
    QCheckBox* quick_select_enhance_edge_check = nullptr;
    QSpinBox* magnetic_lasso_width_spin = nullptr;
    QSpinBox* magnetic_lasso_contrast_spin = nullptr;
    QSpinBox* magnetic_lasso_frequency_spin = nullptr;
    QSpinBox* wand_tolerance_spin = nullptr;
    QCheckBox* wand_contiguous_check = nullptr;
    QCheckBox* wand_sample_all_layers_check = nullptr;
    QCheckBox* shape_fill_check = nullptr;
    QSpinBox* shape_corner_radius_spin = nullptr;
    QComboBox* shape_style_combo = nullptr;
    QSpinBox* shape_fixed_width_spin = nullptr;
    QSpinBox* shape_fixed_height_spin = nullptr;
    QSpinBox* fill_opacity_spin = nullptr;
    QSlider* fill_opacity_slider = nullptr;
    QSpinBox* fill_softness_spin = nullptr;
    QSlider* fill_softness_slider = nullptr;
};

// Builds the controls with their handlers; start values from the active
// canvas, the shape sizes from `document_size` (the first document's).
// `memory` receives the shape options and must outlive the controls.
SelectAndFillControls build_select_and_fill_controls(
    OptionsBarBuilder const& builder, ToolOptionsMemory& memory, QSize document_size);

// The Quick Select and Magic Wand check boxes, the Quick Select size and the
// three Magnetic Lasso values set from the canvas, signals blocked.
void sync_select_and_fill_controls(SelectAndFillControls const& controls, CanvasWidget const* canvas);

// The brush-size keys' target for the tool: Quick Select's size (up to 512),
// the Magnetic Lasso's width (up to 256) or the brush size (up to 1024).
struct BrushSizeTarget {
    QSpinBox* spin = nullptr;
    int maximum = 1024;
};
BrushSizeTarget brush_size_target(CanvasTool tool, SelectAndFillControls const& controls, QSpinBox* brush_size_spin);
// One proportional step of the target; its own handler then reaches the canvas.
void step_brush_size(BrushSizeTarget const& target, int direction, bool large);

// The four brush-size actions ("[", "]", "Shift+[", "Shift+]") on the
// window, each registered through the hooks; `step` runs with direction and
// large-step flag.
struct BrushSizeActionHooks {
    std::function<void(QAction*, QString const&, QKeySequence const&, QString const&)> register_hotkey;
    std::function<void(QAction*)> register_document_action;
    std::function<void(int, bool)> step;
};
std::array<QAction*, 4> add_brush_size_actions(QWidget& window, BrushSizeActionHooks const& hooks);

} // namespace velmor::ui
