#pragma once

#include "ui/main_window/stress/stress_report.h"

#include <array>
#include <optional>
#include <string_view>

namespace velmor::ui {

// One row of the stress script: what the reports name the step by and the
// share of the canvas it processes (negative: no area).
struct StressStepDefinition {
    char const* id;
    char const* label;
    char const* category;
    double area_factor;
};

inline constexpr int kTotalStepCount = 42;
// The machine and preset the baselines were measured on.
inline constexpr char const* kBaselineTag = "quick@i9-12900KS-2026-07";

// A step's time on the baseline machine, in milliseconds.
struct StressStepBaseline {
    char const* id;
    double ms;
};

// In step order. The text report ends with a table of this shape filled with
// the run's times, to paste over this one after a run on a new reference
// machine (and bump kBaselineTag).
inline constexpr std::array<StressStepBaseline, kTotalStepCount> kStepBaselines = {{
    {"01_create_document", 73.7},
    {"02_wall_gradient", 105.3},
    {"03_wall_texture", 169.4},
    {"04_desk_surface", 241.8},
    {"05_monitor_body", 217.5},
    {"06_monitor_screen", 288.5},
    {"07_c64_body", 181.0},
    {"08_c64_keys", 137.3},
    {"09_c64_badge", 270.3},
    {"10_mug_steam", 563.3},
    {"11_desk_props", 1449.8},
    {"12_boot_text", 595.0},
    {"13_boot_text_glow", 249.0},
    {"14_game_parody_pixels", 148.9},
    {"15_game_title_text", 324.1},
    {"16_sticky_notes", 976.9},
    {"17_title_text", 254.3},
    {"18_text_reedit", 209.0},
    {"19_scanlines", 259.9},
    {"20_screen_glow", 525.2},
    {"21_screen_mask", 393.4},
    {"22_selection_blur", 867.6},
    {"23_vignette", 295.6},
    {"24_grain", 369.4},
    {"25_adjust_levels", 540.3},
    {"26_adjust_curves", 548.8},
    {"27_adjust_hue_sat", 666.6},
    {"28_adjust_color_balance", 756.5},
    {"29_move_small_live", 518.6},
    {"30_move_styled_outline", 2832.0},
    {"31_move_large_outline", 6501.6},
    {"32_move_multi_layer", 153.1},
    {"33_move_nudges", 529.8},
    {"34_free_transform", 724.4},
    {"35_zoom_pan", 112.3},
    {"36_history_build", 70.0},
    {"37_undo_redo", 12299.2},
    {"38_merge_visible", 2485.8},
    {"39_psd_save", 784.0},
    {"40_psd_reload", 1090.8},
    {"41_multi_document", 436.3},
    {"42_final_composite", 1089.3},
}};

// The 42 steps in the order they run.
std::array<StressStepDefinition, kTotalStepCount> const& stress_step_table();
// The row of an id (exact comparison), or none.
StressStepDefinition const* find_stress_step(std::string_view id);
// The baseline of an id, -1 when the table has none.
double stress_step_baseline_ms(std::string_view id);

// Score and geometric mean of the rated steps (a baseline and not timed out),
// each ratio baseline / max(ms, 0.1); both -1 when no step is rated. The
// score is the mean times 1000 rounded halves away from zero.
struct StressRating {
    double score = -1.0;
    double geomean_ratio = -1.0;
};
StressRating rate_stress_steps(std::vector<StressStepResult> const& steps);

// baseline / max(ms, 0.1).
double stress_step_ratio(double baseline_ms, double ms);

} // namespace velmor::ui
