/*
 * Describes the steps of the stress run and turns their measured times into a score. The step
 * table here and the baseline table in the header are joined by the id text, so an id must be
 * spelled the same in both and in the call that runs the step. A step whose id has no baseline
 * still runs but is left out of the rating. The rating compares each remaining step with its
 * baseline and combines the ratios into one geometric mean.
 */
#include "ui/main_window/stress/stress_steps.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Any negative factor makes run_step leave the step's megapixels unset. A factor of 0.3 on a
// canvas 4000 pixels wide gives 16 * 0.3 = 4.8 megapixels.
constexpr double no_area = -1.0;

// The row count must follow kTotalStepCount: extra rows do not compile, but missing ones do and
// leave null ids that the comparison in find_stress_step cannot take.
constexpr std::array<StressStepDefinition, kTotalStepCount> stress_steps = {{
    {"01_create_document", "Create document + first composite", "setup", 1.0},
    {"02_wall_gradient", "Wall gradient (full canvas)", "paint", 1.0},
    {"03_wall_texture", "Clouds texture layer (multiply)", "filters", 1.0},
    {"04_desk_surface", "Desk band + gradient + grain", "paint", 0.3},
    {"05_monitor_body", "Monitor case shapes + bevel style", "paint", no_area},
    {"06_monitor_screen", "Boot screen face + inner shadow", "paint", no_area},
    {"07_c64_body", "VELMOR 64 breadbin shapes", "paint", no_area},
    {"08_c64_keys", "Keyboard key grid (60 keys, scattered rects)", "paint", no_area},
    {"09_c64_badge", "Rainbow badge + label", "paint", no_area},
    {"10_mug_steam", "Zelk mug + smoke-tip steam + twirl", "paint", no_area},
    {"11_desk_props", "Modem + floppies + Wexlan poster", "paint", no_area},
    {"12_boot_text", "Boot text (4 editor lifecycles)", "text", no_area},
    {"13_boot_text_glow", "Outer glow on boot text", "styles", no_area},
    {"14_game_parody_pixels", "CAFE QUEST pixel-art scene (scattered cells)", "paint", no_area},
    {"15_game_title_text", "Game title + starring credit", "text", no_area},
    {"16_sticky_notes", "Sticky notes + free-transform rotate", "text", no_area},
    {"17_title_text", "Big styled title (heavy fx)", "text", no_area},
    {"18_text_reedit", "Re-edit the LOAD line", "text", no_area},
    {"19_scanlines", "CRT scanlines (thin rows)", "styles", no_area},
    {"20_screen_glow", "Screen bloom + outer glow", "styles", no_area},
    {"21_screen_mask", "Bloom layer mask (radial gradient)", "styles", no_area},
    {"22_selection_blur", "Gaussian blur inside elliptical selection", "filters", 0.2},
    {"23_vignette", "Vignette layer", "filters", 1.0},
    {"24_grain", "Analog grain layer (overlay)", "filters", 1.0},
    {"25_adjust_levels", "Levels adjustment layer", "adjustments", 1.0},
    {"26_adjust_curves", "Curves adjustment layer", "adjustments", 1.0},
    {"27_adjust_hue_sat", "Hue/Saturation adjustment layer", "adjustments", 1.0},
    {"28_adjust_color_balance", "Color Balance adjustment layer", "adjustments", 1.0},
    {"29_move_small_live", "Move drag: sticky note (live preview)", "move", no_area},
    {"30_move_styled_outline", "Move drag: styled CRT screen (styled outline)", "move", no_area},
    {"31_move_large_outline", "Move drag: wall texture (16 Mpx outline)", "move", no_area},
    {"32_move_multi_layer", "Move drag: mug + floppies + modem", "move", no_area},
    {"33_move_nudges", "Arrow-key nudges: key grid (24 commits)", "move", no_area},
    {"34_free_transform", "Free transform: scale/rotate + commit", "interact", no_area},
    {"35_zoom_pan", "Zoom ladder + pan sweep", "interact", no_area},
    {"36_history_build", "Brush dabs pushing full undo snapshots", "history", no_area},
    {"37_undo_redo", "Undo/redo chain (full restores)", "history", no_area},
    {"38_merge_visible", "Merge visible to new layer (+undo)", "io", 1.0},
    {"39_psd_save", "Save layered PSD", "io", 1.0},
    {"40_psd_reload", "Reload the PSD (decode + first composite)", "io", 1.0},
    {"41_multi_document", "Two extra documents + 6 tab switches", "io", no_area},
    {"42_final_composite", "Final flatten + checksum + scene PNG", "composite", 1.0},
}};

} // namespace

std::array<StressStepDefinition, kTotalStepCount> const& stress_step_table()
{
    return stress_steps;
}

// The pointer refers to the static table, so it stays valid and must not be deleted.
StressStepDefinition const* find_stress_step(std::string_view id)
{
    for (StressStepDefinition const& step : stress_steps) {
        if (id == step.id) {
            return &step;
        }
    }
    return nullptr;
}

double stress_step_baseline_ms(std::string_view id)
{
    for (StressStepBaseline const& baseline : kStepBaselines) {
        if (id == baseline.id) {
            return baseline.ms;
        }
    }
    return -1.0;
}

// Above 1 means faster than the baseline: 200 ms against a measured 100 ms gives 2. The floor of
// 0.1 ms keeps a time of zero from dividing by zero.
double stress_step_ratio(double baseline_ms, double ms)
{
    return baseline_ms / std::max(ms, 0.1);
}

StressRating rate_stress_steps(std::vector<StressStepResult> const& steps)
{
    int rated = 0;
    double log_sum = 0.0;
    for (StressStepResult const& step : steps) {
        // A missing baseline arrives as -1. A timed-out step is skipped because its time reflects
        // the waiting limit and not finished work.
        if (step.baseline_ms < 0.0 || step.timed_out) {
            continue;
        }
        // Adding logarithms and taking exp of their mean gives the geometric mean, in which twice
        // as fast and half as fast cancel out: ratios 2 and 0.5 give 1.0 and a score of 1000. Long
        // and short steps weigh the same.
        log_sum += std::log(stress_step_ratio(step.baseline_ms, step.ms));
        ++rated;
    }
    StressRating rating;
    if (rated > 0) {
        rating.geomean_ratio = std::exp(log_sum / rated);
        rating.score = std::round(rating.geomean_ratio * 1000.0); // std::round takes halves away from zero
    }
    return rating;
}

} // namespace velmor::ui
