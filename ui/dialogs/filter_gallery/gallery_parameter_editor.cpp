#include "ui/dialogs/filter_gallery/gallery_context.h"

#include "ui/dialogs/filter_gallery/filter_angle_dial.h"
#include "ui/dialogs/filter_gallery/filter_waveform_control.h"
#include "ui/dialogs/filters/filter_dialog_rows.h"
#include "ui/dialogs/preview/zoomable_image_preview.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/helpers/numeric_field_typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

namespace velmor::ui {

namespace {

// The form's rows are the filter settings dialog's own: the same labels,
// object names, integer ranges and defaults, exact ranges and roles.
using GalleryParameterRow = FilterDialogParameter;

int gallery_rounded_int(double value)
{
    return static_cast<int>(std::clamp(std::round(value), -2147483648.0, 2147483647.0));
}

double gallery_value_as_real(FilterValue const& value, double fallback)
{
    if (auto const* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (auto const* real = std::get_if<double>(&value)) {
        return *real;
    }
    return fallback;
}

std::vector<GalleryParameterRow> gallery_parameter_rows(FilterDefinition const& definition)
{
    return filter_dialog_spec_for(definition).parameters;
}

FilterParameterType row_type(GalleryParameterRow const& row)
{
    return static_cast<FilterParameterType>(row.type);
}

// The row's default in the invocation's own alternatives.
FilterValue row_default_value(GalleryParameterRow const& row)
{
    return std::visit(
        [](auto const& held) -> FilterValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, long long>) {
                return FilterValue{static_cast<std::int64_t>(held)};
            } else {
                return FilterValue{held};
            }
        },
        row.value);
}

int row_integer_maximum(GalleryParameterRow const& row)
{
    return std::max(row.minimum, row.maximum);
}

GalleryParameterRow const* row_with_role(std::vector<GalleryParameterRow> const& rows, FilterParameterRole role)
{
    auto const found = std::find_if(
        rows.begin(), rows.end(), [&](auto const& row) { return row.role == static_cast<int>(role); });
    return found == rows.end() ? nullptr : &*found;
}

struct GalleryRealRange {
    double lo;
    double hi;
    double step;
    double s0;
    double s1;
    int positions;
    int decimals;
};

GalleryRealRange gallery_real_range(GalleryParameterRow const& row)
{
    GalleryRealRange range{};
    range.lo = row.exact_minimum.value_or(0.0);
    range.hi = row.exact_maximum.value_or(100.0);
    range.step = std::max(row.step.value_or(0.01), 1e-6);
    range.s0 = std::clamp(static_cast<double>(row.minimum), range.lo, std::max(range.lo, range.hi));
    range.s1 = std::clamp(static_cast<double>(row.maximum), range.s0, std::max(range.s0, range.hi));
    range.positions = static_cast<int>(std::clamp(std::round((range.s1 - range.s0) / range.step), 1.0, 1000000.0));
    range.decimals = 6;
    for (int d = 0; d <= 5; ++d) {
        double const scaled = range.step * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) <= 1e-7) {
            range.decimals = d;
            break;
        }
    }
    return range;
}

FilterValue parameter_stored_value(GalleryAppliedEffect const& effect, GalleryParameterRow const& row)
{
    auto const found = effect.entry.invocation.parameters.find(row.key);
    return found == effect.entry.invocation.parameters.end() ? row_default_value(row) : found->second;
}

double parameter_stored_real(GalleryAppliedEffect const& effect, GalleryParameterRow const& row)
{
    return gallery_value_as_real(parameter_stored_value(effect, row), row.default_value);
}

GalleryAppliedEffect* gallery_effect_with_uid(VisualFilterGalleryContext& context, std::uint64_t uid)
{
    auto const found = std::find_if(context.stack.begin(), context.stack.end(), [&](auto const& e) { return e.uid == uid; });
    return found == context.stack.end() ? nullptr : &*found;
}

