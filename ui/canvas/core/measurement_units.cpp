/*
 * Converts lengths between pixels and display units, names those units, and does the rectangle and
 * region arithmetic for rulers and selection outlines. Physical units go through inches, using the
 * document's resolution, while percentages are relative to a reference length. The functions keep
 * no state.
 */
#include "ui/canvas/core/measurement_units.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Turns values outside the enumeration into Pixels, so the switches below need no default case. A
// new unit has to widen this range, or it will be read as Pixels.
MeasurementUnit known(MeasurementUnit unit)
{
    auto const value = static_cast<std::int32_t>(unit);
    return value >= 1 && value <= 5 ? unit : MeasurementUnit::Pixels;
}

} // namespace

QString measurement_unit_name(MeasurementUnit unit)
{
    switch (known(unit)) {
    case MeasurementUnit::Inches:
        return QObject::tr("Inches");
    case MeasurementUnit::Centimeters:
        return QObject::tr("Centimeters");
    case MeasurementUnit::Millimeters:
        return QObject::tr("Millimeters");
    case MeasurementUnit::Points:
        return QObject::tr("Points");
    case MeasurementUnit::Percent:
        return QObject::tr("Percent");
    case MeasurementUnit::Pixels:
        break;
    }
    return QObject::tr("Pixels");
}

QString measurement_unit_suffix(MeasurementUnit unit)
{
    switch (known(unit)) {
    case MeasurementUnit::Inches:
        return QObject::tr("in");
    case MeasurementUnit::Centimeters:
        return QObject::tr("cm");
    case MeasurementUnit::Millimeters:
        return QObject::tr("mm");
    case MeasurementUnit::Points:
        return QObject::tr("pt");
    case MeasurementUnit::Percent:
        return QStringLiteral("%");
    case MeasurementUnit::Pixels:
        break;
    }
    return QObject::tr("px");
}

// These strings are what measurement_unit_from_settings_token matches against, so they must stay
// lower case, unique and untranslated.
QString measurement_unit_settings_token(MeasurementUnit unit)
{
    switch (known(unit)) {
    case MeasurementUnit::Inches:
        return QStringLiteral("in");
    case MeasurementUnit::Centimeters:
        return QStringLiteral("cm");
    case MeasurementUnit::Millimeters:
        return QStringLiteral("mm");
    case MeasurementUnit::Points:
        return QStringLiteral("pt");
    case MeasurementUnit::Percent:
        return QStringLiteral("percent");
    case MeasurementUnit::Pixels:
        break;
    }
    return QStringLiteral("px");
}

MeasurementUnit measurement_unit_from_settings_token(QString const& token, MeasurementUnit fallback)
{
    QString const key = token.trimmed().toLower();
    // Tries each unit from Pixels to Percent; the upper bound must follow the enumeration.
    for (int value = 0; value <= 5; ++value) {
        auto const unit = static_cast<MeasurementUnit>(value);
        if (key == measurement_unit_settings_token(unit)) {
            return unit;
        }
    }
    return fallback;
}

bool measurement_unit_is_physical(MeasurementUnit unit)
{
    return unit == MeasurementUnit::Inches || unit == MeasurementUnit::Centimeters
        || unit == MeasurementUnit::Millimeters || unit == MeasurementUnit::Points;
}

double measurement_units_per_inch(MeasurementUnit unit)
{
    switch (unit) {
    case MeasurementUnit::Centimeters:
        return 2.54;
    case MeasurementUnit::Millimeters:
        return 25.4;
    case MeasurementUnit::Points:
        return 72.0;
    // Inches land here rightly with 1, together with Pixels and Percent, for which the result is
    // not a real conversion.
    default:
        return 1.0;
    }
}

int measurement_unit_decimals(MeasurementUnit unit)
{
    switch (unit) {
    case MeasurementUnit::Pixels:
        return 0;
    case MeasurementUnit::Inches:
        return 3;
    case MeasurementUnit::Millimeters:
        return 1;
    default:
        return 2;
    }
}

double sanitized_document_ppi(double ppi)
{
    // NaN, infinity, zero and negative values all take the fallback, so divisions by the result
    // are well defined.
    return std::isfinite(ppi) && ppi > 0.0 ? ppi : 300.0;
}

