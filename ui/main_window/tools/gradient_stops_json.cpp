/*
 * Writes gradient stops as a compact JSON array and reads them back, one object per stop with a
 * location from 0 to 1 and four channels from 0 to 255. Reading is strict about structure but
 * lenient about range: a wrong shape rejects the whole text, while numbers out of range are
 * clamped. Both directions pass the stops through normalized_gradient_stops.
 */
#include "ui/main_window/tools/gradient_stops_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace velmor::ui {

namespace {

// Clamps before narrowing, so 300 gives 255 and -5 gives 0 instead of wrapping round.
std::uint8_t channel_from_json(QJsonValue const& value)
{
    // A number with a fraction reads as 0, as the toolkit reads integers.
    return static_cast<std::uint8_t>(std::clamp(value.toInt(), 0, 255));
}

} // namespace

QByteArray gradient_stops_to_json(std::vector<GradientStop> const& stops)
{
    QJsonArray array;
    for (GradientStop const& stop : normalized_gradient_stops(stops)) {
        QJsonObject object;
        object.insert(QStringLiteral("location"), std::clamp(static_cast<double>(stop.location), 0.0, 1.0));
        object.insert(QStringLiteral("r"), int(stop.color.r));
        object.insert(QStringLiteral("g"), int(stop.color.g));
        object.insert(QStringLiteral("b"), int(stop.color.b));
        object.insert(QStringLiteral("a"), int(stop.color.a));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<GradientStop>> gradient_stops_from_json(QByteArray const& json)
{
    QJsonParseError error{};
    QJsonDocument const document = QJsonDocument::fromJson(json, &error);
    // Valid JSON with an object at the top level is refused as well.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    static char const* const members[] = {"location", "r", "g", "b", "a"};
    std::vector<GradientStop> stops;
    for (QJsonValue const& element : document.array()) {
        if (!element.isObject()) {
            return std::nullopt;
        }
        QJsonObject const object = element.toObject();
        for (char const* member : members) {
            // A missing member reads as undefined, which is not a number, so this one test covers
            // both absent and wrongly typed members.
            if (!object.value(QLatin1String(member)).isDouble()) {
                return std::nullopt;
            }
        }
        GradientStop stop;
        stop.location = std::clamp(static_cast<float>(object.value(QLatin1String("location")).toDouble()), 0.0f, 1.0f);
        stop.color.r = channel_from_json(object.value(QLatin1String("r")));
        stop.color.g = channel_from_json(object.value(QLatin1String("g")));
        stop.color.b = channel_from_json(object.value(QLatin1String("b")));
        stop.color.a = channel_from_json(object.value(QLatin1String("a")));
        stops.push_back(stop);
    }
    // Counts the stops as read, before normalizing, so an empty array or a single stop is
    // rejected.
    if (stops.size() < 2) {
        return std::nullopt;
    }
    return normalized_gradient_stops(stops);
}

} // namespace velmor::ui
