#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace velmor::ui {

enum class StressPreset : int {
    smoke = 0,
    quick = 1,
    small = 2,
    standard = 3,
    huge = 4,
};

struct StressTestOptions {
    StressPreset preset = StressPreset::quick;
    QString report_dir; // empty: no report is written
    bool from_command_line = false;
    bool interactive = false;
};

// "smoke", "quick" (also an empty text), "small", "standard" or "huge" in any
// case; anything else gives no preset.
std::optional<StressPreset> stress_preset_from_string(QStringView text);
QString stress_preset_name(StressPreset preset);

} // namespace velmor::ui
