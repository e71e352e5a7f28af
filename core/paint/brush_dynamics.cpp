/*
 * Turns a brush's jitter and control settings, the stylus readings and the stroke's progress into
 * the number of dabs at a position and the variation of each one. The caller first feeds segments
 * to advance_stroke_direction, then asks for the count and then for one variation per dab, all
 * with the same generator. The settings and the context are only read while sampling; the
 * generator's state is what moves on. Each random draw hangs on a setting, so adding, removing or
 * reordering a draw changes every later dab of the stroke.
 */
#include "core/paint/brush_dynamics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor {
namespace {

// The position in this table is the numeric value of the control, and both token functions cast
// between the two, so the order must match the enum.
constexpr std::array<char const*, 9> control_tokens = {
    "off", "fade", "penPressure", "penTilt", "penRotation", "initialDirection", "direction", "stylusWheel", "global"};

// Stylus readings come straight from the tablet; a NaN must not travel on into
// dab sizes, so it reads as 0.
double clamp_reading(double value)
{
    if (std::isnan(value)) {
        return 0.0;
    }
    return std::clamp(value, 0.0, 1.0);
}

double fade_factor(std::uint32_t dab_index, std::int32_t fade_steps)
{
    // With 25 steps, dab 5 gets 0.8, and dab 25 and later ones get 0. Step counts below 1 are
    // taken as 1, which avoids dividing by zero.
    return std::max(1.0 - double(dab_index) / double(std::max(fade_steps, 1)), 0.0);
}

double radians_to_degrees(double radians)
{
    return radians * 180.0 / 3.141592653589793;
}

// The controls that scale a setting by a factor in 0..1.
bool is_factor_control(BrushDynamicsControl control)
{
    switch (control) {
    case BrushDynamicsControl::fade:
    case BrushDynamicsControl::pen_pressure:
    case BrushDynamicsControl::pen_tilt:
    case BrushDynamicsControl::pen_rotation:
    case BrushDynamicsControl::stylus_wheel:
        return true;
    default:
        return false;
    }
}

// The factor of a factor control; 1 for the others, which callers do not ask.
double control_factor(BrushDynamics const& dynamics, BrushDynamicsControl control, std::int32_t fade_steps,
    BrushDynamicsStrokeContext const& context)
{
    switch (control) {
    case BrushDynamicsControl::fade:
        return fade_factor(context.dab_index, fade_steps);
    case BrushDynamicsControl::pen_pressure:
        return clamp_reading(dynamics.pen_pressure);
    case BrushDynamicsControl::pen_tilt:
        return clamp_reading(dynamics.pen_tilt);
    case BrushDynamicsControl::pen_rotation:
        if (!dynamics.has_pen_rotation) {
            return 1.0;
        }
        // The inner fmod keeps the sign of its input, so a turn is added and the remainder taken
        // again: -90 becomes 270 and gives 0.75. Full turns give 0, not 1.
        return clamp_reading(std::fmod(std::fmod(dynamics.pen_rotation, 360.0) + 360.0, 360.0) / 360.0);
    case BrushDynamicsControl::stylus_wheel:
        return clamp_reading(dynamics.stylus_wheel);
    default:
        return 1.0;
    }
}

// Size and roundness: a control scales between the minimum and 1, jitter
// shrinks further but never below the minimum.
double sample_scale(BrushDynamics const& dynamics, BrushDynamicsRng& rng, BrushDynamicsStrokeContext const& context,
    double minimum, BrushDynamicsControl control, std::int32_t fade_steps, double jitter)
{
    // The floor of 0.01 keeps the scale above zero, since callers divide by it. With a minimum of
    // 0.2 and a pressure of 0.5 the scale is 0.2 + 0.8 * 0.5 = 0.6; a jitter of 0.5 with a draw of
    // 0.5 then takes it to 0.6 * 0.75 = 0.45.
    double const m = std::clamp(minimum, 0.01, 1.0);
    double scale = 1.0;
    if (is_factor_control(control)) {
        scale = m + (1.0 - m) * control_factor(dynamics, control, fade_steps, context);
    }
    if (jitter > 0.0) {
        scale = std::clamp(scale * (1.0 - std::min(jitter, 1.0) * rng.next_unit()), m, 1.0);
    }
    return scale;
}

double base_angle(BrushDynamics const& dynamics, BrushDynamicsStrokeContext const& context)
{
    // Controls read as a 0..1 factor are spread over a full turn, while tilt, rotation and stroke
    // direction are already angles and are used as they are. Pen tilt here means the direction of
    // the tilt, not its magnitude, and a pen without rotation falls back to that direction.
    // Whatever is not known yet gives 0.
    switch (dynamics.angle_control) {
    case BrushDynamicsControl::fade:
        return 360.0 * fade_factor(context.dab_index, dynamics.angle_fade_steps);
    case BrushDynamicsControl::pen_pressure:
        return 360.0 * clamp_reading(dynamics.pen_pressure);
    case BrushDynamicsControl::pen_tilt:
        return dynamics.has_tilt_direction ? dynamics.tilt_direction : 0.0;
    case BrushDynamicsControl::pen_rotation:
        if (dynamics.has_pen_rotation) {
            return dynamics.pen_rotation;
        }
        return dynamics.has_tilt_direction ? dynamics.tilt_direction : 0.0;
    case BrushDynamicsControl::initial_direction:
        if (!context.has_initial_direction) {
            return 0.0;
        }
        return radians_to_degrees(std::atan2(context.initial_direction_y, context.initial_direction_x));
    case BrushDynamicsControl::direction:
        if (!context.has_direction) {
            return 0.0;
        }
        return radians_to_degrees(std::atan2(context.direction_y, context.direction_x));
    case BrushDynamicsControl::stylus_wheel:
        return 360.0 * clamp_reading(dynamics.stylus_wheel);
    default:
        return 0.0;
    }
}

} // namespace

