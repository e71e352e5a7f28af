#pragma once

#include "core/paint/brush_dynamics.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velmor::ui {

// The form that edits a tip's dynamics with its base angle and roundness:
// percent sliders, control-source combos with their fade steps, flips, scatter
// and count. Used in the options-bar popup and in the tip manager.
class BrushDynamicsPanel : public QWidget {
    Q_OBJECT

public:
    explicit BrushDynamicsPanel(QWidget* parent = nullptr);

    // Loads every control, clamping what the controls cannot show; emits nothing.
    void set_values(BrushDynamics const& dynamics, double base_angle_degrees, double base_roundness);
    BrushDynamics dynamics() const;
    double base_angle_degrees() const;
    double base_roundness() const;
    // The defaults, then one edited().
    void reset_to_defaults();
    void refresh_control_dependent_widgets();

signals:
    void edited();

private:
    void on_control_changed();

    QSpinBox* base_angle_ = nullptr;
    QSpinBox* base_roundness_ = nullptr;
    QSpinBox* size_jitter_ = nullptr;
    QSpinBox* minimum_diameter_ = nullptr;
    QComboBox* size_control_ = nullptr;
    QSpinBox* size_fade_ = nullptr;
    QSpinBox* angle_jitter_ = nullptr;
    QComboBox* angle_control_ = nullptr;
    QSpinBox* angle_fade_ = nullptr;
    QSpinBox* roundness_jitter_ = nullptr;
    QSpinBox* minimum_roundness_ = nullptr;
    QComboBox* roundness_control_ = nullptr;
    QSpinBox* roundness_fade_ = nullptr;
    QCheckBox* flip_x_ = nullptr;
    QCheckBox* flip_y_ = nullptr;
    QSpinBox* scatter_ = nullptr;
    QComboBox* scatter_control_ = nullptr;
    QSpinBox* scatter_fade_ = nullptr;
    QCheckBox* both_axes_ = nullptr;
    QSpinBox* count_ = nullptr;
    QSpinBox* count_jitter_ = nullptr;
    QComboBox* count_control_ = nullptr;
    QSpinBox* count_fade_ = nullptr;
    QSpinBox* opacity_jitter_ = nullptr;
    QSpinBox* minimum_opacity_ = nullptr;
    QComboBox* opacity_control_ = nullptr;
    QSpinBox* opacity_fade_ = nullptr;
    bool loading_ = false;
};

} // namespace velmor::ui
