#pragma once

#include "core/pixels/rect.h"

#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <utility>

namespace velmor::ui {

// The unit lengths are shown in: rulers, size dialogs, the info read-out.
enum class MeasurementUnit : std::int32_t {
    Pixels = 0,
    Inches = 1,
    Centimeters = 2,
    Millimeters = 3,
    Points = 4,
    Percent = 5,
};

// Translated display name and suffix; the settings token is never translated.
// Values outside the enumeration read as Pixels.
QString measurement_unit_name(MeasurementUnit unit);
QString measurement_unit_suffix(MeasurementUnit unit);
QString measurement_unit_settings_token(MeasurementUnit unit);
// Trimmed and case-insensitive; an unknown token gives `fallback`.
MeasurementUnit measurement_unit_from_settings_token(QString const& token, MeasurementUnit fallback);

bool measurement_unit_is_physical(MeasurementUnit unit);
// 1 for the units that are not physical.
double measurement_units_per_inch(MeasurementUnit unit);
int measurement_unit_decimals(MeasurementUnit unit);
// A resolution that is not a finite positive number counts as 300 ppi.
double sanitized_document_ppi(double ppi);

// `reference_pixels` is the length that 100 % stands for; without a positive
// reference a percentage is 100 % one way and unchanged the other.
double pixels_to_measurement_unit(double pixels, MeasurementUnit unit, double ppi, double reference_pixels);
double measurement_unit_to_pixels(double value, MeasurementUnit unit, double ppi, double reference_pixels);

// The labelled ruler step (in units, from the 1-2-5 sequence) whose length on
// screen first reaches `minimum_spacing`, and how many ticks divide it.
std::pair<double, int> ruler_tick_steps(MeasurementUnit unit, double pixels_per_unit, double minimum_spacing);

QRect to_qrect(Rect rect);
// Normalizes first, so the width and height are never negative.
Rect to_core_rect(QRect rect);

// The region grown by a square of `radius` (capped at 250), clipped.
QRegion expanded_region(QRegion const& region, int radius, QRect clip);
// The region's one-pixel inner edge grown to about `width` pixels, clipped.
QRegion selection_outline_region(QRegion const& region, int width, QRect clip);

} // namespace velmor::ui
