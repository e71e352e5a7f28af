#include "ui/dialogs/layer_style/gradient_editor_form.h"

#include "ui/dialogs/layer_style/gradient_stops_editor_widget.h"
#include "ui/dialogs/layer_style/layer_style_controls.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

void select_gradient_combo_data(QComboBox* combo, int value)
{
    int const index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

std::vector<GradientStop> stops_for_bar(LayerStyleGradient const& gradient)
{
    std::vector<GradientStop> stops;
    for (StyleGradientColorStop const& stop : gradient.color_stops) {
        stops.push_back({stop.location, EditColor{stop.color.r, stop.color.g, stop.color.b, 255}});
    }
    return stops;
}

// The bar reports gestures; the form changes its working copy and hands the
// lists back. A gradient keeps at least two stops of each kind.
void wire_stops_editor(GradientEditorForm& form)
{
    GradientEditorForm* self = &form;
    GradientStopsEditorWidget* bar = form.stops_editor;
    auto edited = [self](bool immediate) {
        self->refresh();
        if (!self->syncing && self->changed) {
            self->changed(immediate);
        }
    };
    auto color_row = [self](int row) { return row >= 0 && row < static_cast<int>(self->working.color_stops.size()); };
    auto opacity_row = [self](int row) { return row >= 0 && row < static_cast<int>(self->working.opacity_stops.size()); };
    bar->stop_location_changed = [self, edited, color_row](int row, int percent) {
        if (color_row(row)) {
            self->working.color_stops[static_cast<std::size_t>(row)].location = static_cast<float>(percent) / 100.0f;
            edited(false);
        }
    };
    bar->stop_midpoint_changed = [self, edited, color_row](int row, int percent) {
        if (color_row(row)) {
            self->working.color_stops[static_cast<std::size_t>(row)].midpoint = static_cast<float>(percent) / 100.0f;
            edited(false);
        }
    };
    bar->stop_color_picked = [self, edited, color_row](int row, QColor color) {
        if (color_row(row)) {
            StyleGradientColorStop& stop = self->working.color_stops[static_cast<std::size_t>(row)];
            stop.color = RgbColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                static_cast<std::uint8_t>(color.blue())};
            stop.kind = StyleGradientStopKind::user_color;
            edited(true);
        }
    };
    bar->stop_add_requested = [self, edited](GradientStop stop) {
        self->working.color_stops.push_back({stop.location, RgbColor{stop.color.r, stop.color.g, stop.color.b}, 0.5f,
            StyleGradientStopKind::user_color});
        int const row = static_cast<int>(self->working.color_stops.size()) - 1;
        edited(true);
        return row;
    };
    bar->stop_remove_requested = [self, edited, color_row](int row) {
        if (color_row(row) && self->working.color_stops.size() > 2) {
            self->working.color_stops.erase(self->working.color_stops.begin() + row);
            edited(true);
        }
    };
    bar->opacity_stop_location_changed = [self, edited, opacity_row](int row, int percent) {
        if (opacity_row(row)) {
            self->working.opacity_stops[static_cast<std::size_t>(row)].location = static_cast<float>(percent) / 100.0f;
            edited(false);
        }
    };
    bar->opacity_midpoint_changed = [self, edited, opacity_row](int row, int percent) {
        if (opacity_row(row)) {
            self->working.opacity_stops[static_cast<std::size_t>(row)].midpoint = static_cast<float>(percent) / 100.0f;
            edited(false);
        }
    };
    bar->opacity_stop_add_requested = [self, edited](GradientAlphaStop stop) {
        self->working.opacity_stops.push_back(stop);
        int const row = static_cast<int>(self->working.opacity_stops.size()) - 1;
        edited(true);
        return row;
    };
    bar->opacity_stop_remove_requested = [self, edited, opacity_row](int row) {
        if (opacity_row(row) && self->working.opacity_stops.size() > 2) {
            self->working.opacity_stops.erase(self->working.opacity_stops.begin() + row);
            edited(true);
        }
    };
}

} // namespace

int smoothness_percent(std::uint16_t smoothness)
{
    return static_cast<int>(std::lround(std::clamp(static_cast<int>(smoothness), 0, 4096) * 100.0 / 4096.0));
}

std::uint16_t smoothness_from_percent(int percent)
{
    // Integer arithmetic, truncated: 33 % is 1351, 100 % is 4096.
    return static_cast<std::uint16_t>(std::clamp(percent, 0, 100) * 4096 / 100);
}

void GradientEditorForm::load(LayerStyleGradient const& gradient)
{
    syncing = true;
    working = gradient;
    seed_edited = false;
    select_gradient_combo_data(form_combo, static_cast<int>(gradient.form));
    smoothness_spin->setValue(smoothness_percent(gradient.smoothness));
    reverse_check->setChecked(gradient.reverse);
    dither_check->setChecked(gradient.dither);
    align_check->setChecked(gradient.align_with_layer);
    select_gradient_combo_data(interpolation_combo, static_cast<int>(gradient.interpolation));
    select_gradient_combo_data(style_combo, static_cast<int>(gradient.gradient_style));
    angle_spin->setValue(static_cast<int>(std::lround(gradient.angle)));
    scale_spin->setValue(static_cast<int>(std::lround(gradient.scale * 100.0f)));
    offset_x_spin->setValue(static_cast<int>(std::lround(gradient.offset_x)));
    offset_y_spin->setValue(static_cast<int>(std::lround(gradient.offset_y)));
    refresh();
    syncing = false;
}

void GradientEditorForm::refresh()
{
    stops_editor->set_stops(stops_for_bar(working));
    std::vector<float> midpoints;
    for (StyleGradientColorStop const& stop : working.color_stops) {
        midpoints.push_back(stop.midpoint);
    }
    stops_editor->set_color_midpoints(std::move(midpoints));
    stops_editor->set_opacity_stops(working.opacity_stops);
}

