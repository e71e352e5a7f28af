#pragma once

#include "ui/libraries/brushes/brush_tip_entry.h"

#include <QByteArray>

namespace velmor::ui {

// The sidecar of a tip: name and spacing always; folder, base angle, base
// roundness and dynamics only when they differ from the defaults. Indented
// JSON with sorted keys.
QByteArray brush_tip_sidecar_bytes(BrushTipEntry const& entry);

// Reads a sidecar's settings into the entry (name, folder, spacing, base
// shape, dynamics). False when the bytes are not a JSON object: the entry then
// keeps what it had. Missing or mistyped keys keep their defaults; out-of-range
// values are clamped.
bool read_brush_tip_sidecar(QByteArray const& bytes, BrushTipEntry& entry);

double clamp_brush_tip_spacing(double spacing);
double clamp_brush_tip_base_angle(double degrees);
double clamp_brush_tip_base_roundness(double percent);

} // namespace velmor::ui
