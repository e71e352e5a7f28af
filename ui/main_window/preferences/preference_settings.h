#pragma once

#include "ui/canvas/guides/view_aid_settings.h"
#include "ui/canvas/input/pen_input.h"

#include <QSettings>

namespace velmor::ui {

class CanvasWidget;

// The "view/" keys of the canvas aids, with their defaults and clamps:
// spacing 1..320000 (1/32 pixel), subdivisions 1..64, a style above 0 is 1,
// an invalid colour is the default.
ViewAidSettings read_view_aid_settings(QSettings& settings);
int read_grid_spacing32(QSettings& settings);
void write_view_aid_settings(QSettings& settings, ViewAidSettings const& aids, int grid_spacing32);

// The "input/pen/" keys and "input/wheelZooms": percentages held to 1..100,
// a missing upper button falls back to the former "barrelButtonPans" flag.
PenInputSettings read_pen_input_settings(QSettings& settings);
bool read_wheel_zooms(QSettings& settings);
void write_pen_input_settings(QSettings& settings, PenInputSettings const& pen, bool wheel_zooms);

// Every aid of the record on the canvas (the grid spacing is the document's).
void apply_view_aids(CanvasWidget& canvas, ViewAidSettings const& aids);

} // namespace velmor::ui
