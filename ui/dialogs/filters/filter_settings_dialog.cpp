/*
 * Builds a filter's settings dialog from its row description, runs it without blocking other
 * windows and returns the chosen invocation, or nothing on cancel. Each row becomes a control with
 * a binding that can read it and reset it, and `build` walks these bindings to collect the current
 * settings. Changed controls go through the preview scheduler, while the Preview check and Reset
 * emit at once. The signal handlers refer to locals of the requesting function, so the dialog must
 * not outlive that call.
 */
#include "ui/dialogs/filters/filter_settings_dialog.h"

#include "ui/dialogs/adjustments/adjustment_preview_scheduler.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/helpers/numeric_field_typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace velmor::ui {

namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct FilterDialogText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

constexpr int preview_rendering_poll_ms = 120;

// One control row: what it writes into the invocation and how it goes back
// to its default.
struct FilterControlBinding {
    // The key under which the value is stored in the invocation's parameters. Both functions hold
    // bare pointers to widgets the dialog owns, so neither may be called once the dialog is gone.
    std::string key;
    std::function<FilterValue()> value;
    std::function<void()> reset;
};

// A row without a key takes its default from the slider's integer and ignores `value`. Otherwise
// this reverses the catalogue conversion, turning `long long` back into the std::int64_t that
// FilterValue holds.
FilterValue filter_row_default(FilterDialogParameter const& row)
{
    if (row.key.empty()) {
        return std::int64_t{row.default_value};
    }
    return std::visit(
        [](auto const& held) -> FilterValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, long long>) {
                return static_cast<std::int64_t>(held);
            } else {
                return held;
            }
        },
        row.value);
}

// Bool and text values give nothing rather than 0, so each caller can pick its own fallback.
std::optional<double> filter_value_number(FilterValue const& value)
{
    if (auto const* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (auto const* real = std::get_if<double>(&value)) {
        return *real;
    }
    return std::nullopt;
}

// The first k from 0 to 5 at which step × 10^k has no fraction left, else 6.
int filter_step_decimals(double step)
{
    double scaled = step;
    for (int k = 0; k <= 5; ++k) {
        // The tolerance absorbs the tiny excess that repeated multiplication can leave. A step of
        // 0.25 goes 0.25, 2.5, 25 and returns 2, which lets the spin box show every step exactly.
        if (scaled - std::trunc(scaled) <= 0.0000001) {
            return k;
        }
        scaled *= 10.0;
    }
    return 6;
}

// Takes over a spin box created without a parent and hands the new slider back through the
// reference. Both end up owned by the returned row, and the slider takes the spare width.
QWidget* filter_slider_spin_row(QWidget* parent, QSlider*& slider, QWidget* spin)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    slider = new QSlider(Qt::Horizontal, row);
    give_slider_working_length(slider);
    layout->addWidget(slider, 1);
    spin->setParent(row);
    layout->addWidget(spin);
    return row;
}

