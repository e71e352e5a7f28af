#pragma once

#include "filters/engine/filter_registry.h"
#include "filters/engine/filter_types.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace velmor::ui {

// What a filter dialog reports for a live preview, and what the final render
// is given. `preview` off asks the caller to show the unfiltered pixels.
struct FilterPreviewSettings {
    bool preview = true;
    FilterInvocation invocation;
};

// One parameter row of a filter's settings dialog. The integer range and
// default are the slider's (display range first, halves rounded away from
// zero); the exact range and step are the catalogue's own.
struct FilterDialogParameter {
    QString label;
    QString object_name;
    int minimum = 0;
    int maximum = 100;
    int default_value = 0;
    QString suffix;
    std::string key;
    int type = 0; // 0 integer, 1 real, 2 bool, 3 choice
    std::variant<long long, double, bool, std::string> value = 0LL;
    std::optional<double> exact_minimum;
    std::optional<double> exact_maximum;
    std::optional<double> step;
    std::vector<std::pair<std::string, std::string>> choices;
    int role = 0;
};

// What the settings dialog of one filter shows: its title and one row per
// parameter, read from the filter's catalogue entry.
struct FilterDialogSpec {
    QString id;
    QString title;
    std::vector<FilterDialogParameter> parameters;
    int version = 1;
};

FilterDialogSpec filter_dialog_spec_for(FilterDefinition const& definition);

} // namespace velmor::ui
