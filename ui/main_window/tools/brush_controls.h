#pragma once

#include "core/paint/brush_dynamics.h"
#include "ui/main_window/tools/options_bar_builder.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class QSpinBox;

namespace velmor::ui {

class BrushDynamicsButton;
class BrushTipLibrary;
class BrushTipPicker;
struct BrushPreset;

// The brush tip commands the picker and the dynamics button reach.
struct BrushTipHooks {
    BrushTipLibrary* library = nullptr; // the picker needs one; without it there is no picker
    std::function<QString()> active_tip_id;
    std::function<void(QString const&)> tip_selected;
    std::function<void()> import_requested;
    std::function<void()> define_requested;
    std::function<void()> manage_requested;
    std::function<void()> library_changed;
    std::function<void(QString const&, BrushDynamics const&, double, double)> dynamics_edited;
    // Binds the dynamics button to the active tip (round session or library entry).
    std::function<void(BrushDynamicsButton*)> bind_dynamics_button;
};

// The gradient commands of the gradient controls.
struct GradientHooks {
    std::function<void()> edit_gradient_stops;
    std::function<void()> refresh_gradient_controls;
};

struct BrushControls {
    QComboBox* preset_combo = nullptr;
    QSpinBox* size_spin = nullptr;
    QSlider* size_slider = nullptr;
    QSpinBox* opacity_spin = nullptr;
    QSlider* opacity_slider = nullptr;
    QSpinBox* softness_spin = nullptr;
    QSlider* softness_slider = nullptr;
    BrushTipPicker* tip_picker = nullptr;
    BrushDynamicsButton* dynamics_button = nullptr;
    QComboBox* gradient_method_combo = nullptr;
    QSpinBox* gradient_opacity_spin = nullptr;
    QSlider* gradient_opacity_slider = nullptr;
    QCheckBox* gradient_reverse_check = nullptr;
    QPushButton* gradient_preview_button = nullptr;
    QPushButton* gradient_edit_stops_button = nullptr;
    QCheckBox* clone_aligned_check = nullptr;
};

// Build-up, size, opacity and softness of a preset onto the canvas.
void apply_brush_preset(CanvasWidget& canvas, BrushPreset const& preset);

// The brush, tip, dynamics, gradient and clone controls, in bar order, with
// their handlers; start values from the active canvas.
BrushControls build_brush_controls(
    OptionsBarBuilder const& builder, BrushTipHooks const& tips, GradientHooks const& gradients);

// The brush spins and sliders set from the canvas, signals blocked.
void sync_brush_controls(BrushControls const& controls, CanvasWidget const* canvas);
// The gradient method, opacity and reverse set from the canvas (signals
// blocked), and the preview button painted with the tool's gradient.
void sync_gradient_controls(BrushControls const& controls, CanvasWidget const* canvas);

} // namespace velmor::ui