FilterControlBinding add_choice_control(
    QFormLayout* form, QWidget* dialog, FilterDialogParameter const& row, FilterValue const& initial,
    std::function<void()> const& changed)
{
    auto* combo = new QComboBox(dialog);
    combo->setObjectName(row.object_name + QStringLiteral("Combo"));
    for (auto const& [value, label] : row.choices) {
        // The label is translated for display while the catalogue's value travels as item data, so
        // what is read back does not depend on the interface language.
        combo->addItem(QCoreApplication::translate("QObject", label.c_str()), QString::fromStdString(value));
    }
    auto select = [combo](FilterValue const& value) {
        auto const* text = std::get_if<std::string>(&value);
        int const index = combo->findData(text ? QString::fromStdString(*text) : QString(), Qt::UserRole,
            Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A value that is no longer among the choices selects the first one; an empty list selects
        // nothing.
        combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
    };
    // Selected before the signal is connected, so setting up the row doesn't request a preview.
    select(initial);
    form->addRow(row.label, combo);
    QObject::connect(combo, &QComboBox::currentIndexChanged, dialog, [changed](int) { changed(); });
    FilterValue const fallback = filter_row_default(row);
    return {filter_binding_key(row), [combo] { return FilterValue{combo->currentData().toString().toStdString()}; },
        [select, fallback] { select(fallback); }};
}

FilterControlBinding add_bool_control(QFormLayout* form, QWidget* dialog, FilterDialogParameter const& row,
    FilterValue const& initial, std::function<void()> const& changed)
{
    auto* check = new QCheckBox(dialog);
    check->setObjectName(row.object_name + QStringLiteral("Check"));
    auto const* on = std::get_if<bool>(&initial);
    // A stored value of another type counts as unchecked.
    check->setChecked(on != nullptr && *on);
    form->addRow(row.label, check);
    QObject::connect(check, &QCheckBox::toggled, dialog, [changed](bool) { changed(); });
    FilterValue const fallback = filter_row_default(row);
    return {filter_binding_key(row), [check] { return FilterValue{check->isChecked()}; },
        [check, fallback] {
            auto const* value = std::get_if<bool>(&fallback);
            check->setChecked(value != nullptr && *value);
        }};
}

// The slider walks the display range in steps; the spin box takes the whole
// valid range.
FilterControlBinding add_real_control(QFormLayout* form, QWidget* dialog, FilterDialogParameter const& row,
    FilterValue const& initial, std::function<void()> const& changed)
{
    // The limits nest as lo ≤ slider_lo ≤ slider_hi ≤ hi. Raising `hi` to at least `lo` matters
    // because std::clamp requires ordered bounds. With an exact range of 0 to 250 and a display
    // range of 0 to 100, the slider stops at 100 but the box accepts 250.
    double const lo = row.exact_minimum.value_or(row.minimum);
    double const hi = std::max(lo, row.exact_maximum.value_or(row.maximum));
    double const slider_lo = std::clamp<double>(row.minimum, lo, hi);
    double const slider_hi = std::clamp<double>(row.maximum, slider_lo, hi);
    // The lower bound keeps the divisions by `step` from dividing by zero.
    double const step = std::max(row.step.value_or(0.01), 0.000001);
    // A slider counts in integers, so it holds step numbers: 0 to 10 in steps of 0.5 gives
    // positions 0 to 20. The clamp leaves at least one step to move.
    int const count = std::clamp(static_cast<int>((slider_hi - slider_lo) / step), 1, 1000000);

    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(row.object_name + QStringLiteral("Spin"));
    // Must come before the range and the value, since the spin box rounds both to the decimals set
    // at that time.
    spin->setDecimals(filter_step_decimals(step));
    spin->setRange(lo, hi);
    spin->setSingleStep(step);
    if (!row.suffix.isEmpty()) {
        spin->setSuffix(row.suffix);
    }
    configure_dialog_spinbox(spin, 78);
    QSlider* slider = nullptr;
    QWidget* line = filter_slider_spin_row(dialog, slider, spin);
    slider->setObjectName(row.object_name + QStringLiteral("Slider"));
    slider->setRange(0, count);
    // With slider_lo 0 and step 0.5, a value of 1.4 lies at 2.8 steps: position 2 when truncated,
    // 3 when rounded. The start value is truncated and later edits are rounded. Values beyond the
    // display range rest at the nearer end.
    auto slider_position = [=](double value, bool rounded) {
        double const steps = (value - slider_lo) / step;
        return std::clamp(static_cast<int>(rounded ? std::round(steps) : std::trunc(steps)), 0, count);
    };
    auto show = [=](double value) {
        value = std::clamp(value, lo, hi);
        QSignalBlocker const quiet_spin(spin);
        QSignalBlocker const quiet_slider(slider);
        spin->setValue(value);
        slider->setValue(slider_position(value, false));
    };
    std::optional<double> const start = filter_value_number(initial);
    show(start ? *start : filter_value_number(filter_row_default(row)).value_or(0.0));
    // The slider only writes to the spin box, whose own signal then reports the change, so a drag
    // leads to `changed` along a single path.
    QObject::connect(slider, &QSlider::valueChanged, dialog, [=](int index) {
        spin->setValue(std::clamp(slider_lo + index * step, slider_lo, slider_hi));
    });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, dialog, [=](double value) {
        // Without the blocker the slider would write its snapped position back: a typed 1.4 at
        // step 0.5 would become 1.5, and a value beyond the display range would be pulled back to
        // its end.
        QSignalBlocker const quiet(slider);
        slider->setValue(slider_position(value, true));
        changed();
    });
    form->addRow(row.label, line);
    FilterValue const fallback = filter_row_default(row);
    // The value comes from the spin box, not the slider, so numbers between two slider steps are
    // kept.
    return {filter_binding_key(row), [spin] { return FilterValue{spin->value()}; },
        [spin, fallback] { spin->setValue(filter_value_number(fallback).value_or(spin->minimum())); }};
}