void remember_effect_invocation(VisualFilterGalleryContext& context, GalleryAppliedEffect const& effect)
{
    std::string const& id = effect.entry.invocation.filter_id;
    context.filter_invocations[id] = effect.entry.invocation;
    mark_thumbnail_stale(context, id);
}

void commit_parameter_value(VisualFilterGalleryContext& context, std::uint64_t uid, std::string const& key, FilterValue value)
{
    if (GalleryAppliedEffect* effect = gallery_effect_with_uid(context, uid)) {
        effect->entry.invocation.parameters[key] = std::move(value);
        remember_effect_invocation(context, *effect);
    }
    restart_thumbnails(context);
    reset_looks_combo_to_custom(context);
    refresh_spatial_overlays(context);
    schedule_live_preview(context);
    emit_live_canvas_preview(context);
}

QWidget* slider_spin_container(QWidget* host, QSlider*& slider, QString const& name)
{
    auto* container = new QWidget(host);
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    slider = new QSlider(Qt::Horizontal, container);
    slider->setObjectName(name + QStringLiteral("Slider"));
    layout->addWidget(slider, 1);
    return container;
}

QWidget* build_real_row(VisualFilterGalleryContext& context, QWidget* host, GalleryParameterRow const& row,
    GalleryAppliedEffect const& effect)
{
    QSlider* slider = nullptr;
    QWidget* container = slider_spin_container(host, slider, row.object_name);
    GalleryRealRange const range = gallery_real_range(row);
    auto* spin = new QDoubleSpinBox(container);
    spin->setObjectName(row.object_name + QStringLiteral("Spin"));
    spin->setRange(range.lo, range.hi);
    spin->setSingleStep(range.step);
    spin->setDecimals(range.decimals);
    if (!row.suffix.isEmpty()) {
        spin->setSuffix(row.suffix);
    }
    configure_dialog_spinbox(spin, 84);
    spin->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    container->layout()->addWidget(spin);
    slider->setRange(0, range.positions);
    double const fallback = gallery_value_as_real(row_default_value(row), range.lo);
    FilterValue const value = parameter_stored_value(effect, row);
    double const shown = std::clamp(std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value)
            ? gallery_value_as_real(value, fallback)
            : fallback,
        range.lo, std::max(range.lo, range.hi));
    spin->setValue(shown);
    slider->setValue(std::clamp(static_cast<int>(std::round((shown - range.s0) / range.step)), 0, range.positions));

    VisualFilterGalleryContext* owner = &context;
    std::uint64_t const uid = effect.uid;
    std::string const key = row.key;
    QObject::connect(slider, &QSlider::valueChanged, spin, [spin, range](int position) {
        spin->setValue(std::clamp(range.s0 + position * range.step, range.s0, range.s1));
    });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [owner, slider, range, uid, key](double x) {
        {
            QSignalBlocker blocker(slider);
            slider->setValue(std::clamp(static_cast<int>(std::round((x - range.s0) / range.step)), 0, range.positions));
        }
        commit_parameter_value(*owner, uid, key, FilterValue{x});
    });
    return container;
}

QWidget* build_integer_row(VisualFilterGalleryContext& context, QWidget* host, GalleryParameterRow const& row,
    GalleryAppliedEffect const& effect)
{
    QSlider* slider = nullptr;
    QWidget* container = slider_spin_container(host, slider, row.object_name);
    auto* spin = new QSpinBox(container);
    spin->setObjectName(row.object_name + QStringLiteral("Spin"));
    spin->setRange(row.minimum, row_integer_maximum(row));
    if (row.role == static_cast<int>(FilterParameterRole::angle)) {
        wrap_typed_angles(spin);
    }
    if (!row.suffix.isEmpty()) {
        spin->setSuffix(row.suffix);
    }
    configure_dialog_spinbox(spin, 78);
    spin->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    container->layout()->addWidget(spin);
    slider->setRange(spin->minimum(), spin->maximum());
    int const value = std::clamp(gallery_rounded_int(parameter_stored_real(effect, row)), spin->minimum(), spin->maximum());
    spin->setValue(value);
    slider->setValue(value);

    VisualFilterGalleryContext* owner = &context;
    std::uint64_t const uid = effect.uid;
    std::string const key = row.key;
    QObject::connect(slider, &QSlider::valueChanged, spin, [spin](int v) {
        if (spin->value() != v) {
            spin->setValue(v);
        }
    });
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [owner, slider, uid, key](int v) {
        if (slider->value() != v) {
            slider->setValue(v);
        }
        commit_parameter_value(*owner, uid, key, FilterValue{std::int64_t{v}});
    });
    return container;
}

