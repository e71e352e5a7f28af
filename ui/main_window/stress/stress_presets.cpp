/*
 * Turns stress presets into text tokens and canvas sizes, and text back into presets, with one
 * constant table behind all the lookups. Text that matches no row gives no preset, while an enum
 * value without a row falls back to Quick's token and size.
 */
#include "ui/main_window/stress/stress_presets.h"

#include <array>

namespace velmor::ui {

namespace {

struct StressPresetRow {
    StressPreset preset;
    char const* token;
    int canvas_size;
};

constexpr std::array<StressPresetRow, 5> stress_preset_rows = {{
    {StressPreset::Smoke, "smoke", 512},
    {StressPreset::Quick, "quick", 1024},
    {StressPreset::Small, "small", 2048},
    {StressPreset::Standard, "standard", 4096},
    {StressPreset::Huge, "huge", 8192},
}};

StressPresetRow const* stress_preset_row(StressPreset preset)
{
    for (StressPresetRow const& row : stress_preset_rows) {
        if (row.preset == preset) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::optional<StressPreset> stress_preset_from_string(QStringView text)
{
    // The tokens in the table are lower case, so lower-casing the input alone makes the match
    // ignore case: "HUGE" gives Huge.
    QString const name = text.toString().toLower();
    if (name.isEmpty()) {
        return StressPreset::Quick;
    }
    for (StressPresetRow const& row : stress_preset_rows) {
        if (name == QLatin1String(row.token)) {
            return row.preset;
        }
    }
    return std::nullopt;
}

QString stress_preset_token(StressPreset preset)
{
    StressPresetRow const* row = stress_preset_row(preset);
    return QString::fromLatin1(row != nullptr ? row->token : "quick");
}

int stress_preset_canvas_size(StressPreset preset)
{
    StressPresetRow const* row = stress_preset_row(preset);
    // Repeats the size from Quick's row, so a change to that row has to be made here too.
    return row != nullptr ? row->canvas_size : 1024;
}

} // namespace velmor::ui