FilterControlBinding add_integer_control(QFormLayout* form, QWidget* dialog, FilterDialogParameter const& row,
    FilterValue const& initial, std::function<void()> const& changed)
{
    auto const lo = static_cast<int>(row.exact_minimum.value_or(row.minimum));
    auto const hi = static_cast<int>(row.exact_maximum.value_or(row.maximum));
    auto* spin = new QSpinBox;
    spin->setObjectName(row.object_name + QStringLiteral("Spin"));
    // Ordering the two limits also gives std::clamp valid bounds for the start value below.
    spin->setRange(std::min(lo, hi), std::max(lo, hi));
    if (row.role == static_cast<int>(FilterParameterRole::angle)) {
        wrap_typed_angles(spin);
    }
    if (!row.suffix.isEmpty()) {
        spin->setSuffix(row.suffix);
    }
    configure_dialog_spinbox(spin, 78);
    QSlider* slider = nullptr;
    QWidget* line = filter_slider_spin_row(dialog, slider, spin);
    slider->setObjectName(row.object_name + QStringLiteral("Slider"));
    slider->setRange(row.minimum, row.maximum);
    std::optional<double> const start = filter_value_number(initial);
    int const value = std::clamp(start ? static_cast<int>(*start) : row.default_value, spin->minimum(), spin->maximum());
    // Both are set before the connections exist. Otherwise a slider with a shorter range could
    // overwrite a start value that only the spin box can hold.
    spin->setValue(value);
    slider->setValue(value);
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged, dialog, [=](int changed_to) {
        // The same guard as in the real control: typing 300 beside a slider that ends at 100 moves
        // the slider to 100 and leaves 300 in the box.
        QSignalBlocker const quiet(slider);
        slider->setValue(changed_to);
        changed();
    });
    form->addRow(row.label, line);
    FilterValue const fallback = filter_row_default(row);
    int const default_value = row.default_value;
    return {filter_binding_key(row), [spin] { return FilterValue{std::int64_t{spin->value()}}; },
        [spin, fallback, default_value] {
            std::optional<double> const number = filter_value_number(fallback);
            spin->setValue(number ? static_cast<int>(std::lround(*number)) : default_value);
        }};
}

// A slow preview (seconds on a large image) would otherwise look as if the
// dialog had ignored the change: a busy bar shows it is on its way. It
// appears only once the render has taken a moment, so quick previews do not
// flicker, and keeps its room while hidden, so the rows never jump.
QWidget* add_preview_rendering_notice(QDialog& dialog, std::function<bool()> rendering)
{
    auto* notice = new QWidget(&dialog);
    notice->setObjectName(QStringLiteral("filterPreviewRenderingNotice"));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(FilterDialogText::tr("Computing preview..."), notice);
    auto* bar = new QProgressBar(notice);
    // An empty range turns the progress bar into a busy indicator with no percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(64, 10);
    row->addWidget(label);
    row->addWidget(bar);
    QSizePolicy policy = notice->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    notice->setSizePolicy(policy);
    notice->hide();
    // Without a callback nothing is polled, and the hidden notice still holds its place in the
    // layout.
    if (!rendering) {
        return notice;
    }
    auto* poll = new QTimer(notice);
    poll->setInterval(preview_rendering_poll_ms);
    // Counts consecutive polls that found a render running. It is shared because the handler's
    // captures are read-only inside it.
    auto polls_rendering = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, notice, [notice, rendering = std::move(rendering), polls_rendering] {
        *polls_rendering = rendering() ? *polls_rendering + 1 : 0;
        // The second busy poll in a row shows the notice, so it appears roughly 120 to 240 ms
        // after a render starts. One idle poll resets the count and hides it.
        notice->setVisible(*polls_rendering >= 2);
    });
    poll->start();
    return notice;
}

} // namespace

// Falls back on a key derived from the object name: "filterEdgeWidth" loses its prefix and becomes
// "edge_width". Each capital after the first character gets its own underscore, so "RGBMix"
// becomes "r_g_b_mix". Stored parameters are looked up and written under this key, so changing the
// rule would orphan values saved under the old one.
std::string filter_binding_key(FilterDialogParameter const& parameter)
{
    if (!parameter.key.empty()) {
        return parameter.key;
    }
    QString name = parameter.object_name;
    if (name.startsWith(QStringLiteral("filter"))) {
        name.remove(0, 6);
    }
    QString key;
    for (int index = 0; index < name.size(); ++index) {
        QChar const character = name.at(index);
        bool const capital = (character >= QLatin1Char('A') && character <= QLatin1Char('Z'))
            || (character.unicode() > 127 && character.category() == QChar::Letter_Uppercase);
        if (capital && index > 0) {
            key += QLatin1Char('_');
        }
        key += character.toLower();
    }
    return key.toStdString();
}