QWidget* build_parameter_control(VisualFilterGalleryContext& context, QWidget* host, GalleryParameterRow const& row,
    GalleryAppliedEffect const& effect)
{
    VisualFilterGalleryContext* owner = &context;
    std::uint64_t const uid = effect.uid;
    std::string const key = row.key;
    FilterValue const value = parameter_stored_value(effect, row);
    switch (row_type(row)) {
    case FilterParameterType::choice: {
        auto* combo = new QComboBox(host);
        combo->setObjectName(row.object_name + QStringLiteral("Combo"));
        int current = 0;
        for (auto const& [choice, label] : row.choices) {
            combo->addItem(QCoreApplication::translate("QObject", label.c_str()), QString::fromStdString(choice));
            if (auto const* text = std::get_if<std::string>(&value); text && *text == choice) {
                current = combo->count() - 1;
            }
        }
        combo->setCurrentIndex(row.choices.empty() ? -1 : current);
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [owner, combo, uid, key] {
            commit_parameter_value(*owner, uid, key, FilterValue{combo->currentData().toString().toStdString()});
        });
        return combo;
    }
    case FilterParameterType::boolean: {
        auto* check = new QCheckBox(host);
        check->setObjectName(row.object_name + QStringLiteral("Check"));
        auto const* flag = std::get_if<bool>(&value);
        check->setChecked(flag != nullptr && *flag);
        QObject::connect(check, &QCheckBox::toggled, check,
            [owner, uid, key](bool checked) { commit_parameter_value(*owner, uid, key, FilterValue{checked}); });
        return check;
    }
    case FilterParameterType::real: return build_real_row(context, host, row, effect);
    case FilterParameterType::integer: break;
    }
    return build_integer_row(context, host, row, effect);
}

// The dial turns the angle row's spin box, which commits and moves the
// slider; the dial then shows what the spin box took. Without the spin box
// nothing can take the angle, so the dial cannot be turned.
FilterAngleDial* build_angle_dial(QWidget* host, GalleryParameterRow const& row)
{
    auto* dial = new FilterAngleDial(host);
    dial->setObjectName(QStringLiteral("filterAngleDial"));
    dial->set_range(row.minimum, row.maximum);
    dial->set_default_angle(row.default_value);
    auto* spin = host->findChild<QSpinBox*>(row.object_name + QStringLiteral("Spin"));
    dial->set_angle(spin ? spin->value() : row.default_value);
    dial->set_angle_changed_callback([dial, spin](int angle, bool) {
        if (spin != nullptr) {
            spin->setValue(angle);
            dial->set_angle(spin->value());
        }
    });
    if (spin != nullptr) {
        QObject::connect(spin, &QSpinBox::valueChanged, dial, [dial](int value) { dial->set_angle(value); });
    }
    return dial;
}

struct GalleryWaveRows {
    GalleryParameterRow amplitude;
    GalleryParameterRow wavelength;
    GalleryParameterRow phase;
};

int wave_row_value(QWidget* host, GalleryParameterRow const& row)
{
    auto* spin = host->findChild<QSpinBox*>(row.object_name + QStringLiteral("Spin"));
    return spin ? spin->value() : row.default_value;
}

