#pragma once

#include "core/paint/gradient_definition.h"
#include "core/paint/gradient_stops.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace velmor::ui {

class GradientLibrary;

// What an accepted gradient stops dialog hands back: either go back to the
// tool's own foreground-to-background pair, or these stops (sorted, at least
// two).
struct GradientStopsDialogResult {
    bool use_foreground_background = false;
    std::vector<GradientStop> stops;
};

// The "gradientStopsDialog": a bar editor over a table of the stops (location
// %, colour, alpha %), with Preset... (only with a library), Choose Color...,
// Add Stop, Remove Stop and Reset to FG/BG. `stops` are the tool's effective
// stops, shown as they are when `uses_foreground_background` is false. A row
// keeps its exact stop until one of its cells is edited, so OK on untouched
// custom stops gives them back unchanged. Runs without modality and returns
// when the dialog is finished: nothing when cancelled.
std::optional<GradientStopsDialogResult> request_gradient_stops_dialog(QWidget* parent,
    std::vector<GradientStop> const& stops, bool uses_foreground_background, QColor foreground, QColor background,
    GradientLibrary* library);

// A library gradient as the dialog's stops: 33 samples (65 for a noise
// gradient) from 0 to 1 with the gradient's colour and opacity; stops that
// stand for the foreground or background colour take the given ones.
std::vector<GradientStop> gradient_preset_stops(GradientDefinition definition, QColor foreground, QColor background);

// The style sheet of the options bar's gradient preview button: the stops
// (normalized) as a horizontal gradient, each alpha scaled by the opacity
// (percent, clamped to 0..100), positions mirrored when reversed.
QString gradient_preview_button_style(std::vector<GradientStop> const& stops, int opacity_percent, bool reverse);

} // namespace velmor::ui
