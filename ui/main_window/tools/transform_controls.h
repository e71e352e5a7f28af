#pragma once

#include "ui/main_window/tools/options_bar_builder.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace velmor::ui {

// The Move tool's two check boxes and the controls of an open free
// transform or warp.
struct TransformControls {
    QCheckBox* auto_select_check = nullptr;
    QCheckBox* show_transform_controls_check = nullptr;
    QComboBox* reference_combo = nullptr;
    QDoubleSpinBox* x_spin = nullptr;
    QDoubleSpinBox* y_spin = nullptr;
    QDoubleSpinBox* scale_x_spin = nullptr;
    QDoubleSpinBox* scale_y_spin = nullptr;
    QPushButton* link_scale_button = nullptr;
    QDoubleSpinBox* rotation_spin = nullptr;
    QComboBox* interpolation_combo = nullptr;
    QComboBox* warp_style_combo = nullptr;
    QDoubleSpinBox* warp_bend_spin = nullptr;
    QPushButton* warp_mode_button = nullptr;
    QPushButton* apply_button = nullptr;
    QPushButton* cancel_button = nullptr;
    // Set while the fields are written from the canvas, so that their
    // signals do not flow straight back; shared by every handler.
    std::shared_ptr<bool> syncing = std::make_shared<bool>(false);
};

TransformControls build_transform_controls(OptionsBarBuilder const& builder);

// The fields enabled and filled from the canvas's transform state.
void sync_transform_controls(TransformControls const& controls, CanvasWidget* canvas);
// The five numeric fields sent to the canvas; nothing while syncing.
void apply_transform_controls(TransformControls const& controls, CanvasWidget* canvas);

} // namespace velmor::ui