FilterWaveformValues wave_values_shown(QWidget* host, GalleryWaveRows const& rows)
{
    return {wave_row_value(host, rows.amplitude), wave_row_value(host, rows.wavelength),
        wave_row_value(host, rows.phase)};
}

// One report of the waveform moves all three rows at once, with their own
// handlers silent, and starts one preview for the three.
void apply_waveform_values(VisualFilterGalleryContext& context, QWidget* host, std::uint64_t uid,
    GalleryWaveRows const& rows, FilterWaveformValues values, FilterWaveformControl* control)
{
    GalleryAppliedEffect* effect = gallery_effect_with_uid(context, uid);
    std::pair<GalleryParameterRow const*, int> const components[] = {
        {&rows.amplitude, values.amplitude}, {&rows.wavelength, values.wavelength}, {&rows.phase, values.phase}};
    for (auto const& [row, value] : components) {
        if (auto* spin = host->findChild<QSpinBox*>(row->object_name + QStringLiteral("Spin"))) {
            QSignalBlocker blocker(spin);
            spin->setValue(value);
        }
        if (auto* slider = host->findChild<QSlider*>(row->object_name + QStringLiteral("Slider"))) {
            QSignalBlocker blocker(slider);
            slider->setValue(value);
        }
        if (effect != nullptr) {
            effect->entry.invocation.parameters[row->key] = FilterValue{std::int64_t{value}};
        }
    }
    control->set_values(values);
    if (effect != nullptr) {
        remember_effect_invocation(context, *effect);
    }
    restart_thumbnails(context);
    reset_looks_combo_to_custom(context);
    schedule_live_preview(context);
    emit_live_canvas_preview(context);
}

FilterWaveformControl* build_waveform_control(
    VisualFilterGalleryContext& context, QWidget* host, GalleryWaveRows const& rows, std::uint64_t uid)
{
    auto* control = new FilterWaveformControl(host);
    control->setObjectName(QStringLiteral("filterWaveformControl"));
    control->set_ranges({rows.amplitude.minimum, rows.wavelength.minimum, rows.phase.minimum},
        {rows.amplitude.maximum, rows.wavelength.maximum, rows.phase.maximum});
    control->set_default_values(
        {rows.amplitude.default_value, rows.wavelength.default_value, rows.phase.default_value});
    control->set_values(wave_values_shown(host, rows));
    VisualFilterGalleryContext* owner = &context;
    control->set_values_changed_callback([owner, host, uid, rows, control](FilterWaveformValues values, bool) {
        apply_waveform_values(*owner, host, uid, rows, values, control);
    });
    for (GalleryParameterRow const* row : {&rows.amplitude, &rows.wavelength, &rows.phase}) {
        if (auto* spin = host->findChild<QSpinBox*>(row->object_name + QStringLiteral("Spin"))) {
            QObject::connect(spin, &QSpinBox::valueChanged, control,
                [host, rows, control] { control->set_values(wave_values_shown(host, rows)); });
        }
    }
    return control;
}

// Below the rows: the dial for the first angle row, and the waveform for a
// filter with all three wave rows.
void add_special_controls(VisualFilterGalleryContext& context, QFormLayout* form,
    std::vector<GalleryParameterRow> const& rows, GalleryAppliedEffect const& effect)
{
    QWidget* host = context.parameter_host;
    if (GalleryParameterRow const* angle = row_with_role(rows, FilterParameterRole::angle)) {
        form->addRow(build_angle_dial(host, *angle));
    }
    GalleryParameterRow const* amplitude = row_with_role(rows, FilterParameterRole::wave_amplitude);
    GalleryParameterRow const* wavelength = row_with_role(rows, FilterParameterRole::wave_wavelength);
    GalleryParameterRow const* phase = row_with_role(rows, FilterParameterRole::wave_phase);
    if (amplitude && wavelength && phase) {
        form->addRow(build_waveform_control(context, host, GalleryWaveRows{*amplitude, *wavelength, *phase}, effect.uid));
    }
}

