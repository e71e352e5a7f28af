#pragma once

#include "core/model/layer_style_gradient.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QSpinBox;
class QWidget;

namespace velmor::ui {

class GradientStopsEditorWidget;

// The form rows that edit one layer-style gradient (the gradient overlay's,
// a stroke's). It keeps a working copy: fields it has no control for pass
// through unchanged, so reading back never loses what a file stored.
struct GradientEditorForm {
    LayerStyleGradient working;
    // Set while the form changes its own controls.
    bool syncing = false;
    // The seed box shows at most 2,147,483,647; a larger stored seed is kept
    // until the user edits the box.
    bool seed_edited = false;

    QComboBox* form_combo = nullptr;
    GradientStopsEditorWidget* stops_editor = nullptr;
    QSpinBox* smoothness_spin = nullptr;
    QCheckBox* reverse_check = nullptr;
    QCheckBox* dither_check = nullptr;
    QCheckBox* align_check = nullptr;
    QComboBox* interpolation_combo = nullptr;
    QComboBox* style_combo = nullptr;
    QSpinBox* angle_spin = nullptr;
    QSpinBox* scale_spin = nullptr;
    QSpinBox* offset_x_spin = nullptr;
    QSpinBox* offset_y_spin = nullptr;

    // Told after every user change: true for choices, false for spin boxes
    // and drags. Left empty by the builder for the owner to fill.
    std::function<void(bool immediate)> changed;
    // Every control of the form, so an owner can tell them from its own.
    std::vector<QWidget*> controls;

    void load(LayerStyleGradient const& gradient);
    void refresh();
};

std::unique_ptr<GradientEditorForm> add_gradient_editor_form(QFormLayout* layout, QWidget* parent,
    QString const& object_name_prefix, LayerStyleGradient const& initial);

LayerStyleGradient gradient_from_editor_form(GradientEditorForm const& form);

// Smoothness is stored out of 4096: the box shows whole percent.
int smoothness_percent(std::uint16_t smoothness);
std::uint16_t smoothness_from_percent(int percent);

} // namespace velmor::ui
