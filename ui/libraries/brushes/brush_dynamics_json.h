#pragma once

#include "core/paint/brush_dynamics.h"

#include <QJsonObject>
#include <QString>

namespace velmor {
// The control sources of brush dynamics under the name the tip library uses.
using BrushControlSource = BrushDynamicsControl;
} // namespace velmor

namespace velmor::ui {

// The stored form of a tip's dynamics: a JSON object of the 25 persistent
// settings. Reading never fails: a missing, mistyped or out-of-range value
// takes its default or is clamped, and keys it does not know are ignored, so
// any sidecar yields a usable record. The stylus inputs and the stroke seed
// are not part of the form; reading leaves them at their defaults.
BrushDynamics brush_dynamics_from_json(QJsonObject const& object);

// All 25 keys, values exactly as held (no clamping); a control outside the
// known values is written "off".
QJsonObject brush_dynamics_to_json(BrushDynamics const& dynamics);

// True when the 25 persistent settings equal their defaults (doubles
// compared exactly); the stylus inputs and the seed are not compared.
bool brush_dynamics_is_default(BrushDynamics const& dynamics);

// True when the 25 persistent settings of both records are equal.
bool brush_dynamics_settings_equal(BrushDynamics const& a, BrushDynamics const& b);

// The control named by the exact token under `key`, or `fallback` when the key
// is missing, not a string or names no control.
BrushControlSource brush_dynamics_control_from_json(QJsonObject const& object, QString const& key,
    BrushControlSource fallback);

// "off", "fade", "penPressure", ... ; "off" for a value outside the enumeration.
QString brush_dynamics_control_token(BrushControlSource control);

} // namespace velmor::ui
