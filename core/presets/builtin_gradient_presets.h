#pragma once

#include "core/paint/gradient_definition.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace velmor {

// One of the twenty gradients every gradient library starts with.
struct BuiltinGradientPreset {
    char const* id;       // fixed UUID text, also the library entry's id
    char const* name;     // English display name
    char const* category; // library folder
    std::int32_t version; // default-set version that introduced the preset
    GradientDefinition gradient;
};

// The twenty presets in four folders of five, built once on first use (any
// thread) and never changed.
std::span<BuiltinGradientPreset const> builtin_gradient_presets();

// Exact, case-sensitive match of the whole id; null when there is none.
BuiltinGradientPreset const* find_builtin_gradient_preset(std::string_view id);

} // namespace velmor
