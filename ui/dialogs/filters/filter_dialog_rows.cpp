/*
 * Turns a filter's catalogue entry into the plain rows from which a settings dialog is built. A
 * single loop over the catalogue's parameters fills each row in two forms: whole numbers for a
 * slider, and the unrounded default, limits and step for controls that need them. The small
 * helpers convert the value variant and the unit on the way.
 */
#include "ui/dialogs/filters/filter_dialog_rows.h"

#include "ui/dialogs/filters/filter_display_names.h"

#include <QCoreApplication>

#include <cmath>

namespace velmor::ui {

namespace {

int slider_rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// Bool and text defaults give 0 here; such rows carry their real default in `value`.
double default_as_number(FilterValue const& value)
{
    if (auto const* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (auto const* real = std::get_if<double>(&value)) {
        return *real;
    }
    return 0.0;
}

QString unit_suffix(FilterParameterUnit unit)
{
    switch (unit) {
    case FilterParameterUnit::percent:
        return QStringLiteral("%");
    case FilterParameterUnit::pixels:
        return QStringLiteral(" px");
    case FilterParameterUnit::degrees:
        return QStringLiteral(" deg");
    default:
        return {};
    }
}

// std::int64_t may be `long` on one platform and `long long` on another, so the cast names the
// variant's integer alternative explicitly. The other types pass through unchanged.
std::variant<long long, double, bool, std::string> row_value(FilterValue const& value)
{
    return std::visit(
        [](auto const& held) -> std::variant<long long, double, bool, std::string> {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::int64_t>) {
                return static_cast<long long>(held);
            } else {
                return held;
            }
        },
        value);
}

// The catalogue writes its labels with this disambiguation: a label such as
// "Levels" is worded apart from the adjustment of the same English name.
constexpr char parameter_label_disambiguation[] = "filter parameter";

} // namespace

FilterDialogSpec filter_dialog_spec_for(FilterDefinition const& definition)
{
    FilterDialogSpec dialog;
    dialog.id = QString::fromStdString(definition.id);
    dialog.title = filter_display_name(definition);
    dialog.version = definition.catalog.version;
    dialog.parameters.reserve(definition.catalog.parameters.size());
    for (FilterParameterSpec const& parameter : definition.catalog.parameters) {
        FilterDialogParameter row;
        row.label = QCoreApplication::translate("QObject", parameter.label.c_str(), parameter_label_disambiguation);
        row.object_name = QString::fromStdString(parameter.object_name);
        // Each end falls back on its own: with a slider minimum of 1, no slider maximum and an
        // exact maximum of 7.5, the row runs from 1 to 8. An end with neither limit becomes 0 or
        // 100.
        std::optional<double> const low = parameter.slider_minimum ? parameter.slider_minimum : parameter.minimum;
        std::optional<double> const high = parameter.slider_maximum ? parameter.slider_maximum : parameter.maximum;
        row.minimum = low ? slider_rounded(*low) : 0;
        row.maximum = high ? slider_rounded(*high) : 100;
        row.default_value = slider_rounded(default_as_number(parameter.default_value));
        row.suffix = unit_suffix(parameter.unit);
        row.key = parameter.key;
        // The dialog switches on this number, so the enum's numbering must stay in step with the
        // one listed at the field.
        row.type = static_cast<int>(parameter.type);
        row.value = row_value(parameter.default_value);
        // Left empty when the catalogue has no limit; the dialog's numeric controls then use the
        // rounded slider ends instead.
        row.exact_minimum = parameter.minimum;
        row.exact_maximum = parameter.maximum;
        row.step = parameter.step;
        row.choices = parameter.choices;
        row.role = static_cast<int>(parameter.role);
        dialog.parameters.push_back(std::move(row));
    }
    return dialog;
}

} // namespace velmor::ui
