#pragma once

#include "core/paint/brush_dynamics.h"
#include "core/paint/brush_paint.h"
#include "core/paint/brush_tip.h"
#include "ui/canvas/input/pen_input.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmor::ui {

// The input of one painting call after pen mapping.
struct EffectiveBrushInput {
    int size = 12;
    int opacity = 100;
    int softness = 75;
    int roundness = 100;
    double angle = 0.0;
};

// Tips scaled and softened for one (size, margin) pair, least recently used
// out, so the segments of a stroke and pressure-varied sizes reuse them.
class ScaledTipCache {
public:
    static constexpr std::size_t capacity = 8;

    // The tip of that pair, which becomes the newest entry; empty on a miss.
    std::shared_ptr<ScaledBrushTip const> find(int size, int margin);
    // Drops the oldest entry when full.
    void insert(int size, int margin, std::shared_ptr<ScaledBrushTip const> tip);
    void clear() { entries_.clear(); }
    // Oldest first.
    std::vector<std::pair<int, int>> keys() const;

private:
    struct Entry {
        int size = 1;
        int margin = 0;
        std::shared_ptr<ScaledBrushTip const> tip;
    };
    std::vector<Entry> entries_;
};

// round(size x softness / 400): a softness of 100 % softens over a quarter of
// the size.
int softening_margin(int size, int softness);

// The disc that tipless brushes with dynamics are stamped from, built once.
BrushTipMipChain const& default_round_mip_chain();

// The brush that the Brush, Eraser, Smudge and Clone Stamp tools share.
struct BrushState {
    int size = 12;
    int opacity = 100;
    int softness = 75;
    bool build_up = false;
    std::shared_ptr<BrushTip const> tip;
    QString tip_id;
    BrushTipMipChain mips;
    ScaledTipCache cache;
    BrushTipStrokeState tip_stroke;
    BrushDynamics dynamics;
    double base_angle = 0.0;
    int base_roundness = 100;
    std::optional<std::uint32_t> test_seed;
    std::uint32_t stroke_seed = 0;
};

// What pen mapping needs to know beside the stored brush.
struct PenMappingContext {
    bool brush_with_dynamics = false; // Brush tool on a colour target
    bool dynamics_active = false;
    bool tip_or_brush_dynamics = false; // a tip is held, or active dynamics with the Brush selected
    BrushDynamicsControl size_control = BrushDynamicsControl::global;
    BrushDynamicsControl opacity_control = BrushDynamicsControl::global;
    BrushDynamicsControl roundness_control = BrushDynamicsControl::global;
    BrushDynamicsControl angle_control = BrushDynamicsControl::off;
};

// The stored settings mapped through pen pressure and tilt; without a sample
// (or with pen input off) the stored settings themselves.
EffectiveBrushInput map_pen_input(EffectiveBrushInput stored, PenInputSettings const& settings,
    std::optional<PenInputSample> const& sample, PenMappingContext const& context);

// clamp(max(size, 1) / 8, 1, 64) pixels between dabs.
double brush_dab_spacing(int size);

} // namespace velmor::ui
