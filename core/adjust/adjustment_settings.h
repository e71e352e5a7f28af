#pragma once

#include "core/adjust/curves.h"
#include "core/adjust/levels.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmor {

enum class AdjustmentKind : std::int32_t {
    levels = 0,
    curves = 1,
    hue_saturation = 2,
    color_balance = 3,
};

struct HueSaturationAdjustment {
    int hue_shift = 0;         // -180..180 degrees
    int saturation_delta = 0;  // -100..100 percent
    int lightness_delta = 0;   // -100..100 percent
    bool colorize = false;
    int colorize_hue = 0;          // 0..359 degrees
    int colorize_saturation = 25;  // 0..100 percent
    int colorize_lightness = 0;    // -100..100 percent

    friend bool operator==(HueSaturationAdjustment const&, HueSaturationAdjustment const&) = default;
};

// The settings of every kind travel together; only the part `kind` selects
// takes effect. Ranges are enforced where settings are written to a layer and
// where they are applied, not on assignment.
struct AdjustmentSettings {
    AdjustmentKind kind = AdjustmentKind::levels;
    LevelsAdjustment levels;
    CurvesAdjustment curves;
    HueSaturationAdjustment hue_saturation;
    int cyan_red = 0;      // -100..100
    int magenta_green = 0; // -100..100
    int yellow_blue = 0;   // -100..100

    friend bool operator==(AdjustmentSettings const&, AdjustmentSettings const&) = default;
};

// "levels", "curves", "hue_saturation", "color_balance"; "levels" for any other value.
char const* adjustment_kind_key(AdjustmentKind kind);
// English display name; "Adjustment" for values outside the enumeration.
char const* adjustment_display_name(AdjustmentKind kind);
// Exact, case-sensitive match of a type key.
std::optional<AdjustmentKind> adjustment_kind_from_key(std::string_view key);

} // namespace velmor
