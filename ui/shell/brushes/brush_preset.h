#pragma once

#include <QString>

#include <vector>

namespace velmor::ui {

// A built-in brush preset: what the window applies to a canvas's brush.
struct BrushPreset {
    QString id;
    QString name;
    int size = 24;          // pixels
    int opacity = 100;      // percent
    int softness = 0;       // percent
    bool build_up = false;  // airbrush-style build-up while the pointer rests
};

// The presets the program ships, "round" first.
std::vector<BrushPreset> const& builtin_brush_presets();
// The preset with that id, or null.
BrushPreset const* find_builtin_brush_preset(QString const& id);

} // namespace velmor::ui