struct GalleryOverlayLookup {
    GalleryAppliedEffect* effect = nullptr;
    std::vector<GalleryParameterRow> rows;
    Rect input;
};

std::optional<GalleryOverlayLookup> gallery_overlay_lookup(VisualFilterGalleryContext& context)
{
    GalleryAppliedEffect* effect = gallery_selected_effect(context);
    FilterDefinition const* definition = effect ? context.registry->find(effect->entry.invocation.filter_id) : nullptr;
    auto const input = effect ? context.effect_input_rects.find(effect->uid) : context.effect_input_rects.end();
    if (definition == nullptr || input == context.effect_input_rects.end()) {
        return std::nullopt;
    }
    return GalleryOverlayLookup{effect, gallery_parameter_rows(*definition), input->second};
}

double gallery_shorter_side(Rect r)
{
    double const m = std::min(r.width, r.height);
    return m < 2 ? 1.0 : m;
}

// Percent of the effect's input (R) to a fraction of the shown image (D),
// and back; 0.5 and 50 when either is narrower than 2 pixels.
double percent_to_fraction(double percent, int r_origin, int r_extent, int d_origin, int d_extent)
{
    if (r_extent < 2 || d_extent < 2) {
        return 0.5;
    }
    return std::clamp((percent * (r_extent - 1) / 100.0 + r_origin - d_origin) / (d_extent - 1), 0.0, 1.0);
}

double fraction_to_percent(double fraction, int r_origin, int r_extent, int d_origin, int d_extent)
{
    if (r_extent < 2 || d_extent < 2) {
        return 50.0;
    }
    return std::clamp(((fraction * (d_extent - 1) + d_origin) - r_origin) / (r_extent - 1) * 100.0, 0.0, 100.0);
}

void set_real_row(QWidget* host, GalleryAppliedEffect& effect, GalleryParameterRow const& row, double v)
{
    GalleryRealRange const range = gallery_real_range(row);
    double value = std::clamp(range.lo + std::round((v - range.lo) / range.step) * range.step, range.lo,
        std::max(range.lo, range.hi));
    if (auto* spin = host->findChild<QDoubleSpinBox*>(row.object_name + QStringLiteral("Spin"))) {
        QSignalBlocker blocker(spin);
        spin->setValue(value);
        value = spin->value();
    }
    effect.entry.invocation.parameters[row.key] = FilterValue{value};
    if (auto* slider = host->findChild<QSlider*>(row.object_name + QStringLiteral("Slider"))) {
        QSignalBlocker blocker(slider);
        slider->setValue(static_cast<int>(std::round((value - range.lo) / range.step)));
    }
}

