#pragma once

#include "core/paint/brush_dynamics_rng.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmor {

// What drives a dynamic setting. The numbers and tokens are stored in the
// brush tip library and never change.
enum class BrushDynamicsControl : std::uint8_t {
    off = 0,
    fade = 1,
    pen_pressure = 2,
    pen_tilt = 3,
    pen_rotation = 4,
    initial_direction = 5, // angle only
    direction = 6,         // angle only
    stylus_wheel = 7,
    global = 8, // the caller's own pen mapping applies ("Use Global Pen Setting")
};

// "off", "fade", "penPressure", ...; values outside 0..8 give "off".
char const* brush_dynamics_control_token(BrushDynamicsControl control);
// The control of an exact token, or nothing for an unknown one.
std::optional<BrushDynamicsControl> brush_dynamics_control_from_token(std::string_view token);

// The jitter and control settings of a brush, the stroke seed and the stylus
// inputs of the current dab.
struct BrushDynamics {
    double size_jitter = 0.0;
    double minimum_diameter = 0.0;
    BrushDynamicsControl size_control = BrushDynamicsControl::global;
    std::int32_t size_fade_steps = 25;

    double angle_jitter = 0.0;
    BrushDynamicsControl angle_control = BrushDynamicsControl::off;
    std::int32_t angle_fade_steps = 25;

    double roundness_jitter = 0.0;
    double minimum_roundness = 0.25;
    BrushDynamicsControl roundness_control = BrushDynamicsControl::global;
    std::int32_t roundness_fade_steps = 25;

    bool flip_x_jitter = false;
    bool flip_y_jitter = false;

    double scatter = 0.0; // multiples of the brush size, 0..10
    bool scatter_both_axes = false;
    BrushDynamicsControl scatter_control = BrushDynamicsControl::off;
    std::int32_t scatter_fade_steps = 25;

    std::int32_t count = 1;
    double count_jitter = 0.0;
    BrushDynamicsControl count_control = BrushDynamicsControl::off;
    std::int32_t count_fade_steps = 25;

    double opacity_jitter = 0.0;
    double minimum_opacity = 0.0;
    BrushDynamicsControl opacity_control = BrushDynamicsControl::global;
    std::int32_t opacity_fade_steps = 25;

    // Set per stroke by the caller.
    std::uint32_t seed = 0;

    // Stylus inputs of the current dab.
    double pen_pressure = 1.0;
    double pen_tilt = 1.0;     // tilt magnitude: length of the (x, y) tilt in degrees / 90
    double stylus_wheel = 1.0; // the wheel's -1..1 mapped to 0..1
    double tilt_direction = 0.0; // degrees, atan2 of the (x, y) tilt
    bool has_tilt_direction = false;
    double pen_rotation = 0.0; // degrees
    bool has_pen_rotation = false;

    // Whether any setting makes dabs differ from the plain brush. Count
    // jitter, count control and scatter control alone do not.
    bool active() const;

    friend bool operator==(BrushDynamics const&, BrushDynamics const&) = default;
};

// Per-stroke state besides the generator.
struct BrushDynamicsStrokeContext {
    std::uint32_t dab_index = 0; // dab positions painted so far (drives fade)
    bool has_direction = false;
    double direction_x = 1.0; // smoothed unit stroke direction
    double direction_y = 0.0;
    bool has_initial_direction = false;
    double initial_direction_x = 1.0; // unit direction of the first segment
    double initial_direction_y = 0.0;
};

// How one dab differs from the plain brush; the defaults are neutral.
struct DabVariation {
    double size_scale = 1.0;
    double angle = 0.0; // degrees
    double roundness_scale = 1.0;
    bool flip_x = false;
    bool flip_y = false;
    double offset_x = 0.0; // pixels
    double offset_y = 0.0;
    double opacity_scale = 1.0;

    friend bool operator==(DabVariation const&, DabVariation const&) = default;
};

// Moves the smoothed direction toward the segment (dx, dy); the first
// non-empty segment also fixes the initial direction. A zero segment changes
// nothing.
void advance_stroke_direction(BrushDynamicsStrokeContext& context, double dx, double dy);

// How many dabs to paint at one dab position (1..16). Draws nothing when
// `count` is 1 or less.
int sample_dab_count(BrushDynamics const& dynamics, BrushDynamicsRng& rng, BrushDynamicsStrokeContext const& context);

// The variation of one dab. Draws in a fixed order (scatter, size, angle,
// roundness, flips, opacity) and only for the settings that are on, so a
// stroke repeated with the same seed and inputs paints the same dabs.
DabVariation sample_dab_variation(BrushDynamics const& dynamics, BrushDynamicsRng& rng,
    BrushDynamicsStrokeContext const& context, int brush_size);

} // namespace velmor