double pixels_to_measurement_unit(double pixels, MeasurementUnit unit, double ppi, double reference_pixels)
{
    if (unit == MeasurementUnit::Pixels) {
        return pixels;
    }
    if (unit == MeasurementUnit::Percent) {
        return reference_pixels > 0.0 ? pixels / reference_pixels * 100.0 : 100.0;
    }
    // At 300 ppi, 600 pixels are 2 inches, or 5.08 centimeters. The result is not rounded.
    return pixels / sanitized_document_ppi(ppi) * measurement_units_per_inch(unit);
}

double measurement_unit_to_pixels(double value, MeasurementUnit unit, double ppi, double reference_pixels)
{
    if (unit == MeasurementUnit::Pixels) {
        return value;
    }
    if (unit == MeasurementUnit::Percent) {
        return reference_pixels > 0.0 ? value / 100.0 * reference_pixels : value;
    }
    // The inverse of the conversion above: 5.08 centimeters at 300 ppi give 600 pixels again.
    return value * sanitized_document_ppi(ppi) / measurement_units_per_inch(unit);
}

std::pair<double, int> ruler_tick_steps(MeasurementUnit unit, double pixels_per_unit, double minimum_spacing)
{
    if (!std::isfinite(pixels_per_unit) || pixels_per_unit <= 0.0) {
        return {1.0, 5};
    }
    // The shortest allowed step, in units. A spacing of 60 at 100 pixels per inch needs 0.6 inch,
    // so 0.5 is passed over and the step is 1 inch with four ticks.
    double const smallest = std::max(minimum_spacing, 1.0) / pixels_per_unit;
    // Pixel steps start at 1, as a ruler has no use for parts of a pixel; other units may go down
    // to a thousandth.
    double base = unit == MeasurementUnit::Pixels ? 1.0 : 0.001;
    for (int decade = 0; decade < 64; ++decade, base *= 10.0) {
        for (int multiple : {1, 2, 5}) {
            double const step = base * multiple;
            if (step < smallest) {
                continue;
            }
            if (unit == MeasurementUnit::Pixels) {
                // Ticks stay at least one pixel apart: a step of 1 has one division, 2 has two,
                // and from 5 upwards there are five.
                return {step, static_cast<int>(std::clamp(step, 1.0, 5.0))};
            }
            // Quarter inches read naturally on a ruler; 0.2 or 0.5 do not split in four.
            if (unit == MeasurementUnit::Inches && multiple == 1 && step <= 10.0) {
                return {step, 4};
            }
            return {step, 5};
        }
    }
    return {base, 5};
}

QRect to_qrect(Rect rect)
{
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

Rect to_core_rect(QRect rect)
{
    QRect const r = rect.normalized();
    // QRect's right and bottom are the last pixels inside, hence the 1 added: left 2 and right 5
    // make a width of 4.
    return Rect{r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1};
}

QRegion expanded_region(QRegion const& region, int radius, QRect clip)
{
    if (radius < 1 || region.isEmpty()) {
        return region.intersected(clip);
    }
    // The cap bounds the number of region unions in the loops below.
    radius = std::min(radius, 250);
    // Growing in x and then in y gives the same square as every (dx, dy)
    // offset, in 2 (2r + 1) unions instead of (2r + 1) squared.
    QRegion wide;
    for (int dx = -radius; dx <= radius; ++dx) {
        wide += region.translated(dx, 0);
    }
    QRegion grown;
    for (int dy = -radius; dy <= radius; ++dy) {
        grown += wide.translated(0, dy);
    }
    // Clipping comes last, so parts of the region just outside the clip can still grow into it.
    return grown.intersected(clip);
}

QRegion selection_outline_region(QRegion const& region, int width, QRect clip)
{
    if (region.isEmpty()) {
        return {};
    }
    // Each difference keeps the pixels whose neighbour on one side is outside the region. For a 3
    // by 3 square the four together give the 8 border pixels and leave out the centre.
    QRegion const edge = region.subtracted(region.translated(1, 0)) + region.subtracted(region.translated(-1, 0))
        + region.subtracted(region.translated(0, 1)) + region.subtracted(region.translated(0, -1));
    // The edge grows on both sides, so the drawn width is odd: 1 stays 1, while 2 and 3 both use
    // radius 1 and give 3.
    return expanded_region(edge, std::max(width / 2, 0), clip);
}

} // namespace velmor::ui
