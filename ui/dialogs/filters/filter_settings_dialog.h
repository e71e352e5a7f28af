#pragma once

#include "ui/dialogs/filters/filter_dialog_rows.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace velmor::ui {

// The invocation key a row's control writes: its `key`, or else the object
// name without a leading "filter", each capital made "_" plus its lower case
// ("filterFocusHalfWidth" gives "focus_half_width").
std::string filter_binding_key(FilterDialogParameter const& parameter);

// The one settings dialog of every filter ("velmorFilterDialog"): a Preview
// check box, one control row per parameter, OK, Cancel and Reset. Changes
// reach `on_preview` 33 ms after the last one; the Preview switch, Reset and
// the first showing send at once. OK returns the invocation the controls
// describe (parameters without a control and the colours kept from
// `initial`); Cancel or closing returns nothing. While `preview_rendering`
// (may be empty) answers true for longer than a moment, the dialog shows
// that its preview is still being computed.
std::optional<FilterInvocation> request_filter_settings(QWidget* parent, FilterDialogSpec const& spec,
    std::function<void(FilterPreviewSettings)> const& on_preview, FilterInvocation initial,
    std::function<bool()> preview_rendering = {});

} // namespace velmor::ui
