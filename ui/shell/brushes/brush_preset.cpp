/*
 * Keeps the built-in brush presets in one constant list and looks them up by id.
 */
#include "ui/shell/brushes/brush_preset.h"


namespace velmor::ui {

std::vector<BrushPreset> const& builtin_brush_presets()
{
    // Built on the first call and kept until the program ends, so pointers from
    // find_builtin_brush_preset stay valid during normal running.
    static std::vector<BrushPreset> const presets{
        {QStringLiteral("round"), QStringLiteral("Round"), 24, 100, 0, false},
        {QStringLiteral("soft_round"), QStringLiteral("Soft Round"), 48, 100, 80, false},
        {QStringLiteral("airbrush"), QStringLiteral("Airbrush"), 64, 30, 100, true},
    };
    return presets;
}

BrushPreset const* find_builtin_brush_preset(QString const& id)
{
    for (BrushPreset const& preset : builtin_brush_presets()) {
        // The match is exact, including upper and lower case.
        if (preset.id == id) {
            return &preset;
        }
    }
    return nullptr;
}

} // namespace velmor::ui
