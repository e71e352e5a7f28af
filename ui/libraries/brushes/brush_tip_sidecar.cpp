/*
 * Turns a tip entry's settings into JSON bytes and back. The writer leaves out optional settings
 * that hold their default, and the reader fills in the same defaults, so the two sets of values
 * must stay equal. The clamp functions hold the allowed ranges and the value used for NaN.
 */
#include "ui/libraries/brushes/brush_tip_sidecar.h"

#include "ui/libraries/brushes/brush_dynamics_json.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

// NaN cannot come from JSON, but callers pass doubles of their own.
double clamp_finite(double value, double low, double high, double fallback)
{
    // Tested first because std::clamp would hand NaN straight back. Infinities need no test: they
    // end up at the nearer bound.
    if (std::isnan(value)) {
        return fallback;
    }
    return std::clamp(value, low, high);
}

double number_or(QJsonObject const& object, char const* key, double fallback)
{
    QJsonValue const value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

} // namespace

// For example 0 becomes 0.01, 25 becomes 10 and NaN becomes 0.25.
double clamp_brush_tip_spacing(double spacing)
{
    return clamp_finite(spacing, 0.01, 10.0, 0.25);
}

double clamp_brush_tip_base_angle(double degrees)
{
    return clamp_finite(degrees, -180.0, 360.0, 0.0);
}

double clamp_brush_tip_base_roundness(double percent)
{
    return clamp_finite(percent, 1.0, 100.0, 100.0);
}

QByteArray brush_tip_sidecar_bytes(BrushTipEntry const& entry)
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), entry.name);
    object.insert(QStringLiteral("spacing"), clamp_brush_tip_spacing(entry.spacing));
    // Trimmed before the test, so a folder of blanks counts as none and gets no key. The reader
    // trims too.
    QString const folder = entry.folder.trimmed();
    if (!folder.isEmpty()) {
        object.insert(QStringLiteral("folder"), folder);
    }
    if (entry.base_angle_degrees != 0.0) {
        object.insert(QStringLiteral("baseAngle"), entry.base_angle_degrees);
    }
    if (entry.base_roundness != 100.0) {
        object.insert(QStringLiteral("baseRoundness"), entry.base_roundness);
    }
    if (!brush_dynamics_is_default(entry.dynamics)) {
        object.insert(QStringLiteral("dynamics"), brush_dynamics_to_json(entry.dynamics));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool read_brush_tip_sidecar(QByteArray const& bytes, BrushTipEntry& entry)
{
    QJsonParseError error;
    QJsonDocument const document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return false;
    }
    QJsonObject const object = document.object();
    QString const name = object.value(QStringLiteral("name")).toString();
    // The id is not part of the sidecar, so the caller must set entry.id beforehand for a nameless
    // tip to get a name.
    entry.name = name.isEmpty() ? entry.id : name;
    entry.spacing = clamp_brush_tip_spacing(number_or(object, "spacing", 0.25));
    entry.folder = object.value(QStringLiteral("folder")).toString().trimmed();
    entry.base_angle_degrees = clamp_brush_tip_base_angle(number_or(object, "baseAngle", 0.0));
    entry.base_roundness = clamp_brush_tip_base_roundness(number_or(object, "baseRoundness", 100.0));
    // A missing or mistyped value gives an empty object here, so the entry's earlier dynamics are
    // replaced, not kept.
    entry.dynamics = brush_dynamics_from_json(object.value(QStringLiteral("dynamics")).toObject());
    return true;
}

} // namespace velmor::ui
