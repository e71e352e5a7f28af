#pragma once

#include "ui/main_window/stress/stress_report.h"

#include <array>
#include <optional>
#include <string_view>

namespace velmor::ui {

// One row of the stress script: what the reports name the step by, the share
// of the canvas it processes (negative: no area) and the time it took on the
// baseline machine.
struct StressStepDefinition {
    char const* id;
    char const* label;
    char const* category;
    double area_factor;
    double baseline_ms;
};

inline constexpr int kTotalStepCount = 42;
// The machine and preset the baselines were measured on.
inline constexpr char const* kBaselineTag = "quick@i9-12900KS-2026-07";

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