char const* brush_dynamics_control_token(BrushDynamicsControl control)
{
    auto const index = std::size_t(control);
    return index < control_tokens.size() ? control_tokens[index] : control_tokens[0];
}

std::optional<BrushDynamicsControl> brush_dynamics_control_from_token(std::string_view token)
{
    for (std::size_t i = 0; i < control_tokens.size(); ++i) {
        if (token == control_tokens[i]) {
            return BrushDynamicsControl(i);
        }
    }
    return std::nullopt;
}

bool BrushDynamics::active() const
{
    // The two direction controls count as driving the angle although is_factor_control rejects
    // them, so the angle needs this test of its own.
    bool const angle_driven =
        angle_control != BrushDynamicsControl::off && angle_control != BrushDynamicsControl::global;
    return size_jitter > 0.0 || angle_jitter > 0.0 || angle_driven || roundness_jitter > 0.0 || flip_x_jitter
        || flip_y_jitter || scatter > 0.0 || count > 1 || opacity_jitter > 0.0 || is_factor_control(size_control)
        || is_factor_control(roundness_control) || is_factor_control(opacity_control);
}

void advance_stroke_direction(BrushDynamicsStrokeContext& context, double dx, double dy)
{
    double const length = std::sqrt(dx * dx + dy * dy);
    // A NaN length fails this test too: a broken segment must not poison the direction.
    if (!(length > 0.0) || !std::isfinite(length)) {
        return;
    }
    double const ux = dx / length;
    double const uy = dy / length;
    if (!context.has_direction) {
        context.has_direction = true;
        context.has_initial_direction = true;
        context.direction_x = ux;
        context.direction_y = uy;
        context.initial_direction_x = ux;
        context.initial_direction_y = uy;
        return;
    }
    // Smoothing keeps a jittery hand from spinning direction-driven tips.
    double const mx = context.direction_x + (ux - context.direction_x) * 0.35;
    double const my = context.direction_y + (uy - context.direction_y) * 0.35;
    // The blend of two unit vectors is shorter than 1 and must be scaled back. Going from (1, 0)
    // toward (0, 1) gives (0.65, 0.35), which becomes about (0.88, 0.47). A blend of almost no
    // length has no direction to scale, so the new segment's is taken.
    double const m = std::sqrt(mx * mx + my * my);
    if (m <= 1e-9) {
        context.direction_x = ux;
        context.direction_y = uy;
    } else {
        context.direction_x = mx / m;
        context.direction_y = my / m;
    }
}