std::optional<FilterInvocation> request_filter_settings(QWidget* parent, FilterDialogSpec const& spec,
    std::function<void(FilterPreviewSettings)> const& on_preview, FilterInvocation initial,
    std::function<bool()> preview_rendering)
{
    // Only an invocation without an id is filled in here; `build` puts the spec's id and version
    // on every result in any case.
    if (initial.filter_id.empty()) {
        initial.filter_id = spec.id.toStdString();
        initial.schema_version = spec.version;
    }
    // On the heap and watched: the parent window may be destroyed during the
    // wait, taking its child dialog with it.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("velmorFilterDialog"));
    dialog->setProperty("velmor.filterIdentifier", spec.id);
    dialog->setWindowTitle(spec.title);
    auto* layout = new QVBoxLayout(dialog);
    auto* preview = new QCheckBox(FilterDialogText::tr("Preview"), dialog);
    preview->setObjectName(QStringLiteral("filterPreviewCheck"));
    preview->setChecked(true);
    auto* preview_row = new QHBoxLayout;
    preview_row->addWidget(preview);
    preview_row->addStretch(1);
    preview_row->addWidget(add_preview_rendering_notice(*dialog, std::move(preview_rendering)));
    layout->addLayout(preview_row);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    std::vector<FilterControlBinding> bindings;
    // Captures by reference, so it sees the bindings added further down. It starts from a copy of
    // `initial`, which lets parameters that have no row pass through unchanged.
    auto build = [&] {
        FilterInvocation invocation = initial;
        invocation.filter_id = spec.id.toStdString();
        invocation.schema_version = spec.version;
        for (FilterControlBinding const& binding : bindings) {
            invocation.parameters[binding.key] = binding.value();
        }
        return AdjustmentPreviewRequest<FilterInvocation>{preview->isChecked(), std::move(invocation)};
    };
    AdjustmentPreviewScheduler<FilterInvocation> scheduler(
        dialog, [&on_preview](AdjustmentPreviewRequest<FilterInvocation> const& request) {
            if (on_preview) {
                on_preview(FilterPreviewSettings{request.preview_enabled, request.settings});
            }
        });
    // The controls keep copies of this function, but each copy still refers to the local scheduler
    // and `build`.
    std::function<void()> const changed = [&] { scheduler.schedule(build()); };
    for (FilterDialogParameter const& row : spec.parameters) {
        // A stored parameter wins over the row's default. Its type isn't checked here; each
        // control copes with a value it cannot use.
        auto const stored = initial.parameters.find(filter_binding_key(row));
        FilterValue const start = stored != initial.parameters.end() ? stored->second : filter_row_default(row);
        switch (row.type) {
        case 3:
            bindings.push_back(add_choice_control(form, dialog, row, start, changed));
            break;
        case 2:
            bindings.push_back(add_bool_control(form, dialog, row, start, changed));
            break;
        case 1:
            bindings.push_back(add_real_control(form, dialog, row, start, changed));
            break;
        // Any type number other than 1, 2 or 3 gets the integer control.
        default:
            bindings.push_back(add_integer_control(form, dialog, row, start, changed));
            break;
        }
    }
    QObject::connect(preview, &QCheckBox::toggled, dialog, [&](bool) { scheduler.emit_now(build()); });

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Resetting a control may already schedule a preview through its change signal. The closing
    // emit sends the complete defaults at once, and also covers the case where no control changed.
    QObject::connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, dialog, [&] {
        for (FilterControlBinding const& binding : bindings) {
            binding.reset();
        }
        preview->setChecked(true);
        scheduler.emit_now(build());
    });

    hold_small_dialog_at_its_size(*dialog);
    keep_dialog_title_in_view(*dialog);
    // Comes after the loop over the rows, so the first preview already includes every binding.
    post_first_preview(dialog, scheduler, build);
    int const result = run_non_modal_dialog(*dialog);
    // The watched pointer is null if the parent took the dialog with it. The bindings then point
    // at destroyed widgets, so this must return before `build` is called; the caller sees the same
    // result as a cancel.
    if (!dialog) {
        return std::nullopt;
    }
    std::optional<FilterInvocation> chosen;
    if (result == QDialog::Accepted) {
        // Has to run before the delete, because it reads the widgets. Only the settings are kept,
        // so accepting with Preview off still returns the chosen filter.
        chosen = build().settings;
    }
    delete dialog.data();
    return chosen;
}

} // namespace velmor::ui
