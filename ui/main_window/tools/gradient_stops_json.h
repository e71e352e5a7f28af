#pragma once

#include "core/paint/gradient_stops.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace velmor::ui {

// The stored stop list of the gradient tool: compact JSON, one object a stop
// with "location", "r", "g", "b" and "a", normalized (clamped and sorted) first.
QByteArray gradient_stops_to_json(std::vector<GradientStop> const& stops);
// None for text that is not a JSON array, for an element that is not an
// object with five numeric members, or for fewer than two stops; otherwise
// the stops clamped (location 0..1, channels 0..255) and normalized.
std::optional<std::vector<GradientStop>> gradient_stops_from_json(QByteArray const& json);

} // namespace velmor::ui
