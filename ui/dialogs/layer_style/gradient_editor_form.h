#pragma once

#include "core/model/layer_style_gradient.h"
#include "core/pixels/colors.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace velmor::ui {

class GradientLibrary;
class GradientStopsEditorWidget;

// What a gradient form needs of its dialog: the library its "Preset..."
// button lists (null disables it), the colours library stops bound to the
// foreground or background take, and the widget that parents the popups and
// the colour chooser.
struct GradientEditorContext {
    GradientLibrary* library = nullptr;
    RgbColor foreground{0, 0, 0};
    RgbColor background{255, 255, 255};
    QWidget* dialog = nullptr;
    QString color_dialog_title;
};

// The form rows that edit one layer-style gradient (the gradient overlay's,
// a stroke's). It keeps the gradient last loaded, whose fields without a
// control pass through unchanged, and working lists of the stops in the
// order the user made them; exactly one stop is selected after each refresh.
struct GradientEditorForm {
    GradientEditorContext context;

    GradientStopsEditorWidget* stops_editor = nullptr;
    QSpinBox* location_spin = nullptr;
    QLabel* color_label = nullptr;
    QLineEdit* hex_edit = nullptr;
    QPushButton* swatch_button = nullptr;
    QLabel* opacity_label = nullptr;
    QSpinBox* opacity_spin = nullptr;
    QLabel* midpoint_label = nullptr;
    QSpinBox* midpoint_spin = nullptr;
    QPushButton* add_stop_button = nullptr;
    QPushButton* remove_stop_button = nullptr;
    QComboBox* form_combo = nullptr;
    QSpinBox* smoothness_spin = nullptr;
    QWidget* gradient_row = nullptr;
    QWidget* selected_stop_row = nullptr;
    QWidget* midpoint_row = nullptr;
    QWidget* stop_buttons_row = nullptr;
    QWidget* noise_options = nullptr;
    QSpinBox* seed_spin = nullptr;
    QSpinBox* roughness_spin = nullptr;
    QCheckBox* transparency_check = nullptr;
    QCheckBox* restrict_colors_check = nullptr;
    QComboBox* color_model_combo = nullptr;
    std::array<QSpinBox*, 4> channel_minimum_spins{};
    std::array<QSpinBox*, 4> channel_maximum_spins{};
    QCheckBox* reverse_check = nullptr;
    QCheckBox* dither_check = nullptr;
    QCheckBox* align_check = nullptr;
    QComboBox* interpolation_combo = nullptr;
    QComboBox* style_combo = nullptr;
    QSpinBox* angle_spin = nullptr;
    QSpinBox* scale_spin = nullptr;
    QSpinBox* offset_x_spin = nullptr;
    QSpinBox* offset_y_spin = nullptr;
    QPushButton* reset_alignment_button = nullptr;
    QPushButton* preset_button = nullptr;

    LayerStyleGradient gradient;
    std::vector<StyleGradientColorStop> color_stops;
    std::vector<GradientAlphaStop> opacity_stops;
    int current_color_row = 0;
    int current_opacity_row = -1;
    // Set while the form changes its own controls.
    bool syncing = false;
    // The seed box shows at most 2,147,483,647; a larger stored seed (files
    // keep it unsigned) is kept until the user edits the box.
    bool seed_edited = false;

    // Told after every user change: true for choices, false for spin boxes
    // and drags. Left empty by the builder for the owner to fill.
    std::function<void(bool immediate)> changed;
    // Every control of the form, so an owner can tell them from its own.
    std::vector<QWidget*> controls;

    // Shows the gradient; never notifies.
    void load(LayerStyleGradient const& loaded);
    // Pushes the stop lists and the selected stop into the bar and the stop fields.
    void refresh();
    void notify(bool immediate) const;
};

std::unique_ptr<GradientEditorForm> add_gradient_editor_form(QFormLayout* layout, QWidget* parent,
    QString const& object_name_prefix, LayerStyleGradient const& initial, GradientEditorContext context = {});

// Gives the form the library its "Preset..." button lists; null disables it.
void set_gradient_form_library(GradientEditorForm& form, GradientLibrary* library);

LayerStyleGradient gradient_from_editor_form(GradientEditorForm const& form);

// The colour chooser of the selected colour stop, previewing live; a
// cancelled chooser puts the stop's colour back.
void open_stop_color_chooser(GradientEditorForm& form);

// Smoothness and roughness are stored out of 4096: the boxes show whole percent.
int smoothness_percent(std::uint16_t smoothness);
std::uint16_t smoothness_from_percent(int percent);

// The stops a gradient shows when its list is empty.
std::vector<StyleGradientColorStop> default_gradient_color_stops();
std::vector<GradientAlphaStop> default_gradient_opacity_stops();

} // namespace velmor::ui
