/*
 * Converts brush dynamics to and from their stored JSON object and compares records by their
 * persistent settings. Reading sends each key through a small reader that checks the type, falls
 * back to a default and clamps to a range, with control sources also narrowed to those their
 * channel may use. Writing does none of this, so an odd value is corrected when it is next read.
 * The reader, the writer and the comparison each list the settings separately, and a new setting
 * has to be added to all three.
 */
#include "ui/libraries/brushes/brush_dynamics_json.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace velmor::ui {
namespace {

using Control = BrushControlSource;

// Which sources a channel may use. Direction only turns a dab, and the
// global pen setting has no meaning for angle, scatter or count.
enum class ChannelKind { scaled, angle, placement };

// Replaces a source the channel cannot use with that channel's neutral choice. A stored direction
// becomes global for size, stays as it is for angle and becomes off for scatter; a stored global
// becomes off for both angle and scatter.
Control restrict_control(Control control, ChannelKind kind)
{
    switch (kind) {
    case ChannelKind::scaled:
        if (control == Control::initial_direction || control == Control::direction) {
            return Control::global;
        }
        return control;
    case ChannelKind::angle:
        return control == Control::global ? Control::off : control;
    case ChannelKind::placement:
        if (control == Control::initial_direction || control == Control::direction || control == Control::global) {
            return Control::off;
        }
        return control;
    }
    return control;
}

// A missing key or a value that is not a number gives the fallback, while a number outside the
// range moves to the nearest limit: with limits 0 and 1, 1.7 reads as 1.0 and -0.2 as 0.0.
double read_fraction(QJsonObject const& object, char const* key, double fallback, double low, double high)
{
    QJsonValue const value = object.value(QLatin1String(key));
    double const number = value.isDouble() ? value.toDouble() : fallback;
    // std::clamp would pass NaN through, because every comparison with it is false.
    if (std::isnan(number)) {
        return fallback;
    }
    return std::clamp(number, low, high);
}

// Whole numbers only: 2.5, "3" and values past the int range keep the default.
int read_count(QJsonObject const& object, char const* key, int fallback, int low, int high)
{
    QJsonValue const value = object.value(QLatin1String(key));
    int number = fallback;
    if (value.isDouble()) {
        double const d = value.toDouble();
        // The range is tested before the cast because converting a double beyond the int range is
        // undefined behaviour. NaN fails the equality and infinity fails a range test, so both
        // keep the fallback.
        if (d == std::floor(d) && d >= double(std::numeric_limits<int>::min())
            && d <= double(std::numeric_limits<int>::max())) {
            number = int(d);
        }
    }
    // Whole numbers that fit an int are clamped, not rejected: with limits 1 and 16, a stored 40
    // reads as 16 and a 0 as 1.
    return std::clamp(number, low, high);
}

// Only a JSON true sets the flag; a missing key, the number 1 or the text "true" reads as false.
bool read_flag(QJsonObject const& object, char const* key)
{
    QJsonValue const value = object.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

Control read_control(QJsonObject const& object, char const* key, Control fallback, ChannelKind kind)
{
    // The restriction comes after the token lookup, so it applies to the fallback as well as to a
    // stored source.
    return restrict_control(brush_dynamics_control_from_json(object, QLatin1String(key), fallback), kind);
}

// The one list of fields that count for equality; a setting left out here could differ without
// either comparison noticing. The tuple holds references into d, so it must not outlive the
// record.
auto persistent_settings(BrushDynamics const& d)
{
    return std::tie(d.size_jitter, d.minimum_diameter, d.size_control, d.size_fade_steps, d.angle_jitter,
        d.angle_control, d.angle_fade_steps, d.roundness_jitter, d.minimum_roundness, d.roundness_control,
        d.roundness_fade_steps, d.flip_x_jitter, d.flip_y_jitter, d.scatter, d.scatter_both_axes, d.scatter_control,
        d.scatter_fade_steps, d.count, d.count_jitter, d.count_control, d.count_fade_steps, d.opacity_jitter,
        d.minimum_opacity, d.opacity_control, d.opacity_fade_steps);
}

// Same upper limit as the fade step fields of the panel, so that a stored step count can be shown
// unchanged.
constexpr int max_fade_steps = 9999;

} // namespace

BrushControlSource brush_dynamics_control_from_json(QJsonObject const& object, QString const& key,
    BrushControlSource fallback)
{
    // A missing or non-string value becomes an empty text here, so it takes the same path as an
    // unknown token.
    QString const text = object.value(key).toString();
    if (auto control = velmor::brush_dynamics_control_from_token(text.toStdString())) {
        return *control;
    }
    return fallback;
}

QString brush_dynamics_control_token(BrushControlSource control)
{
    return QString::fromLatin1(velmor::brush_dynamics_control_token(control));
}

BrushDynamics brush_dynamics_from_json(QJsonObject const& object)
{
    BrushDynamics d;
    if (object.isEmpty()) {
        return d;
    }
    BrushDynamics const defaults;
    d.size_jitter = read_fraction(object, "sizeJitter", defaults.size_jitter, 0.0, 1.0);
    d.minimum_diameter = read_fraction(object, "minimumDiameter", defaults.minimum_diameter, 0.0, 1.0);
    // When other keys are present but a control key is missing, the source named in the call is
    // used rather than the one in defaults: global for size, roundness and opacity, off for angle,
    // scatter and count.
    d.size_control = read_control(object, "sizeControl", Control::global, ChannelKind::scaled);
    d.size_fade_steps = read_count(object, "sizeFadeSteps", defaults.size_fade_steps, 1, max_fade_steps);
    d.angle_jitter = read_fraction(object, "angleJitter", defaults.angle_jitter, 0.0, 1.0);
    d.angle_control = read_control(object, "angleControl", Control::off, ChannelKind::angle);
    d.angle_fade_steps = read_count(object, "angleFadeSteps", defaults.angle_fade_steps, 1, max_fade_steps);
    d.roundness_jitter = read_fraction(object, "roundnessJitter", defaults.roundness_jitter, 0.0, 1.0);
    d.minimum_roundness = read_fraction(object, "minimumRoundness", defaults.minimum_roundness, 0.0, 1.0);
    d.roundness_control = read_control(object, "roundnessControl", Control::global, ChannelKind::scaled);
    d.roundness_fade_steps = read_count(object, "roundnessFadeSteps", defaults.roundness_fade_steps, 1, max_fade_steps);
    d.flip_x_jitter = read_flag(object, "flipXJitter");
    d.flip_y_jitter = read_flag(object, "flipYJitter");
    // Scatter is the one fraction that may exceed 1; its limit of 10.0 is the 1000% that the
    // panel's scatter field ends at.
    d.scatter = read_fraction(object, "scatter", defaults.scatter, 0.0, 10.0);
    d.scatter_both_axes = read_flag(object, "scatterBothAxes");
    d.scatter_control = read_control(object, "scatterControl", Control::off, ChannelKind::placement);
    d.scatter_fade_steps = read_count(object, "scatterFadeSteps", defaults.scatter_fade_steps, 1, max_fade_steps);
    d.count = read_count(object, "count", defaults.count, 1, 16);
    d.count_jitter = read_fraction(object, "countJitter", defaults.count_jitter, 0.0, 1.0);
    d.count_control = read_control(object, "countControl", Control::off, ChannelKind::placement);
    d.count_fade_steps = read_count(object, "countFadeSteps", defaults.count_fade_steps, 1, max_fade_steps);
    d.opacity_jitter = read_fraction(object, "opacityJitter", defaults.opacity_jitter, 0.0, 1.0);
    d.minimum_opacity = read_fraction(object, "minimumOpacity", defaults.minimum_opacity, 0.0, 1.0);
    d.opacity_control = read_control(object, "opacityControl", Control::global, ChannelKind::scaled);
    d.opacity_fade_steps = read_count(object, "opacityFadeSteps", defaults.opacity_fade_steps, 1, max_fade_steps);
    return d;
}

// A round trip can change a record that holds values out of range: a scatter of 12.0 is written as
// 12 and read back as 10.0, and a size control of direction comes back as global.
QJsonObject brush_dynamics_to_json(BrushDynamics const& d)
{
    QJsonObject o;
    // Qualified with ui because namespace velmor has a function of the same name, which
    // argument-dependent lookup could bring in as well.
    auto control = [](Control c) { return ui::brush_dynamics_control_token(c); };
    o.insert(QStringLiteral("sizeJitter"), d.size_jitter);
    o.insert(QStringLiteral("minimumDiameter"), d.minimum_diameter);
    o.insert(QStringLiteral("sizeControl"), control(d.size_control));
    o.insert(QStringLiteral("sizeFadeSteps"), d.size_fade_steps);
    o.insert(QStringLiteral("angleJitter"), d.angle_jitter);
    o.insert(QStringLiteral("angleControl"), control(d.angle_control));
    o.insert(QStringLiteral("angleFadeSteps"), d.angle_fade_steps);
    o.insert(QStringLiteral("roundnessJitter"), d.roundness_jitter);
    o.insert(QStringLiteral("minimumRoundness"), d.minimum_roundness);
    o.insert(QStringLiteral("roundnessControl"), control(d.roundness_control));
    o.insert(QStringLiteral("roundnessFadeSteps"), d.roundness_fade_steps);
    o.insert(QStringLiteral("flipXJitter"), d.flip_x_jitter);
    o.insert(QStringLiteral("flipYJitter"), d.flip_y_jitter);
    o.insert(QStringLiteral("scatter"), d.scatter);
    o.insert(QStringLiteral("scatterBothAxes"), d.scatter_both_axes);
    o.insert(QStringLiteral("scatterControl"), control(d.scatter_control));
    o.insert(QStringLiteral("scatterFadeSteps"), d.scatter_fade_steps);
    o.insert(QStringLiteral("count"), d.count);
    o.insert(QStringLiteral("countJitter"), d.count_jitter);
    o.insert(QStringLiteral("countControl"), control(d.count_control));
    o.insert(QStringLiteral("countFadeSteps"), d.count_fade_steps);
    o.insert(QStringLiteral("opacityJitter"), d.opacity_jitter);
    o.insert(QStringLiteral("minimumOpacity"), d.minimum_opacity);
    o.insert(QStringLiteral("opacityControl"), control(d.opacity_control));
    o.insert(QStringLiteral("opacityFadeSteps"), d.opacity_fade_steps);
    return o;
}

bool brush_dynamics_settings_equal(BrushDynamics const& a, BrushDynamics const& b)
{
    // Doubles are compared without tolerance, so 0.1 + 0.2 differs from 0.3, and a record holding
    // NaN is not even equal to itself.
    return persistent_settings(a) == persistent_settings(b);
}

bool brush_dynamics_is_default(BrushDynamics const& dynamics)
{
    return brush_dynamics_settings_equal(dynamics, BrushDynamics{});
}

} // namespace velmor::ui