void set_integer_row(QWidget* host, GalleryAppliedEffect& effect, GalleryParameterRow const& row, int value)
{
    effect.entry.invocation.parameters[row.key] = FilterValue{std::int64_t{value}};
    if (auto* spin = host->findChild<QSpinBox*>(row.object_name + QStringLiteral("Spin"))) {
        QSignalBlocker blocker(spin);
        spin->setValue(value);
    }
    if (auto* slider = host->findChild<QSlider*>(row.object_name + QStringLiteral("Slider"))) {
        QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
}

void set_row_value(QWidget* host, GalleryAppliedEffect& effect, GalleryParameterRow const* row, double v)
{
    if (row == nullptr) {
        return;
    }
    if (row_type(*row) == FilterParameterType::real) {
        set_real_row(host, effect, *row, v);
        return;
    }
    int const value = std::clamp(gallery_rounded_int(v), row->minimum, row_integer_maximum(*row));
    set_integer_row(host, effect, *row, value);
    if (row->role == static_cast<int>(FilterParameterRole::angle)) {
        if (auto* dial = host->findChild<FilterAngleDial*>(QStringLiteral("filterAngleDial"))) {
            dial->set_angle(value);
        }
    }
}

void hold_live_preview_during_drag(VisualFilterGalleryContext& context)
{
    context.live_timer->stop();
    invalidate_live_preview(context);
    context.latest_exact.reset();
}

void finish_overlay_edit(VisualFilterGalleryContext& context, GalleryAppliedEffect const& effect)
{
    remember_effect_invocation(context, effect);
    reset_looks_combo_to_custom(context);
    refresh_spatial_overlays(context);
}

void apply_center_radius_drag(VisualFilterGalleryContext& context, NormalizedCenterRadiusOverlay overlay, bool final)
{
    std::optional<GalleryOverlayLookup> lookup = gallery_overlay_lookup(context);
    if (!lookup) {
        return;
    }
    GalleryAppliedEffect& effect = *lookup->effect;
    Rect const r = lookup->input;
    Rect const d = context.preview_rect;
    QWidget* host = context.parameter_host;
    set_row_value(host, effect, row_with_role(lookup->rows, FilterParameterRole::center_x),
        fraction_to_percent(overlay.center.x(), r.x, r.width, d.x, d.width));
    set_row_value(host, effect, row_with_role(lookup->rows, FilterParameterRole::center_y),
        fraction_to_percent(overlay.center.y(), r.y, r.height, d.y, d.height));
    GalleryParameterRow const* radius = row_with_role(lookup->rows, FilterParameterRole::radius);
    if (overlay.radius && radius) {
        double const percent = std::round(*overlay.radius * gallery_shorter_side(d) / gallery_shorter_side(r) * 100);
        set_integer_row(host, effect, *radius,
            std::clamp(gallery_rounded_int(percent), radius->minimum, row_integer_maximum(*radius)));
    }
    restart_thumbnails(context);
    finish_overlay_edit(context, effect);
    if (final) {
        schedule_live_preview(context);
    } else {
        hold_live_preview_during_drag(context);
    }
    emit_live_canvas_preview(context);
}

void apply_tilt_shift_drag(VisualFilterGalleryContext& context, NormalizedTiltShiftOverlay overlay, bool final)
{
    std::optional<GalleryOverlayLookup> lookup = gallery_overlay_lookup(context);
    if (!lookup) {
        return;
    }
    GalleryAppliedEffect& effect = *lookup->effect;
    Rect const r = lookup->input;
    Rect const d = context.preview_rect;
    QWidget* host = context.parameter_host;
    double const to_percent = gallery_shorter_side(d) / gallery_shorter_side(r) * 100;
    set_row_value(host, effect, row_with_role(lookup->rows, FilterParameterRole::center_x),
        fraction_to_percent(overlay.center.x(), r.x, r.width, d.x, d.width));
    set_row_value(host, effect, row_with_role(lookup->rows, FilterParameterRole::center_y),
        fraction_to_percent(overlay.center.y(), r.y, r.height, d.y, d.height));
    set_row_value(host, effect, row_with_role(lookup->rows, FilterParameterRole::angle), overlay.angle_degrees);
    set_row_value(host, effect, row_with_role(lookup->rows, FilterParameterRole::focus_half_width),
        overlay.focus_half_width * to_percent);
    set_row_value(host, effect, row_with_role(lookup->rows, FilterParameterRole::transition_width),
        overlay.transition_width * to_percent);
    finish_overlay_edit(context, effect);
    if (final) {
        restart_thumbnails(context);
        schedule_live_preview(context);
        emit_live_canvas_preview(context);
    } else {
        hold_live_preview_during_drag(context);
    }
}

} // namespace

