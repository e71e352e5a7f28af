#pragma once

#include <QString>

#include <span>

namespace velmor::ui {

// One of the built-in brushes the options bar offers.
struct BrushPreset {
    QString id;   // stable, lower case, matched exactly
    QString name; // English; the translation source
    int size = 0;     // pixels
    int opacity = 0;  // percent
    int softness = 0; // percent
    bool build_up = false;
};

// The six presets, in their fixed order; the rows live for the whole run.
std::span<BrushPreset const> builtin_brush_presets();

// The preset with exactly this id (case-sensitive), or null.
BrushPreset const* find_brush_preset(QString const& id);

// The translated name of a built-in preset; any other preset's stored name.
QString brush_preset_display_name(BrushPreset const& preset);

// "builtin.round": the plain round brush. It has no file and no library entry,
// so every user of tip ids checks for it before asking the library.
QString const& builtin_round_brush_tip_id();

} // namespace velmor::ui
