#pragma once

#include "ui/canvas/guides/view_aid_settings.h"
#include "ui/canvas/input/pen_input.h"

#include <QSettings>

#include <cstdint>
#include <vector>

namespace velmor::ui {

// The view preferences every canvas shares, with the grid spacing new
// documents take (in 1/32 pixel).
struct CanvasAidPreferences {
    ViewAidSettings view;
    std::int32_t grid_spacing32 = 576;
};

// The pen record handed to every canvas and the separate wheel flag.
struct PenInputPreferences {
    PenInputSettings pen;
    bool wheel_zooms = false;
};

inline constexpr std::int32_t grid_spacing32_min = 1;
inline constexpr std::int32_t grid_spacing32_max = 320000;

// Reads the "view/" keys with `current` as the defaults, clamped; the guide
// colour of earlier versions' default is moved to today's once, and the
// migration flag is written the first time.
CanvasAidPreferences read_canvas_aid_preferences(QSettings& settings, CanvasAidPreferences const& current);
// Writes every "view/" key and marks the guide colour migration as done.
void write_canvas_aid_preferences(QSettings& settings, CanvasAidPreferences const& aids);

// Reads the "input/pen/" keys and "input/wheelZooms"; without a stored
// primary button action the former "input/pen/barrelButtonPans" decides.
PenInputPreferences read_pen_input_preferences(QSettings& settings, PenInputPreferences const& current);
void write_pen_input_preferences(QSettings& settings, PenInputPreferences const& input);

// Guide positions (1/32 pixel) that split `length` pixels into `parts` equal
// parts: parts - 1 positions, none for fewer than two parts or no length.
std::vector<std::int32_t> guide_layout_positions(int length, int parts);

} // namespace velmor::ui
