#pragma once

#include "core/model/layer_style.h"

#include <span>
#include <string_view>

namespace velmor {

// One of the ready-made layer styles the style library starts with.
struct BuiltinStylePreset {
    char const* id;       // 36-character UUID text, unique in the table
    char const* name;     // English display name
    char const* category; // library folder: "Text", "Basics" or "Materials"
    int version;          // default style set that introduced the preset
};

// The 39 rows in table order, filled once on first use (any thread).
std::span<BuiltinStylePreset const> builtin_style_presets();

// Exact, case-sensitive match of the whole id; null when there is none.
BuiltinStylePreset const* find_builtin_style_preset(std::string_view id);

// A new, independent style built for the preset; a default LayerStyle for an
// unknown (or empty) id. Patterns are named by id and name only, never carried.
LayerStyle builtin_style_preset_style(std::string_view id);

} // namespace velmor