LayerStyleGradient gradient_from_editor_form(GradientEditorForm const& form)
{
    LayerStyleGradient gradient = form.working;
    gradient.form = static_cast<LayerStyleGradientForm>(form.form_combo->currentData().toInt());
    gradient.smoothness = smoothness_from_percent(form.smoothness_spin->value());
    gradient.reverse = form.reverse_check->isChecked();
    gradient.dither = form.dither_check->isChecked();
    gradient.align_with_layer = form.align_check->isChecked();
    gradient.interpolation = static_cast<GradientInterpolation>(form.interpolation_combo->currentData().toInt());
    gradient.gradient_style = static_cast<LayerStyleGradientStyle>(form.style_combo->currentData().toInt());
    gradient.angle = static_cast<float>(form.angle_spin->value());
    gradient.scale = static_cast<float>(form.scale_spin->value()) / 100.0f;
    gradient.offset_x = static_cast<float>(form.offset_x_spin->value());
    gradient.offset_y = static_cast<float>(form.offset_y_spin->value());
    return gradient;
}

std::unique_ptr<GradientEditorForm> add_gradient_editor_form(QFormLayout* layout, QWidget* parent,
    QString const& prefix, LayerStyleGradient const& initial)
{
    auto form = std::make_unique<GradientEditorForm>();
    GradientEditorForm* self = form.get();
    auto combo = [&](QString const& name, std::initializer_list<std::pair<QString, int>> items) {
        auto* box = new QComboBox(parent);
        box->setObjectName(prefix + name);
        for (auto const& [text, value] : items) {
            box->addItem(text, value);
        }
        QObject::connect(box, &QComboBox::currentIndexChanged, parent, [self] {
            if (!self->syncing && self->changed) {
                self->changed(true);
            }
        });
        return box;
    };
    auto check = [&](QString const& text, QString const& name) {
        auto* box = new QCheckBox(text, parent);
        box->setObjectName(prefix + name);
        QObject::connect(box, &QCheckBox::toggled, parent, [self] {
            if (!self->syncing && self->changed) {
                self->changed(true);
            }
        });
        layout->addRow(QString(), box);
        return box;
    };
    auto slider = [&](QString const& label, QString const& name, int minimum, int maximum, QString const& suffix) {
        QString const spin_name = prefix + name;
        QSpinBox* spin = add_dialog_slider_spin_row(layout, parent, label, slider_object_name_for_spin(spin_name),
            spin_name, minimum, maximum, minimum, suffix, 72, 8);
        QObject::connect(spin, &QSpinBox::valueChanged, parent, [self] {
            if (!self->syncing && self->changed) {
                self->changed(false);
            }
        });
        return spin;
    };

    form->form_combo = combo(QStringLiteral("FormCombo"),
        {{QObject::tr("Solid"), static_cast<int>(LayerStyleGradientForm::solid)},
            {QObject::tr("Noise"), static_cast<int>(LayerStyleGradientForm::noise)}});
    layout->addRow(QObject::tr("Gradient Type"), form->form_combo);
    form->stops_editor = new GradientStopsEditorWidget(parent);
    form->stops_editor->setObjectName(prefix + QStringLiteral("StopsEditor"));
    form->stops_editor->set_opacity_track_enabled(true);
    wire_stops_editor(*form);
    layout->addRow(QObject::tr("Gradient"), form->stops_editor);
    form->smoothness_spin = slider(QObject::tr("Smoothness"), QStringLiteral("SmoothnessSpin"), 0, 100, QStringLiteral("%"));
    form->reverse_check = check(QObject::tr("Reverse"), QStringLiteral("ReverseCheck"));
    form->dither_check = check(QObject::tr("Dither"), QStringLiteral("DitherCheck"));
    form->align_check = check(QObject::tr("Align with Layer"), QStringLiteral("AlignCheck"));
    form->interpolation_combo = combo(QStringLiteral("InterpolationCombo"),
        {{QObject::tr("Classic"), 0}, {QObject::tr("Perceptual"), 1},
            {QCoreApplication::translate("gradient interpolation", "Linear"), 2}});
    layout->addRow(QObject::tr("Method"), form->interpolation_combo);
    form->style_combo = combo(QStringLiteral("StyleCombo"),
        {{QCoreApplication::translate("gradient style", "Linear"), 0},
            {QCoreApplication::translate("gradient style", "Radial"), 1},
            {QCoreApplication::translate("gradient style", "Angle"), 2}, {QObject::tr("Reflected"), 3},
            {QObject::tr("Diamond"), 4}});
    layout->addRow(QObject::tr("Style"), form->style_combo);
    form->angle_spin = slider(QObject::tr("Angle"), QStringLiteral("AngleSpin"), -180, 180, {});
    form->scale_spin = slider(QObject::tr("Scale"), QStringLiteral("ScaleSpin"), 1, 1000, QStringLiteral("%"));
    form->offset_x_spin = slider(QObject::tr("Horizontal Offset"), QStringLiteral("OffsetXSpin"), -100, 100, QStringLiteral("%"));
    form->offset_y_spin = slider(QObject::tr("Vertical Offset"), QStringLiteral("OffsetYSpin"), -100, 100, QStringLiteral("%"));
    for (QWidget* control : std::initializer_list<QWidget*>{form->form_combo, form->stops_editor, form->smoothness_spin,
             form->reverse_check, form->dither_check, form->align_check, form->interpolation_combo, form->style_combo,
             form->angle_spin, form->scale_spin, form->offset_x_spin, form->offset_y_spin}) {
        form->controls.push_back(control);
    }
    form->load(initial);
    return form;
}

} // namespace velmor::ui
