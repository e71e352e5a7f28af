#pragma once

#include "core/pixels/blend_mode.h"
#include "core/model/layer.h"
#include "core/model/pattern_store.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::render_detail {

// The shared cache of layer-effect masks. Effects are not drawn yet, so the
// walk only hands the pointer on.
class StyleMaskProvider;

// One substitution for one layer during one render (a transform preview, a
// dragged layer, a temporarily hidden layer).
struct LayerBoundsOverride {
    unsigned long long layer_id = 0;
    Rect bounds;
    PixelBuffer const* pixels = nullptr; // must outlive the render
    std::optional<Rect> mask_bounds;
    std::optional<bool> visible;
};

using LayerBoundsOverrides = std::vector<LayerBoundsOverride>;

// What a walk hands unchanged down the whole layer tree.
struct WalkContext {
    Rect clip;
    LayerBoundsOverrides const* overrides = nullptr;
    bool strict = false;
    StyleMaskProvider const* style_masks = nullptr;
    PatternStore const* patterns = nullptr;
};

// Colour and alpha of a rectangle of a target, taken before a layer draws,
// so that Blend If compares against what lay underneath.
struct BackdropSnapshot {
    Rect rect;
    std::vector<std::uint8_t> rgb;
    std::vector<float> alpha;
};

struct TargetPixel {
    Rgb8 color{};
    float alpha = 0.0f;
};

// The first record for the layer's id, or null.
LayerBoundsOverride const* find_override(LayerBoundsOverrides const* overrides, unsigned long long layer_id);

bool layer_visible_in_render(Layer const& layer, LayerBoundsOverrides const* overrides);

// The mask alpha at a canvas point, honouring a substituted mask placement.
float mask_alpha_with_placement(Layer const& layer, int x, int y, std::optional<Rect> const& placement);

TargetPixel snapshot_pixel(BackdropSnapshot const& snapshot, int x, int y);

inline bool rect_contains(Rect r, int x, int y)
{
    return x >= r.x && y >= r.y && x - r.x < r.width && y - r.y < r.height;
}

} // namespace velmor::render_detail
