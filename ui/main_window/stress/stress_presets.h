#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace velmor::ui {

// The canvas sizes of the profiling stress test; Quick is the default, Smoke
// is the command line's short check.
enum class StressPreset : int {
    Smoke = 0,
    Quick = 1,
    Small = 2,
    Standard = 3,
    Huge = 4,
};

struct StressTestOptions {
    StressPreset preset = StressPreset::Quick;
    QString report_dir; // empty: the default report folder
    bool interactive = false;
    // Set only by the command-line start; the run itself does not look at it
    // (the window uses it to keep modal boxes away from an unattended run).
    bool from_command_line = false;
};

// The text lower-cased, not trimmed: an empty text is Quick, "smoke",
// "quick", "small", "standard" and "huge" their preset, anything else none.
std::optional<StressPreset> stress_preset_from_string(QStringView text);
// "smoke" ... "huge"; a value outside the presets gives "quick".
QString stress_preset_token(StressPreset preset);
// 512, 1024, 2048, 4096 or 8192; a value outside the presets gives 1024.
int stress_preset_canvas_size(StressPreset preset);

} // namespace velmor::ui