void rebuild_parameter_editor(VisualFilterGalleryContext& context)
{
    QWidget* host = context.parameter_host;
    delete host->layout();
    for (QWidget* child : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    auto* form = new QFormLayout(host);
    form->setContentsMargins(0, 4, 0, 0);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(8);
    GalleryAppliedEffect const* effect = gallery_selected_effect(context);
    FilterDefinition const* definition = effect ? context.registry->find(effect->entry.invocation.filter_id) : nullptr;
    if (definition == nullptr) {
        auto* label = new QLabel(QCoreApplication::translate("QObject", "Choose a filter to adjust its settings."), host);
        label->setWordWrap(true);
        form->addRow(label);
    } else {
        std::vector<GalleryParameterRow> const rows = gallery_parameter_rows(*definition);
        for (GalleryParameterRow const& row : rows) {
            form->addRow(row.label, build_parameter_control(context, host, row, *effect));
        }
        add_special_controls(context, form, rows, *effect);
    }
    context.dialog->setStyleSheet(QString());
    context.dialog->setStyleSheet(context.dialog_style_sheet);
    refresh_spatial_overlays(context);
}

void refresh_spatial_overlays(VisualFilterGalleryContext& context)
{
    std::optional<GalleryOverlayLookup> lookup = gallery_overlay_lookup(context);
    GalleryParameterRow const* cx = lookup ? row_with_role(lookup->rows, FilterParameterRole::center_x) : nullptr;
    GalleryParameterRow const* cy = lookup ? row_with_role(lookup->rows, FilterParameterRole::center_y) : nullptr;
    if (cx == nullptr || cy == nullptr) {
        context.preview->set_center_radius_overlay(std::nullopt);
        context.preview->set_tilt_shift_overlay(std::nullopt);
        return;
    }
    GalleryAppliedEffect const& effect = *lookup->effect;
    Rect const r = lookup->input;
    Rect const d = context.preview_rect;
    QPointF const center(percent_to_fraction(parameter_stored_real(effect, *cx), r.x, r.width, d.x, d.width),
        percent_to_fraction(parameter_stored_real(effect, *cy), r.y, r.height, d.y, d.height));
    double const to_fraction = gallery_shorter_side(r) / gallery_shorter_side(d) / 100;
    GalleryParameterRow const* focus = row_with_role(lookup->rows, FilterParameterRole::focus_half_width);
    GalleryParameterRow const* transition = row_with_role(lookup->rows, FilterParameterRole::transition_width);
    GalleryParameterRow const* angle = row_with_role(lookup->rows, FilterParameterRole::angle);
    // Only the other overlay is cleared, so a refresh during a drag of this
    // one does not end the drag.
    if (focus && transition && angle) {
        context.preview->set_center_radius_overlay(std::nullopt);
        context.preview->set_tilt_shift_overlay(NormalizedTiltShiftOverlay{center, parameter_stored_real(effect, *angle),
            std::clamp(parameter_stored_real(effect, *focus) * to_fraction, 0.0, 1.0),
            std::clamp(parameter_stored_real(effect, *transition) * to_fraction, 0.0, 1.0)});
        return;
    }
    context.preview->set_tilt_shift_overlay(std::nullopt);
    NormalizedCenterRadiusOverlay overlay{center, std::nullopt};
    if (GalleryParameterRow const* radius = row_with_role(lookup->rows, FilterParameterRole::radius)) {
        overlay.radius = std::clamp(parameter_stored_real(effect, *radius) * to_fraction, 0.01, 1.0);
    }
    context.preview->set_center_radius_overlay(overlay);
}

void install_gallery_overlay_callbacks(VisualFilterGalleryContext& context)
{
    VisualFilterGalleryContext* owner = &context;
    context.preview->set_center_radius_changed_callback(
        [owner](NormalizedCenterRadiusOverlay overlay, bool final) { apply_center_radius_drag(*owner, overlay, final); });
    context.preview->set_tilt_shift_changed_callback(
        [owner](NormalizedTiltShiftOverlay overlay, bool final) { apply_tilt_shift_drag(*owner, overlay, final); });
}

} // namespace velmor::ui
