/*
 * Converts between stress preset names and enum values. Every name the second function returns for
 * an enumerator is accepted by the first, so a preset survives a round trip through text.
 */
#include "ui/main_window/frame/stress_test.h"

namespace velmor::ui {

std::optional<StressPreset> stress_preset_from_string(QStringView text)
{
    // Lowercasing first lets the exact comparisons below accept "Huge" as "huge"; surrounding
    // blanks are kept, so " huge" matches nothing.
    QString const name = text.toString().toLower();
    if (name.isEmpty() || name == QLatin1String("quick")) {
        return StressPreset::quick;
    }
    if (name == QLatin1String("smoke")) {
        return StressPreset::smoke;
    }
    if (name == QLatin1String("small")) {
        return StressPreset::small;
    }
    if (name == QLatin1String("standard")) {
        return StressPreset::standard;
    }
    if (name == QLatin1String("huge")) {
        return StressPreset::huge;
    }
    return std::nullopt;
}

QString stress_preset_name(StressPreset preset)
{
    switch (preset) {
    case StressPreset::smoke:
        return QStringLiteral("smoke");
    case StressPreset::quick:
        return QStringLiteral("quick");
    case StressPreset::small:
        return QStringLiteral("small");
    case StressPreset::standard:
        return QStringLiteral("standard");
    case StressPreset::huge:
        return QStringLiteral("huge");
    }
    // Reached only by a value outside the enumerators, such as one cast from 7.
    return QStringLiteral("quick");
}

} // namespace velmor::ui
