/*
 * Looks up per-render substitutions for a layer and reads single points of masks and backdrop
 * snapshots. A missing override, or one that leaves visibility unset, falls back to the layer's
 * own state.
 */
#include "render/walk/render_context.h"

#include "core/pixels/layer_alpha.h"

namespace velmor::render_detail {

LayerBoundsOverride const* find_override(LayerBoundsOverrides const* overrides, unsigned long long layer_id)
{
    if (overrides == nullptr) {
        return nullptr;
    }
    // The returned pointer aims into the caller's vector, so it dangles once that vector
    // reallocates.
    for (LayerBoundsOverride const& record : *overrides) {
        if (record.layer_id == layer_id) {
            return &record;
        }
    }
    return nullptr;
}

bool layer_visible_in_render(Layer const& layer, LayerBoundsOverrides const* overrides)
{
    LayerBoundsOverride const* record = find_override(overrides, layer.id());
    if (record != nullptr && record->visible.has_value()) {
        return *record->visible;
    }
    return layer.visible();
}

float mask_alpha_with_placement(Layer const& layer, int x, int y, std::optional<Rect> const& placement)
{
    // Most layers have no mask: skip the lookup, which answers 1 for them.
    if (!layer.mask() || layer.mask()->disabled) {
        return 1.0f;
    }
    return placement ? layer_mask_alpha_at(layer, x, y, *placement) : layer_mask_alpha_at(layer, x, y);
}

TargetPixel snapshot_pixel(BackdropSnapshot const& snapshot, int x, int y)
{
    if (!rect_contains(snapshot.rect, x, y)) {
        return {};
    }
    // For a snapshot at (20, 5) and 10 wide, point (23, 7) gives 2 * 10 + 3 = 23, so its colour
    // starts at rgb[69]. The bounds check above keeps both differences from going negative.
    std::size_t const index = std::size_t(y - snapshot.rect.y) * std::size_t(snapshot.rect.width)
        + std::size_t(x - snapshot.rect.x);
    TargetPixel pixel;
    pixel.color = {snapshot.rgb[index * 3], snapshot.rgb[index * 3 + 1], snapshot.rgb[index * 3 + 2]};
    pixel.alpha = snapshot.alpha[index];
    return pixel;
}

} // namespace velmor::render_detail
