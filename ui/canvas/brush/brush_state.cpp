/*
 * Maps pen samples onto the stored brush size, opacity, roundness and angle, and derives the
 * softening margin and dab spacing from a size. It also keeps a small cache of scaled tips and the
 * default round tip. The mapping starts from a copy of the stored values for each sample, so the
 * effects of successive samples do not add up.
 */
#include "ui/canvas/brush/brush_state.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Tilt components up to this count as upright, which gives no direction to take an angle from.
constexpr double tiny_tilt = 1.1920929e-7;

// A minimum percent as a fraction: below 1 it counts as 1 %.
double minimum_fraction(int percent)
{
    return percent < 1 ? 0.01 : std::min(percent, 100) / 100.0;
}

int round_half_away(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

// A hit moves to the back, so the front is the entry unused for longest, the one insert drops when
// the cache is full.
std::shared_ptr<ScaledBrushTip const> ScaledTipCache::find(int size, int margin)
{
    auto const hit = std::find_if(entries_.begin(), entries_.end(),
        [&](Entry const& entry) { return entry.size == size && entry.margin == margin; });
    if (hit == entries_.end()) {
        return nullptr;
    }
    // Moved out before the erase, which invalidates hit.
    Entry entry = std::move(*hit);
    entries_.erase(hit);
    entries_.push_back(std::move(entry));
    return entries_.back().tip;
}

// Does not look for an existing pair, so call find first.
void ScaledTipCache::insert(int size, int margin, std::shared_ptr<ScaledBrushTip const> tip)
{
    if (entries_.size() >= capacity) {
        entries_.erase(entries_.begin());
    }
    entries_.push_back(Entry{size, margin, std::move(tip)});
}

std::vector<std::pair<int, int>> ScaledTipCache::keys() const
{
    std::vector<std::pair<int, int>> keys;
    keys.reserve(entries_.size());
    for (Entry const& entry : entries_) {
        keys.emplace_back(entry.size, entry.margin);
    }
    return keys;
}

int softening_margin(int size, int softness)
{
    // Size 100 at softness 50 gives 12.5, rounded to 13; at softness 100 the margin is a quarter
    // of the size.
    return round_half_away(std::max(size, 1) * std::clamp(softness, 0, 100) / 400.0);
}

BrushTipMipChain const& default_round_mip_chain()
{
    // Built at the first call and shared from then on.
    static BrushTipMipChain const chain = [] {
        BrushTip disc;
        disc.width = disc.height = 256;
        disc.spacing = 0.25;
        disc.coverage.resize(256 * 256);
        for (int i = 0; i < 256; ++i) {
            for (int j = 0; j < 256; ++j) {
                // Measured between pixel centre and disc centre. Coverage is full up to 126.5 and
                // zero from 127.5, with a one pixel ramp between: a distance of 127 gives 128.
                double const d = std::hypot(j + 0.5 - 128.0, i + 0.5 - 128.0);
                disc.coverage[static_cast<std::size_t>(i) * 256 + static_cast<std::size_t>(j)]
                    = static_cast<std::uint8_t>(round_half_away(255.0 * std::clamp(127.5 - d, 0.0, 1.0)));
            }
        }
        return build_brush_tip_mips(std::move(disc));
    }();
    return chain;
}

EffectiveBrushInput map_pen_input(EffectiveBrushInput stored, PenInputSettings const& settings,
    std::optional<PenInputSample> const& sample, PenMappingContext const& context)
{
    EffectiveBrushInput input = stored;
    if (!settings.enabled || !sample) {
        return input;
    }
    bool const dyn = context.brush_with_dynamics;
    // A pen without pressure counts as fully pressed.
    double const p = sample->has_pressure ? std::clamp(static_cast<double>(sample->pressure), 0.0, 1.0) : 1.0;
    // If the brush's own dynamics control the size, the stored size stays; opacity follows the
    // same rule below.
    if (settings.pressure_size && !(dyn && context.size_control != BrushDynamicsControl::global)) {
        double const m = minimum_fraction(settings.pressure_size_min_percent);
        // Pressure 0.5 with a minimum of 20 % gives a factor of 0.6, so a stored 50 becomes 30.
        int const s = round_half_away((p * (1.0 - m) + m) * stored.size);
        input.size = std::clamp(s, 1, 1024);
        // Sizes from 5 up go down to an even number: 31 becomes 30.
        if (context.tip_or_brush_dynamics && s >= 5) {
            input.size = input.size / 2 * 2;
        }
    }
    if (settings.pressure_opacity && (!dyn || context.opacity_control == BrushDynamicsControl::global)) {
        double const m = minimum_fraction(settings.pressure_opacity_min_percent);
        input.opacity = std::clamp(round_half_away((p * (1.0 - m) + m) * stored.opacity), 1, 100);
    }
    if (settings.tilt_shape && sample->has_tilt) {
        double const t = std::clamp(std::hypot(sample->tilt_x, sample->tilt_y) / 90.0, 0.0, 1.0);
        int const q_percent = settings.tilt_min_roundness_percent;
        double const q = q_percent < 1 ? 1.0 : std::min(q_percent, 100);
        // A tilt of 45 degrees is half way: with a minimum of 20 %, 100 - 0.5 * 80 gives 60.
        double const r = 100.0 - t * (100.0 - q);
        bool leave_angle = false;
        if (dyn) {
            if (context.roundness_control == BrushDynamicsControl::global) {
                input.roundness = std::clamp(round_half_away(r), 1, 100);
            }
            // Active dynamics that take the angle from the pen keep it to themselves, so it is not
            // set here as well.
            leave_angle = context.dynamics_active
                && (context.angle_control == BrushDynamicsControl::pen_tilt
                    || context.angle_control == BrushDynamicsControl::pen_rotation);
        } else {
            input.roundness = std::clamp(round_half_away(r), 1, 100);
        }
        if (!leave_angle) {
            // Rotation wins over the direction of the tilt; with neither, the stored angle stays.
            if (sample->has_rotation) {
                input.angle = sample->rotation;
            } else if (std::abs(sample->tilt_x) > tiny_tilt || std::abs(sample->tilt_y) > tiny_tilt) {
                input.angle = std::atan2(sample->tilt_y, sample->tilt_x) * 180.0 / M_PI;
            }
        }
    }
    return input;
}

double brush_dab_spacing(int size)
{
    // An eighth of the size: 40 gives 5, sizes up to 8 give 1, and from 512 up it stays at 64.
    return std::clamp(std::max(size, 1) / 8.0, 1.0, 64.0);
}

} // namespace velmor::ui