int sample_dab_count(BrushDynamics const& dynamics, BrushDynamicsRng& rng, BrushDynamicsStrokeContext const& context)
{
    if (dynamics.count <= 1) {
        return 1;
    }
    int const n = std::clamp(dynamics.count, 1, 16);
    // A control scales between 1 and n, then jitter lowers the result. For a count of 8 and a
    // pressure of 0.5, b is 1 + 7 * 0.5 = 4.5; a jitter of 0.5 with a draw of 0.4 makes it 3.6,
    // which rounds to 4 dabs.
    double b = n;
    if (is_factor_control(dynamics.count_control)) {
        b = 1.0 + (n - 1) * control_factor(dynamics, dynamics.count_control, dynamics.count_fade_steps, context);
    }
    if (dynamics.count_jitter > 0.0) {
        b = b * (1.0 - std::min(dynamics.count_jitter, 1.0) * rng.next_unit());
    }
    return std::clamp(int(std::round(b)), 1, n);
}

DabVariation sample_dab_variation(BrushDynamics const& dynamics, BrushDynamicsRng& rng,
    BrushDynamicsStrokeContext const& context, int brush_size)
{
    DabVariation v;

    if (dynamics.scatter > 0.0) {
        // This is the largest offset to either side in pixels: a scatter of 2 with a brush size of
        // 20 allows 40. The brush size counts as at least 1.
        double a = std::min(dynamics.scatter, 10.0) * std::max(brush_size, 1);
        if (is_factor_control(dynamics.scatter_control)) {
            a *= control_factor(dynamics, dynamics.scatter_control, dynamics.scatter_fade_steps, context);
        }
        double const dx = context.has_direction ? context.direction_x : 1.0;
        double const dy = context.has_direction ? context.direction_y : 0.0;
        double const across = rng.next_signed_unit();
        // (-dy, dx) is the stroke direction turned by a quarter, so this offset goes across the
        // stroke. Before a direction is known the stroke counts as running along x, and the
        // scatter is vertical.
        v.offset_x = -dy * a * across;
        v.offset_y = dx * a * across;
        if (dynamics.scatter_both_axes) {
            double const along = rng.next_signed_unit();
            v.offset_x += dx * a * along;
            v.offset_y += dy * a * along;
        }
    }

    v.size_scale = sample_scale(dynamics, rng, context, dynamics.minimum_diameter, dynamics.size_control,
        dynamics.size_fade_steps, dynamics.size_jitter);

    v.angle = base_angle(dynamics, context);
    if (dynamics.angle_jitter > 0.0) {
        // Full jitter reaches 180 degrees either way, so a jitter of 0.25 swings by up to 45.
        v.angle += std::min(dynamics.angle_jitter, 1.0) * rng.next_signed_unit() * 180.0;
    }

    v.roundness_scale = sample_scale(dynamics, rng, context, dynamics.minimum_roundness,
        dynamics.roundness_control, dynamics.roundness_fade_steps, dynamics.roundness_jitter);

    if (dynamics.flip_x_jitter) {
        v.flip_x = rng.next_bool();
    }
    if (dynamics.flip_y_jitter) {
        v.flip_y = rng.next_bool();
    }

    // The factor stays unclamped in t so that jitter multiplies the control's own result and the
    // floor of 0.03 is applied last. With neither control nor jitter the opacity scale keeps its
    // default of 1.
    double t = 1.0;
    if (is_factor_control(dynamics.opacity_control)) {
        double const u = std::clamp(dynamics.minimum_opacity, 0.0, 1.0);
        t = u + (1.0 - u)
                * control_factor(dynamics, dynamics.opacity_control, dynamics.opacity_fade_steps, context);
        v.opacity_scale = std::clamp(t, 0.03, 1.0);
    }
    if (dynamics.opacity_jitter > 0.0) {
        v.opacity_scale = std::clamp(t * (1.0 - std::min(dynamics.opacity_jitter, 1.0) * rng.next_unit()), 0.03, 1.0);
    }
    return v;
}

} // namespace velmor
